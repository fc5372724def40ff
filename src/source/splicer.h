// Edits a text from left to right, copying it only once something changes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/invariant.h"

namespace vesk::source {

class Splicer {
 public:
  explicit Splicer(std::string_view text) : text_(text) {}

  // An edit may not start before the end of the previous one.
  void replace(std::size_t start, std::size_t end, std::string_view replacement) {
    invariant(copied_ <= start && start <= end && end <= text_.size(), "edits come in order and within the text");
    if (!edited_) edited_.emplace().reserve(text_.size() + text_.size() / 16);
    edited_->append(text_.substr(copied_, start - copied_)).append(replacement);
    copied_ = end;
  }
  void insert(std::size_t offset, std::string_view insertion) { replace(offset, offset, insertion); }
  void remove(std::size_t start, std::size_t end) { replace(start, end, ""); }

  // A place at `offset`, after every edit so far, where text can still be put once the edits have gone past it.
  using Mark = std::size_t;
  Mark mark(std::size_t offset) {
    replace(offset, offset, "");
    marks_.push_back({.at = edited_->size(), .text = {}});
    return marks_.size() - 1;
  }
  // After, or before, whatever has been put at the mark so far.
  void append_at(Mark mark, std::string_view text) { marks_[mark].text.append(text); }
  void prepend_at(Mark mark, std::string_view text) { marks_[mark].text.insert(0, text); }

  // Nothing when there was no edit.
  [[nodiscard]] std::optional<std::string> finish() && {
    if (edited_) edited_->append(text_.substr(copied_));
    if (marks_.empty()) return std::move(edited_);
    std::string joined;
    std::size_t put = 0;
    for (const auto& [at, text] : marks_) put += text.size();
    joined.reserve(edited_->size() + put);
    std::size_t copied = 0;
    for (const auto& [at, text] : marks_) {
      joined.append(*edited_, copied, at - copied).append(text);
      copied = at;
    }
    joined.append(*edited_, copied);
    return joined;
  }

 private:
  struct Placed {
    std::size_t at;  // in the edited text
    std::string text;
  };

  std::string_view text_;
  std::size_t copied_ = 0;
  std::optional<std::string> edited_;
  std::vector<Placed> marks_;  // in the order of their places
};

}  // namespace vesk::source
