#include "paint/list_marker.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "base/arithmetic.h"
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

// The edge nearest the start of the item's own floats on its start side that stand beside the line at `top`:
// the least left of them in a left-to-right item, the greatest right in a right-to-left one.
std::optional<double> own_float_edge(const PagePainter& painter, const BoxFragment& box, Point corner, double top,
                                     bool is_rtl) {
  const auto& tree = painter.chapter().tree;
  std::optional<double> edge;
  for (const layout::Fragment& child : box.children) {
    const auto* nested = std::get_if<BoxFragment>(&child);
    if (!nested) continue;
    const Point nested_corner{corner.x + nested->x, corner.y + nested->y};
    const auto style = tree.styles().layout.style(tree.node(nested->node).layout_style);
    std::optional<double> found;
    if (style && (*style)->float_side != style::Float::None) {
      const bool start_side = (*style)->float_side == (is_rtl ? style::Float::Right : style::Float::Left);
      const bool beside = nested_corner.y <= top && top < nested_corner.y + nested->height;
      if (start_side && beside) found = is_rtl ? nested_corner.x + nested->width : nested_corner.x;
    } else {
      found = own_float_edge(painter, *nested, nested_corner, top, is_rtl);
    }
    if (found) edge = !edge ? *found : is_rtl ? std::fmax(*edge, *found) : std::fmin(*edge, *found);
  }
  return edge;
}

// How far the marker moves in from `content_edge`, the item's, with the first line that floats hold in; but not past
// a float of the item's own, which then stands between the marker and the line.
double marker_inset(const PagePainter& painter, const BoxFragment& box, Point corner, const PlacedLine& first,
                    double content_edge, bool is_rtl) {
  double inset = first.line->start_inset();
  if (const auto edge = own_float_edge(painter, box, corner, first.top, is_rtl)) {
    inset = std::fmin(inset, non_negative(is_rtl ? content_edge - *edge : *edge - content_edge));
  }
  return inset;
}

// Where a disc stands when the item's first line brings it: before the start of the item's content, which in a
// right-to-left item is its right.
PaintResult<void> append_nested_disc(PagePainter& painter, const BoxFragment& box, Point box_corner,
                                     const PlacedLine& first, const layout::MarkerGeometry& disc, bool is_rtl) {
  const auto style = painter.chapter().tree.styles().layout.style(painter.chapter().tree.node(box.node).layout_style);
  if (!style) return std::unexpected("list item style: " + style.error().message);
  // The padding holds the border too. A percentage of it is left out, as the line does not know what it refers to.
  const auto padding = [&](const style::LengthPercentage& side) {
    return std::fmax(side.as_length().value_or(0), 0.0F);
  };
  const double content_edge = is_rtl ? box_corner.x + box.width - padding((*style)->padding.right.value)
                                     : box_corner.x + padding((*style)->padding.left.value);
  const double inset = marker_inset(painter, box, box_corner, first, content_edge, is_rtl);
  const double left =
      is_rtl ? content_edge - inset - disc.inline_offset - disc.size : content_edge + inset + disc.inline_offset;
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
    return append_nested_disc(painter, box, inside.origin, *first, *marker.disc, is_rtl);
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
  const double edge = is_rtl ? inside.origin.x + box.width : inside.origin.x;
  const double inset = marker_inset(painter, box, inside.origin, *first, edge, is_rtl);
  const double x = start + (is_rtl ? -inset : inset);
  painter.append(render::command::DecoratedText{{
      .text = std::move(text),
      .clusters = place_clusters(run.pieces, 0, {x, baseline}, run.snap_glyphs),
      .paint = paint,
      .rect = text_rect(x, baseline, run.advance, paint->font_size),
  }});
  return {};
}

}  // namespace vesk::paint
