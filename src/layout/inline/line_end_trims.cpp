/*
 * Finds a closing mark that just misses fitting at the end of a wrapped line, by adding clusters
 * of the next line to its width. One search serves two answers: a line of a single text item gets
 * a trim, with the suppressed pairs it would rejoin, and a line of several items gets an earlier
 * break. The caller applies the answer and breaks the lines again.
 */
#include "layout/inline/line_end_trims.h"

#include <algorithm>

#include "base/white_space.h"
#include "layout/inline/character_sets.h"
#include "layout/inline/line_widths.h"
#include "tessel/cluster.h"

namespace vesk::layout {
namespace {

constexpr std::uint32_t kMostClustersPulledBack = 64;

bool has_blank_half(const tessel::Cluster& mark) {
  // Letter spacing is taken off first, since it widens the advance without adding blank to the
  // mark itself.
  return is_line_end_mark(mark.character()) && mark.run().face->has_halt() &&
         mark.advance() - mark.style().letter_spacing >= kLeastTrimmableEms * mark.run().font_size;
}

// Moves clusters up from the next line for as long as they fit, and gives the first that does not if it is a closing
// mark that would fit once trimmed.
template <typename Length>
std::optional<tessel::Cluster> find_overflowing_mark(const tessel::Layout& layout, std::size_t index,
                                                     Length max_advance,
                                                     absl::FunctionRef<float(const tessel::Cluster&)> advance_of) {
  const tessel::LineData& line = layout.lines[index];
  if (line.break_reason != tessel::BreakReason::Regular) return std::nullopt;
  const tessel::IndexRange next = layout.lines[index + 1].cluster_range;
  const Length limit = max_advance + static_cast<Length>(kFitAllowance);

  Length width = line.advance - line.trailing_whitespace;
  for (std::uint32_t i = next.start; i < std::min(next.end, next.start + kMostClustersPulledBack); ++i) {
    const tessel::Cluster cluster(layout, i);
    width += advance_of(cluster);
    if (width <= limit) continue;
    // With a limit of 100, a width of 94 before it and a mark 10 wide at size 10, the sum is 104
    // and 104 - 5 fits. From 96 even the trimmed mark reaches 101.
    if (has_blank_half(cluster) && width - cluster.run().font_size / 2 <= limit) return cluster;
    break;
  }
  return std::nullopt;
}

// Text items and boxes; a count above 2 is not exact.
std::size_t count_items(const FlowItems& flow, const tessel::LineData& line) {
  return line.box_range.size() + flow.items_in(line.text_range).size();
}

}  // namespace

std::optional<LineEndTrim> line_end_trim_candidate(ParagraphLayout& paragraph, std::size_t line, float max_advance) {
  LineEndTrim trim;
  // A suppressed pair narrows again once both its marks share a line, so its opening mark counts
  // for half its font size less. The search asks once per cluster, which records each pair once.
  const auto advance_once_rejoined = [&](const tessel::Cluster& cluster) {
    if (punctuation_class(cluster.character()) != PunctuationClass::Opening) return cluster.advance();
    PunctuationTrim* pair = find_trim_before(paragraph.punctuation_pairs, cluster.data().text_offset);
    if (pair == nullptr || !pair->suppressed) return cluster.advance();
    trim.rejoined_pairs.push_back(pair);
    return cluster.advance() - cluster.run().font_size / 2;
  };
  const auto mark = find_overflowing_mark(paragraph.layout, line, max_advance, advance_once_rejoined);
  const tessel::LineData& data = paragraph.layout.lines[line];
  if (!mark || !data.box_range.empty() || count_items(paragraph.flow, data) > 1) return std::nullopt;
  trim.position = mark->data().text_offset;
  return trim;
}

std::optional<std::uint32_t> rewound_break(const ParagraphLayout& paragraph, std::size_t line, double max_advance) {
  const auto mark = find_overflowing_mark(paragraph.layout, line, max_advance,
                                          [](const tessel::Cluster& cluster) { return cluster.advance(); });
  const FlowItems& flow = paragraph.flow;
  const tessel::LineData& data = paragraph.layout.lines[line];
  if (!mark || count_items(flow, data) < 2 || !is_blank(flow.text.substr(mark->text_range().end))) return std::nullopt;
  const std::uint32_t start = flow.item_at(mark->data().text_offset).range.start;
  // A break at the start of the line would leave nothing on it, so an item that begins there gives
  // no answer.
  return start > data.text_range.start ? std::optional(start) : std::nullopt;
}

}  // namespace vesk::layout
