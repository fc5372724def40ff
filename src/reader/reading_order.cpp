/*
 * Keeps a list of stops, one for each file that a linear spine item names, sorted by place, and
 * finds a chapter's neighbours in it by binary search.
 */
#include "reader/reading_order.h"

#include <algorithm>
#include <iterator>

#include "base/invariant.h"

namespace vesk::reader {

ReadingOrder::ReadingOrder(const publication::LoadedEpubDocument& document) {
  const auto chapters = document.chapters();
  places_.reserve(chapters.size());
  for (std::size_t place = 0; place < chapters.size(); ++place) places_.push_back(place);
  std::vector<bool> is_read(chapters.size());
  for (std::size_t place = 0; place < chapters.size(); ++place) {
    const std::size_t chapter = document.chapter_of_file(place);
    if (!chapters[place].linear || is_read[chapter]) continue;
    is_read[chapter] = true;
    // In a spine of A (non-linear), B, A, C, with the rest linear, file A moves from place 0 to
    // place 2. The stops are then B at 1, A at 2 and C at 3, so Next from B gives chapter 0.
    places_[chapter] = place;
    stops_.push_back({place, chapter});
  }
}

std::optional<std::size_t> ReadingOrder::adjacent(std::size_t chapter, ReaderAdjacentDirection direction) const {
  const std::size_t place = checked_at(places_, chapter, "a chapter is in the spine");
  if (direction == ReaderAdjacentDirection::Next) {
    const auto next = std::ranges::upper_bound(stops_, place, {}, &Stop::place);
    return next != stops_.end() ? std::optional(next->chapter) : std::nullopt;
  }
  const auto at = std::ranges::lower_bound(stops_, place, {}, &Stop::place);
  return at != stops_.begin() ? std::optional(std::prev(at)->chapter) : std::nullopt;
}

}  // namespace vesk::reader
