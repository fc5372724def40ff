/*
 * Turns a source range into text and rectangles on laid-out pages. prepare_exact_source_range
 * validates the range and takes its text from the source once; resolve_prepared_in can then be run
 * against a layout without the source. It maps each end to a page, run and offset, walks the runs
 * between the two, and compares the text it gathers with the source text, so a range that reads
 * differently in layout is refused rather than approximated.
 */
#include "runtime/locate/exact_range.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/result.h"
#include "runtime/locate/resolution.h"

namespace vesk::runtime {
namespace {

struct TextPosition {
  std::size_t page = 0;
  std::size_t run = 0;  // Among the page's runs.
  std::uint32_t offset = 0;

  // Reading order: page, then run, then offset. range_between clips with it, so the fields must
  // keep this order.
  auto operator<=>(const TextPosition&) const = default;
};

enum class RangeEnd : std::uint8_t { Start, End };

// The character that shows the point. Failing that, a start moves on to the next one shown of its text node, and either
// end may stand just after one.
std::optional<TextPosition> address_on_page(const SearchPageText& text, std::size_t page,
                                            const RuntimeSourcePoint& point, RangeEnd end) {
  std::optional<TextPosition> boundary;
  std::optional<TextPosition> following;
  std::uint32_t following_offset = 0;
  for (const std::size_t run : text.runs_of(point.path)) {
    for (const RunSegment& segment : text.segments_of(text.runs[run])) {
      if (point.offset < segment.source_offset) {
        if (following && following_offset <= segment.source_offset) continue;
        following = TextPosition{page, run, segment.run_offset};
        following_offset = segment.source_offset;
      } else if (const std::uint64_t into = point.offset - segment.source_offset; into <= segment.length) {
        // With a segment of 5 characters from source offset 10 at run offset 2, point 12 lands
        // inside at 4, while point 15 gives only the boundary 7, as another segment may yet show
        // the character at 15.
        const TextPosition position{page, run, segment.run_offset + static_cast<std::uint32_t>(into)};
        if (into < segment.length) return position;
        if (!boundary) boundary = position;
      }
    }
  }
  return end == RangeEnd::Start && following ? following : boundary;
}

std::optional<TextPosition> address_at_source_point(const FragmentBackendChapter& chapter,
                                                    const RuntimeSourcePoint& point, RangeEnd end) {
  for (std::size_t page = chapter.pages.first; page < chapter.pages.end(); ++page) {
    if (!chapter.text_of(page).shows(point.path)) continue;
    // A start at a page turn can settle just after the last character of the earlier page;
    // range_between then drops that empty piece and goes on with the next page.
    if (const auto position = address_on_page(chapter.text_of(page).unpack(), page, point, end)) return position;
  }
  return std::nullopt;
}

bool are_siblings(const publication::SourcePlace* a, const publication::SourcePlace* b) {
  if (!a || !b || a->size() == 0 || a->size() != b->size()) return false;
  return a->parent() == b->parent() || (a->parent() && *a->parent() == *b->parent());
}

// A run, with the page that holds it.
struct PageRun {
  std::shared_ptr<const PageText> page;
  FragmentRunRecord run;
};

std::string_view separator_between(const PageRun& before, const PageRun& after) {
  if (before.page == after.page && before.run.paragraph == after.run.paragraph) {
    // Needs forced_breaks in ascending order. With breaks at 4 and 9, runs starting at 5 and 12
    // are split by the one at 9; runs starting at 5 and 9 are not, since a break at the start of
    // the later run does not count.
    const auto next_break = std::ranges::lower_bound(after.page->forced_breaks, before.run.byte_start);
    return next_break != after.page->forced_breaks.end() && *next_break < after.run.byte_start ? "\n" : "";
  }
  return are_siblings(before.page->path_of(before.run), after.page->path_of(after.run)) ? "\n" : "\n\n";
}

std::optional<RuntimeExactSourceRange> range_between(FragmentBuiltLayout& layout, TextPosition start,
                                                     TextPosition end) {
  RuntimeExactSourceRange range;
  std::optional<PageRun> previous;
  for (std::size_t page = start.page; page <= end.page; ++page) {
    const auto page_ref = layout.page(page);
    if (!page_ref) return std::nullopt;
    const PackedPageText& text = page_ref->artifact().text();
    const std::size_t run_end = page == end.page ? end.run + 1 : text.run_count();
    const std::size_t run_start = page == start.page ? start.run : 0;
    std::size_t index = 0;
    for (auto run = text.runs().begin(); run != std::default_sentinel && index < run_end; ++run, ++index) {
      if (index < run_start) continue;
      // Whole positions are compared, so only the first and last runs are cut: from {2, 1, 5} to
      // {2, 3, 4}, run 1 is taken from 5, run 2 whole and run 3 up to 4.
      const std::uint32_t from = std::max(start, {page, index, 0}).offset;
      const std::uint32_t to = std::min(end, {page, index, run->length()}).offset;
      if (from >= to) continue;
      // Shares ownership of the artifact while pointing at its text, so previous stays readable
      // after the loop has let go of its page.
      const PageRun here{{page_ref->page_artifact, &text}, *run};
      if (previous) range.text += separator_between(*previous, here);
      range.text += text.text_of(here.run, from, to);
      range.rects.push_back(
          {static_cast<std::uint32_t>(page), page_ref->artifact().cut_run(index, here.run, from, to)});
      previous = here;
    }
  }
  return range;
}

// Whether the source reads as the lines of `laid_out`, with nothing but ASCII white space between them.
bool source_segments_match(std::string_view source, std::string_view laid_out) {
  bool is_first = true;
  for (const std::string_view segment : split(laid_out, '\n')) {
    if (segment.empty()) continue;
    while (!source.starts_with(segment)) {
      // The first line must begin right at the source's start. After it, "one  two" passes against
      // "one" and "two" on separate lines by dropping both spaces, but "one, two" fails at the
      // comma.
      if (is_first || source.empty() || !is_ascii_whitespace(source.front())) return false;
      source.remove_prefix(1);
    }
    source.remove_prefix(segment.size());
    is_first = false;
  }
  return source.empty();
}

}  // namespace

LocatorResult<PreparedExactSourceRange> prepare_exact_source_range(ChapterSources& sources, std::string href,
                                                                   RuntimeSourceRange range) {
  VESK_TRY(canonical, sources.validate_source_locator({.href = std::move(href), .source_range = range}));
  VESK_TRY(index, sources.ensure_source_chapter_index(canonical.chapter_index));
  std::optional<std::string> text = index->text_of(range);
  if (!text) return invalid_selector("invalid UTF-16 range");
  return PreparedExactSourceRange{std::move(range), canonical.chapter_index, std::move(*text)};
}

std::expected<RuntimeExactSourceRange, ExactRangeFailure> resolve_prepared_in(
    FragmentBuiltLayout& layout, const PreparedExactSourceRange& prepared) {
  const auto& [start_point, end_point] = prepared.range;
  const FragmentBackendChapter* chapter = layout.chapter(prepared.chapter_index);
  if (chapter == nullptr || !project_source_point(*chapter, start_point) ||
      !project_source_point(*chapter, end_point)) {
    return std::unexpected(ExactRangeFailure::Unavailable);
  }
  const auto start = address_at_source_point(*chapter, start_point, RangeEnd::Start);
  const auto end = address_at_source_point(*chapter, end_point, RangeEnd::End);
  if (start && end) {
    // When nothing between the ends is shown, the start may have moved on past the end, so the two
    // are put in order first.
    auto range = range_between(layout, std::min(*start, *end), std::max(*start, *end));
    if (range && source_segments_match(prepared.expected_text, range->text)) return std::move(*range);
  }
  return std::unexpected(ExactRangeFailure::Unresolved);
}

}  // namespace vesk::runtime
