/*
 * Paints one box by appending to `out` from back to front, so the calls in `lower_block` must keep
 * their order. The radii are resolved once and shared: the background gets them whole, shadows and
 * borders only the uniform pair.
 */
#include "render/lower/block.h"

#include <cmath>

#include "base/overloaded.h"
#include "render/lower/background.h"
#include "render/lower/border.h"
#include "render/lower/path.h"

namespace vesk::render {
namespace {

FillRadii resolve_radii(const ReaderBorderRadius& radius, const Rect& box) {
  // A percentage gives an ellipse, since x is taken of the width and y of the height: 50% of a 200
  // by 100 box is 100 by 50.
  return match(
      radius, [](std::monostate) { return FillRadii{}; },
      [&](const DisplayLength& all) { return FillRadii{.uniform = {all.resolve(box.width), all.resolve(box.height)}}; },
      [](const Corners<double>& each) {
        const Corners<double> corners{std::fmax(each.top_left, 0), std::fmax(each.top_right, 0),
                                      std::fmax(each.bottom_right, 0), std::fmax(each.bottom_left, 0)};
        // All corners at 0 count as no corners, so that the background stays a plain FillRect.
        return corners == Corners<double>{} ? FillRadii{} : FillRadii{.corners = corners};
      });
}

void lower_shadow(Primitives& out, const Rect& box, Radii radii, const ReaderBoxShadow& shadow) {
  const double spread = shadow.spread;
  const Rect cast{box.x - spread, box.y - spread, box.width + 2 * spread, box.height + 2 * spread};
  // A negative spread can use up the box: -5 leaves nothing of a width of 10.
  if (shadow.inset || cast.width <= 0 || cast.height <= 0) return;
  out.emplace_back(primitive::BoxShadow{.path = rounded_rect(cast, Radii{radii.x + spread, radii.y + spread}),
                                        .color = shadow.color,
                                        .offset = shadow.offset,
                                        .blur = shadow.blur / 2,
                                        .outline = rounded_rect(box, radii)});
}

EdgeStroke stroke_of(const ReaderBorderEdge& edge, double width) {
  // Black only lets `is_drawn` be asked for an edge without a colour; such an edge ends as the
  // default one.
  const EdgeStroke stroke{edge.color.value_or(kBlack), width, edge.style};
  return edge.color && stroke.is_drawn() ? stroke : EdgeStroke{};
}

}  // namespace

void lower_block(Primitives& out, const command::Block& block, ImageSizeLookup image_size) {
  const auto& [box, paint, widths] = block;
  const FillRadii radii = resolve_radii(paint.radius, box);
  // The first shadow listed lies on top, as in CSS, so it is painted last.
  for (auto shadow = paint.shadows.rbegin(); shadow != paint.shadows.rend(); ++shadow) {
    lower_shadow(out, box, radii.uniform, *shadow);
  }
  if (paint.background) lower_background(out, box, radii, *paint.background, image_size);
  if (paint.borders && widths) {
    const auto& [top, right, bottom, left] = *paint.borders;
    lower_borders(out, box,
                  {stroke_of(top, widths->top), stroke_of(right, widths->right), stroke_of(bottom, widths->bottom),
                   stroke_of(left, widths->left)},
                  radii.uniform);
  }
}

}  // namespace vesk::render
