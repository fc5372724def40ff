#include "layout/inline/line_alignment.h"

#include <cmath>

#include <absl/container/inlined_vector.h>

#include "base/arithmetic.h"
#include "base/white_space.h"
#include "layout/inline/character_sets.h"
#include "layout/inline/line_widths.h"
#include "tessel/cluster.h"

namespace vesk::layout {
namespace {

// The white space at the end of a line. The engine lets only the common kinds hang, and no-break spaces among them.
struct TrailingSpace {
  std::uint32_t first_cluster = 0;
  double excess = 0;  // What the engine does not count as trailing.
  double no_break = 0;
};

TrailingSpace measure_trailing_space(const LineView& line) {
  const tessel::Layout& layout = line.layout();
  const std::uint32_t earliest = line.boxes().empty() ? line.data.cluster_range.start : line.boxes().back().cluster;
  TrailingSpace space{.first_cluster = line.data.cluster_range.end};
  double total = 0;
  for (; space.first_cluster > earliest; --space.first_cluster) {
    const tessel::ClusterData& cluster = layout.clusters[space.first_cluster - 1];
    // A space that runs against the paragraph does not lie at the edge of the line.
    if (!is_white_space(cluster.character) || cluster.is_rtl() != layout.is_rtl) break;
    total += cluster.advance;
    if (cluster.character == U'\u00A0') space.no_break += cluster.advance;
  }
  space.excess = std::fmax(total - line.data.trailing_whitespace, 0);
  return space;
}

double nominal_advance(const tessel::Cluster& cluster) {
  const tessel::RunData& run = cluster.run();
  double advance = 0;
  for (const tessel::Glyph& glyph : cluster.glyphs()) {
    const std::optional<std::int32_t> units = run.face->advance(glyph.id);
    advance += units ? *units * double{run.font_size} / run.face->metrics().units_per_em : glyph.advance;
  }
  return advance;
}

// The last character was kerned against one that is now on the next line. Its full em belongs inside the margin, and
// so does the spacing after it, which may be the room of a ruby annotation. A voiced sound mark has no em of its own:
// whatever it was shaped to is what it takes.
double line_end_correction(const LineView& line, const TrailingSpace& trailing, const InlineTraces& traces) {
  if (trailing.first_cluster == line.data.cluster_range.start) return 0;
  const tessel::Cluster last(line.layout(), trailing.first_cluster - 1);
  if (!is_kana_or_ideograph(last.character()) || is_attached_mark(last.character())) return 0;
  const double nominal = nominal_advance(last);
  const double shaped = last.advance() - last.style().letter_spacing;
  if (traces.line_ends) trace_line_end(last.character(), shaped, nominal);
  const double delta = nominal - shaped;
  return std::fabs(delta) > 1.0 / 128 && std::fabs(delta) < 0.25 * last.run().font_size ? delta : 0;
}

// Each text item counts as wide as it is painted, which is up to the grid. `at_end` is added to the item at the edge
// where the line ends.
double content_width(const LineView& line, double at_end) {
  double total = 0;
  double item_width = line.data.is_rtl ? at_end : 0;
  for (std::size_t i = 0; i < line.parts.size(); ++i) {
    const tessel::PositionedItem& part = line.parts[i];
    const auto* run = std::get_if<tessel::GlyphRun>(&part);
    item_width += run != nullptr ? run->advance : std::get<tessel::PositionedInlineBox>(part).width;

    const bool is_last = i + 1 == line.parts.size();
    if (is_last && !line.data.is_rtl) item_width += at_end;
    if (!is_last && &line.item_of(line.parts[i + 1]) == &line.item_of(part)) continue;
    total += run != nullptr ? snap_up_to_grid(item_width) : item_width;
    item_width = 0;
  }
  return total;
}

std::optional<JustifyPlan> plan_line(const LineView& line, double slack) {
  absl::InlinedVector<tessel::TextRange, 8> spread_bases;
  for (const FlowItem& item : line.flow().items_in(line.data.text_range)) {
    const FlowItem* base = line.flow().ruby_base_of(item);
    if (base == nullptr || !base->ruby_spread) continue;
    if (spread_bases.empty() || spread_bases.back() != base->ruby_range) spread_bases.push_back(base->ruby_range);
  }
  absl::InlinedVector<std::uint32_t, 8> boundaries;
  for (const tessel::InlineBoxData& box : line.boxes()) boundaries.push_back(box.box.index);
  return line_justify_plan({line.flow().text, line.data.text_range, spread_bases, boundaries}, slack);
}

double start_edge(const LineView& line) { return line.flow().line_start_edge_at(line.data.text_range.start); }

// The room at the start of a right-to-left line lies at its right, where the engine already left it.
double shift_for_start_edge(const LineView& line) { return line.data.is_rtl ? 0 : start_edge(line); }

LineAlignment justify(const LineView& line, float width, const InlineTraces& traces) {
  const tessel::LineData& data = line.data;
  const double edge = start_edge(line);
  LineAlignment aligned{.x = data.offset + shift_for_start_edge(line)};
  if (!data.is_wrapped()) return aligned;

  const TrailingSpace trailing = measure_trailing_space(line);
  const double hanging = trailing.excess + data.trailing_whitespace;
  const double used = content_width(line, line_end_correction(line, trailing, traces) - hanging);
  aligned.plan = plan_line(line, double{width} - data.indent - edge - used);
  // A stretched line grows rightwards from the left margin, whichever way it reads.
  if (aligned.plan && line.data.is_rtl) aligned.x = -hanging;
  return aligned;
}

// The engine aligned within the width that it broke to, and so within the allowance too. `weight` is the part of the
// free space that lies to the left of the line.
LineAlignment align_off_start(const LineView& line, float width, double weight) {
  const tessel::LineData& data = line.data;
  const double edge = start_edge(line);
  const double free = width - edge + kFitAllowance + (data.trailing_whitespace - data.advance);
  const TrailingSpace trailing = line.data.is_rtl ? TrailingSpace() : measure_trailing_space(line);
  const double correction = trailing.excess - trailing.no_break - (free > 0 ? kFitAllowance : 0);
  return {.x = floor_to_grid(data.offset + shift_for_start_edge(line) + correction * weight)};
}

}  // namespace

tessel::Alignment flow_alignment(const FlowItems& flow) {
  using enum style::TextAlign;
  switch (flow.strut_style ? (*flow.strut_style)->text.text_align : Start) {
    case Left:
    case MozLeft: return tessel::Alignment::Left;
    case Right:
    case MozRight: return tessel::Alignment::Right;
    case Center:
    case MozCenter: return tessel::Alignment::Center;
    case Justify: return tessel::Alignment::Justify;
    case End: return tessel::Alignment::End;
    case Start: break;
  }
  return tessel::Alignment::Start;
}

LineAlignment align_line(const LineView& line, tessel::Alignment alignment, float width, const InlineTraces& traces) {
  using enum tessel::Alignment;
  switch (alignment) {
    case Justify: return justify(line, width, traces);
    case Center: return align_off_start(line, width, 0.5);
    case End:
    case Right: return align_off_start(line, width, 1);
    case Start:
    case Left: break;
  }
  return {.x = line.data.offset + shift_for_start_edge(line)};
}

}  // namespace vesk::layout
