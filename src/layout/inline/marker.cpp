/*
 * Derives the disc of a list item from the font of its strut, as a size and two offsets that stay
 * independent of any line.
 */
#include "layout/inline/marker.h"

namespace vesk::layout {
namespace {

constexpr double kMarkerGap = 7;

struct MarkerFontMetrics {
  double ascent = 0;
  double x_height = 0;
};

MarkerFontMetrics resolved_marker_font_metrics(const TextStyle& style) {
  const float size = style.font_size();
  const text::Face* face = style.families().face_for('x', style.weight());
  // Without a face for the letter, shares of the font size stand in for both metrics.
  if (face == nullptr) return {0.9 * size, 0.5 * size};
  const text::FaceMetrics& metrics = face->metrics();
  const float scale = size / metrics.units_per_em;
  return {metrics.line.ascender * scale, metrics.x_height ? *metrics.x_height * scale : 0.5 * size};
}

}  // namespace

std::optional<MarkerGeometry> list_marker_geometry(const FlowItems& flow) {
  const style::LayoutStyle* box = flow.layout_style;
  if (box == nullptr || !box->display.is_list_item || box->list_style_type != style::ListStyleType::Disc ||
      !flow.strut_style)
    return std::nullopt;
  return disc_geometry(*flow.strut_style);
}

MarkerGeometry disc_geometry(const TextStyle& style) {
  const auto [ascent, x_height] = resolved_marker_font_metrics(style);
  const double size = ascent / 3;
  // An ascent of 15 gives a size of 5 and an offset of -17, so the disc ends 12 before the
  // content.
  return {.size = size, .inline_offset = -(2 * size + kMarkerGap), .centre_rise = x_height / 2};
}

}  // namespace vesk::layout
