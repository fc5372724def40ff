#include "paint/list_marker.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "base/result.h"
#include "paint/column_text.h"
#include "paint/line.h"
#include "paint/text_run.h"

namespace vesk::paint {
namespace {

using layout::BoxFragment;
using layout::LineFragment;

struct PlacedLine {
  const LineFragment* line;
  double top;
};

// Nothing when the flow begins on another page.
std::optional<PlacedLine> find_first_line(const BoxFragment& box, double box_top, layout::FormattingNodeId flow) {
  for (const layout::Fragment& child : box.children) {
    if (const auto* line = std::get_if<LineFragment>(&child)) {
      if (line->node == flow && line->index == 0) return PlacedLine{line, box_top + line->y};
    } else {
      const auto& nested = std::get<BoxFragment>(child);
      if (const auto found = find_first_line(nested, box_top + nested.y, flow)) return found;
    }
  }
  return std::nullopt;
}

// Where a disc stands when the item's first line brings it: before the start of the item's content, which in a
// right-to-left item is its right.
PaintResult<void> append_nested_disc(PagePainter& painter, const BoxFragment& box, double box_left,
                                     const PlacedLine& first, const layout::MarkerGeometry& disc, bool is_rtl) {
  const auto style = painter.chapter().tree.styles().layout.style(painter.chapter().tree.node(box.node).layout_style);
  if (!style) return std::unexpected("list item style: " + style.error().message);
  // The padding holds the border too. A percentage of it is left out, as the line does not know what it refers to.
  const auto padding = [&](const style::LengthPercentage& side) {
    return std::fmax(side.as_length().value_or(0), 0.0F);
  };
  const double inset = first.line->start_inset;
  const double left =
      is_rtl ? box_left + box.width - padding((*style)->padding.right.value) - inset - disc.inline_offset - disc.size
             : box_left + padding((*style)->padding.left.value) + inset + disc.inline_offset;
  const double baseline = first.top + first.line->baseline;
  return append_disc(painter, box.node, {left, baseline - disc.centre_rise - disc.size / 2, disc.size, disc.size});
}

}  // namespace

PaintResult<void> append_list_marker_commands(PagePainter& painter, const BoxFragment& box, Placement inside) {
  const auto& markers = painter.chapter().list_markers;
  const auto found = markers.find(box.node);
  if (found == markers.end() || !found->second.first_flow) return {};
  const layout::ListMarkerPaint& marker = found->second;
  const std::optional<PlacedLine> first = find_first_line(box, inside.origin.y, *marker.first_flow);
  if (!first) return {};
  const LineFragment& line = *first->line;
  const auto style = painter.chapter().tree.styles().inline_styles.style(marker.style);
  if (!style) return std::unexpected("marker style: " + style.error().message);
  const bool is_rtl = (*style)->direction == style::Direction::Rtl;
  if (marker.disc && !painter.column()) {
    // A line of the item's own brings its disc; a disc on the line of a nested item is that item's.
    if (line.marker() && line.node == box.node) return {};
    return append_nested_disc(painter, box, inside.origin.x, *first, *marker.disc, is_rtl);
  }

  if (!marker.measured_run) return std::unexpected("outside marker painted before its string was measured");
  VESK_TRY(item_paint, painter.run_paint(marker.style, {}));
  const render::RunPaint paint = item_paint.glyphs_only();
  const layout::MeasuredRun& run = *marker.measured_run;
  std::string text = marker.text + ' ';
  // Measured in the item's direction, the space comes first in a right-to-left marker.
  const double start = is_rtl ? inside.origin.x + box.width : inside.origin.x - run.advance;

  if (painter.column()) {
    // A marker is measured as a line of horizontal text, and is set as one: a circle or a square that stood upright
    // would take a whole em, and reach into the item.
    append_column_text(painter, base_band(line, {start, first->top}),
                       {.text = text, .clusters = run.pieces, .paint = paint, .is_turned = true});
    return {};
  }
  const double baseline = line_baseline(painter, line, first->top, inside.snap_y).snapped;
  // Floats that hold the first line in take the marker along with it.
  const double x = start + (is_rtl ? -line.start_inset : line.start_inset);
  painter.append(render::command::DecoratedText{{
      .text = std::move(text),
      .clusters = place_clusters(run.pieces, 0, {x, baseline}, run.snap_glyphs),
      .paint = paint,
      .rect = text_rect(x, baseline, run.advance, paint->font_size),
  }});
  return {};
}

}  // namespace vesk::paint
