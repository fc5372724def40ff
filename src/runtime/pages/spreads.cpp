/*
 * Turns the page counts of chapters into one growing list of spread starts that ends in the total
 * page count.
 */
#include "runtime/pages/spreads.h"

#include <algorithm>

namespace vesk::runtime {

void SpreadSlots::add_chapter(std::size_t page_count, const LayoutConfig& layout) {
  const std::size_t end = first_pages_.back() + page_count;
  // Three more pages in double mode after the first four append 6 and 7, so the odd last page
  // fills its own spread and the next chapter starts a new one.
  for (std::size_t page = first_pages_.back(); page < end; page = first_pages_.back()) {
    const bool alone = layout.spread_mode == SpreadMode::Single || (page == 0 && layout.first_page_alone);
    first_pages_.push_back(std::min(page + (alone ? 1 : 2), end));
  }
}

PageRange SpreadSlots::spread_pages(std::size_t spread) const {
  if (spread >= count()) return {};
  return {first_pages_[spread], first_pages_[spread + 1] - first_pages_[spread]};
}

std::size_t SpreadSlots::spread_index_for_page(std::size_t page) const {
  if (page >= first_pages_.back()) return 0;
  return std::ranges::upper_bound(first_pages_, page) - first_pages_.begin() - 1;
}

}  // namespace vesk::runtime
