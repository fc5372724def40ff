// Which pages are shown together. In double mode a chapter always begins a spread, on its left.
#pragma once

#include <cstddef>
#include <vector>

#include "runtime/layout_config.h"

namespace vesk::runtime {

// Consecutive pages of a revision.
struct PageRange {
  std::size_t first = 0;
  std::size_t count = 0;

  std::size_t end() const { return first + count; }
  bool contains(std::size_t page) const { return page >= first && page < end(); }

  bool operator==(const PageRange&) const = default;
};

class SpreadSlots {
 public:
  void add_chapter(std::size_t page_count, const LayoutConfig& layout);

  std::size_t count() const { return first_pages_.size() - 1; }

  // One page or two, or none for a spread that does not exist.
  PageRange spread_pages(std::size_t spread) const;
  // 0 for a page that does not exist.
  std::size_t spread_index_for_page(std::size_t page) const;

 private:
  std::vector<std::size_t> first_pages_ = {0};  // One for each spread, then the page count.
};

}  // namespace vesk::runtime
