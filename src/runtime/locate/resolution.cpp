/*
 * Turns a source locator into a page of a built layout, and a page back into a locator. Going
 * forward, validation yields the chapter, the strongest selector present picks a page from the
 * chapter's digest, and the layout's spread slots give the spread. Going back, the page's place in
 * its chapter gives a coarse progression, which the first run with source text then sharpens. Page
 * numbers count through the whole layout, whereas a digest numbers its pages from the start of the
 * chapter, so `pages.first` is added or taken away between the two.
 */
#include "runtime/locate/resolution.h"

#include <algorithm>
#include <cmath>

#include "base/arithmetic.h"
#include "base/result.h"

namespace vesk::runtime {
namespace {

// The earliest page that shows the nearest text node at or after `first_span`.
std::optional<std::size_t> page_of_first_text_from(const FragmentBackendChapter& chapter,
                                                   const RuntimeSourceChapterIndex& index, std::size_t first_span) {
  std::optional<std::pair<std::size_t, std::size_t>> nearest;  // A span and its page.
  for (std::size_t page = chapter.pages.first; page < chapter.pages.end(); ++page) {
    for (const auto& path : chapter.text_of(page).paths) {
      const std::optional<std::size_t> span = index.span_position(path);
      // An empty optional compares less than any number, so a path that the index does not know
      // fails the first test and is never dereferenced. The strict `<` keeps the earliest page of
      // a node that runs over several, while a nearer node on a later page still replaces the
      // choice.
      if (span >= first_span && (!nearest || *span < nearest->first)) nearest = {*span, page};
    }
  }
  return nearest ? std::optional(nearest->second) : std::nullopt;
}

// Every id has a page: that of its box or image, else that of the text that follows, else the last.
std::size_t page_of_anchor(const FragmentBackendChapter& chapter, const RuntimeSourceChapterIndex& index,
                           const std::string& id) {
  if (const auto box = chapter.digest->page_anchors.find(id); box != chapter.digest->page_anchors.end()) {
    return chapter.pages.first + box->second;
  }
  // `value()` throws for an id that the index lacks, so the id must have been checked against this
  // chapter before.
  const RuntimeSourceAnchor anchor = index.anchor(id).value();
  if (anchor.is_chapter_start) return chapter.pages.first;
  // When no text follows the anchor, `first_span` is one past the last span, nothing matches, and
  // the last page is taken. The chapter must have at least one page.
  return page_of_first_text_from(chapter, index, anchor.first_span).value_or(chapter.pages.end() - 1);
}

// Spreads 0 to 1 from the first page to the last: for 5 pages from page 10, 0.5 gives 10 +
// round(2.0) = 12 and 0.9 gives 10 + round(3.6) = 14. The range must not be empty, or `count - 1`
// wraps.
std::size_t page_at_progression(PageRange pages, double progression) {
  return pages.first + saturating_cast<std::size_t>(std::round(progression * static_cast<double>(pages.count - 1)));
}

// The inverse of page_at_progression: page 12 in 5 pages from page 10 gives 2 / 4 = 0.5. A lone
// page would divide by zero, so it counts as 0.
double progression_at_page(PageRange pages, std::size_t page) {
  return pages.count < 2 ? 0 : static_cast<double>(page - pages.first) / static_cast<double>(pages.count - 1);
}

// Only the anchor branch needs the source index, so only it can return an error. Only a point or a
// range can succeed with no page; a bare href falls through to progression 0, the first page.
LocatorResult<std::optional<std::size_t>> choose_page(ChapterSources& sources, const FragmentBackendChapter& chapter,
                                                      const RuntimeSourceLocator& locator) {
  if (locator.source_range) return project_source_point(chapter, locator.source_range->start);
  if (locator.source_point) return project_source_point(chapter, *locator.source_point);
  if (!locator.anchor_id) return page_at_progression(chapter.pages, locator.progression.value_or(0));
  VESK_TRY(index, sources.ensure_source_chapter_index(chapter.chapter_index));
  return page_of_anchor(chapter, *index, *locator.anchor_id);
}

PagePosition position_of(const FragmentBuiltLayout& layout, std::size_t page) {
  return {page, layout.spreads().spread_index_for_page(page)};
}

// Points the locator at the first run of the page that is text of the source.
void point_at_first_text(RuntimeSourceLocator& locator, const SearchPageText& page,
                         const RuntimeSourceChapterIndex& index) {
  for (const FragmentRunRecord& run : page.runs) {
    const std::optional<std::uint32_t> start = page.source_start(run);
    const std::optional<std::size_t> offset = start ? index.chapter_offset(*page.path_of(run), *start) : std::nullopt;
    // Runs without a place in the source index are passed over. If none has one, the locator keeps
    // the progression it came with.
    if (!offset) continue;
    locator.source_point = {page.path_of(run)->path(), *start};
    // Replaces the progression by page with one by text, so that it agrees with the point: offset
    // 300 in a chapter of 1200 units gives 0.25.
    locator.progression = static_cast<double>(*offset) / static_cast<double>(index.length());
    return;
  }
}

}  // namespace

LocatorResult<RuntimeSourceLocatorResolution> resolve_source_locator(ChapterSources& sources,
                                                                     const FragmentBuiltLayout& layout,
                                                                     RuntimeSourceLocator locator) {
  VESK_TRY(canonical, sources.validate_source_locator(std::move(locator)));
  const FragmentBackendChapter* chapter = layout.chapter(canonical.chapter_index);
  // The locator is moved out of `canonical` here, so later steps read it from `resolution`. A
  // chapter that the layout lacks is no error: the canonical locator is still returned, without a
  // position.
  RuntimeSourceLocatorResolution resolution{.locator = std::move(canonical.locator),
                                            .chapter_in_revision = chapter != nullptr};
  if (chapter != nullptr) {
    VESK_TRY(page, choose_page(sources, *chapter, resolution.locator));
    if (page) resolution.position = position_of(layout, *page);
  }
  return resolution;
}

std::optional<std::size_t> project_source_point(const FragmentBackendChapter& chapter,
                                                const RuntimeSourcePoint& point) {
  // Any run that starts at or before the point beats all that start after it; then the nearer one wins.
  std::optional<std::pair<bool, std::uint64_t>> best_rank;
  std::size_t best_page = 0;
  std::uint64_t reach = 0;
  for (std::size_t page = chapter.pages.first; page < chapter.pages.end(); ++page) {
    // Asked before unpacking, so that pages without this node are not unpacked.
    if (!chapter.text_of(page).shows(point.path)) continue;
    const SearchPageText text = chapter.text_of(page).unpack();
    for (const std::size_t run : text.runs_of(point.path)) {
      const std::uint64_t start = *text.source_start(text.runs[run]);
      // The furthest end of any shown run of the node, whichever run wins.
      reach = std::max(reach, start + text.runs[run].length());
      // Pairs compare by the flag first, and false sorts before true. For a point at 50, runs that
      // start at 10, 40 and 55 rank (false, 40), (false, 10) and (true, 5), so the run at 40 wins.
      // On a tie the earlier page stays.
      const std::pair rank(start > point.offset, std::max(start, point.offset) - std::min(start, point.offset));
      if (!best_rank || rank < *best_rank) std::tie(best_rank, best_page) = std::pair(rank, page);
    }
  }
  // The end itself still counts: if the shown text reaches 80, offset 80 has a page and 81 has
  // none.
  return best_rank && point.offset <= reach ? std::optional(best_page) : std::nullopt;
}

std::expected<RuntimePageReadingAnchor, std::string> get_page_reading_anchor(ChapterSources& sources,
                                                                             const FragmentBuiltLayout& layout,
                                                                             std::size_t page) {
  const FragmentBackendChapter* chapter = layout.chapter_of_page(page);
  if (chapter == nullptr) return unknown_page(page);
  RuntimeSourceLocator locator{.href = sources.href_of(chapter->chapter_index),
                               .progression = progression_at_page(chapter->pages, page)};
  // Failing to get the index does not fail the call; the anchor then carries the page's
  // progression alone.
  if (const auto index = sources.ensure_source_chapter_index(chapter->chapter_index)) {
    point_at_first_text(locator, chapter->text_of(page).unpack(), **index);
  }
  return RuntimePageReadingAnchor{std::move(locator), position_of(layout, page)};
}

}  // namespace vesk::runtime
