// Edits a text from left to right, copying it only once something changes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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

  // Nothing when there was no edit.
  [[nodiscard]] std::optional<std::string> finish() && {
    if (edited_) edited_->append(text_.substr(copied_));
    return std::move(edited_);
  }

 private:
  std::string_view text_;
  std::size_t copied_ = 0;
  std::optional<std::string> edited_;
};

}  // namespace vesk::source
