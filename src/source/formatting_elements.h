// The formatting elements that HTML opens again where text follows the close of the block that held them, such as a
// bold left open in one paragraph, which goes on in the next. A marker, set at a table cell or an object, hides those
// opened outside it until it closes. Names are matched as HTML writes them, in lower case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "source/html_tag.h"

namespace vesk::source {

// An element on the stack of open elements: its depth, and a serial that tells it from a later one at that depth.
struct OpenElementRef {
  std::size_t depth = 0;
  std::uint64_t serial = 0;
  auto operator<=>(const OpenElementRef&) const = default;
};

[[nodiscard]] bool is_formatting_element(std::string_view name);

// Elements that hide the formatting opened outside them while they are open.
[[nodiscard]] bool sets_formatting_marker(std::string_view name);

// Start tags before which HTML opens again the formatting elements that are closed but still listed: text does too.
[[nodiscard]] bool reopens_formatting(std::string_view name);

class FormattingElements {
 public:
  struct Entry {
    std::string name;
    std::string start_tag;                                        // as XML takes it
    std::vector<std::pair<std::string, std::string>> attributes;  // sorted, for comparison
    OpenElementRef element;
  };

  // Lists the element that `tag` opened. Of the entries since the last marker, no more than three are alike: a
  // fourth pushes out the earliest. No more can be opened again than a chapter may nest, and no more are listed.
  void push(const HtmlTag& tag, OpenElementRef element);
  void push_marker(OpenElementRef owner);

  // Called as each element closes: a marker goes when its owner does, and all listed after it with it.
  void closed(OpenElementRef element);

  // The last entry named `name` since the last marker.
  [[nodiscard]] std::optional<std::size_t> find_last(std::string_view name) const;
  // The entry of an element since the last marker.
  [[nodiscard]] std::optional<std::size_t> find(OpenElementRef element) const;
  [[nodiscard]] bool lists_any() const { return entries_.size() > after_last_marker(); }
  [[nodiscard]] const Entry& at(std::size_t index) const { return entries_[index]; }
  [[nodiscard]] Entry& at(std::size_t index) { return entries_[index]; }
  void remove(std::size_t index);
  // Moves an entry to stand just before the one now at `before`, or last.
  void move(std::size_t from, std::size_t before);

  // Gives the elements listed since the last marker the places that `moved` tells, as when open elements move.
  template <typename Moved>
  void move_elements(Moved moved) {
    for (std::size_t index = after_last_marker(); index < entries_.size(); ++index) {
      entries_[index].element = moved(entries_[index].element);
    }
  }

  // The entries to open again, in order: those after the last one still open, and after the last marker; no more
  // than `room` of them, the last.
  template <typename IsOpen>
  std::span<Entry> to_reopen(IsOpen is_open, std::size_t room) {
    std::size_t first = entries_.size();
    while (first > after_last_marker() && entries_.size() - first < room && !is_open(entries_[first - 1].element)) {
      --first;
    }
    return std::span(entries_).subspan(first);
  }

 private:
  [[nodiscard]] std::size_t after_last_marker() const { return markers_.empty() ? 0 : markers_.back().index + 1; }

  struct Marker {
    std::size_t index;  // in `entries_`, where an entry stands in for it
    OpenElementRef owner;
  };

  std::vector<Entry> entries_;
  std::vector<Marker> markers_;
};

}  // namespace vesk::source
