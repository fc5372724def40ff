/*
 * Paints an image of a line: first the paint of its box, then any strips that fill out its edges,
 * then the picture itself. Layout's rectangle is either snapped to whole px or, for an item with
 * `fit_contain`, kept at fractions of a px with the picture centred in it. Only the second way
 * needs the edge strips.
 */
#include "paint/image.h"

#include <cmath>

#include <fmt/core.h>

#include "base/result.h"
#include "paint/box.h"

namespace vesk::paint {
namespace {

using layout::ImageItem;
using render::round_coordinates;

constexpr double kThinnestFill = 1.0 / 64;
// A box that is within this factor of its image's aspect ratio is simply filled.
constexpr double kAspectTolerance = 1.01;

// As large as fits into `box` with its aspect ratio kept, and centred there.
Rect contain(Size content, const Rect& box) {
  // Divides by the content's sides, so callers check that it has an area. Content of 200 by 100 in
  // a box of 100 by 100 gets the scale 0.5 and lies 25 px below the box's top.
  const double scale = std::fmax(std::fmin(box.width / content.width, box.height / content.height), 0);
  const Size size{content.width * scale, content.height * scale};
  return {box.x + (box.width - size.width) / 2, box.y + (box.height - size.height) / 2, size.width, size.height};
}

Rect place_on_pixels(const ImageItem& item, Size intrinsic, const Rect& rect) {
  const Rect snapped = render::snap_to_pixels(rect);
  if (item.object_fit != style::ObjectFit::Contain || !intrinsic.has_area() || !rect.has_area() ||
      !snapped.has_area()) {
    return snapped;
  }
  // Measured before snapping, so that rounding to px does not count as distortion. An image of 400
  // by 300 in 100 by 76 is off by a factor of about 1.013 and is contained; in 100 by 75.5 it is
  // off by about 1.007 and fills the box.
  const double distortion = (rect.width / rect.height) / (intrinsic.width / intrinsic.height);
  return std::fmax(distortion, 1 / distortion) > kAspectTolerance ? contain(intrinsic, snapped) : snapped;
}

// Where an image ends inside a px, its outermost column or row is stretched to that px's edge, as far as `box` allows:
// a page-sized picture would otherwise have a faint seam along its sides.
void append_edge_fills(PagePainter& painter, const ImageItem& item, const Rect& box, const Rect& image) {
  const auto fill = [&](const Rect& source, const Rect& strip) {
    painter.append(render::command::Image{item.src, round_coordinates(strip), round_coordinates(source)});
  };
  const auto fill_column = [&](double column, double from, double to) {
    if (to - from > kThinnestFill) {
      fill({column, 0, 1, item.intrinsic_height}, {from, image.y, to - from, image.height});
    }
  };
  const auto fill_row = [&](double row, double from, double to) {
    if (to - from > kThinnestFill) fill({0, row, item.intrinsic_width, 1}, {image.x, from, image.width, to - from});
  };
  // The image is centred, so the gap on the left stands for the one on the right too. An image
  // from 10.4 to 89.6 in a box from 0 to 100 gets strips from 10 to 10.4 and from 89.6 to 90.
  if (image.x - box.x > kThinnestFill) {
    fill_column(0, std::fmax(box.x, std::floor(image.x)), image.x);
    fill_column(item.intrinsic_width - 1, image.right(), std::fmin(box.right(), std::ceil(image.right())));
  }
  if (image.y - box.y > kThinnestFill) {
    fill_row(0, std::fmax(box.y, std::floor(image.y)), image.y);
    fill_row(item.intrinsic_height - 1, image.bottom(), std::fmin(box.bottom(), std::ceil(image.bottom())));
  }
}

}  // namespace

void append_image_box_commands(PagePainter& painter, const ImageItem& item, const Rect& rect,
                               const Edges<double>& padding) {
  const auto& plans = painter.chapter().source_paints;
  const auto found = plans.find(item.source);
  if (found == plans.end()) return;
  const Rect box{rect.x - padding.left, rect.y - padding.top, padding.left + rect.width + padding.right,
                 padding.top + rect.height + padding.bottom};
  append_box_commands(painter, box, *found->second);
}

PaintResult<void> append_image_command(PagePainter& painter, const Flow& flow, const layout::ImageFragment& fragment,
                                       Point origin) {
  const auto* item = flow.item<ImageItem>(fragment.item);
  if (!item) {
    return std::unexpected(fmt::format("image fragment item index {} does not name an image item", fragment.item));
  }
  Rect rect = Rect{fragment.x, fragment.y, fragment.width, fragment.height}.translated(origin);
  // Comes before the fitting below, since the box goes around layout's rectangle and not around
  // the fitted picture, which is painted over it.
  append_image_box_commands(painter, *item, rect, fragment.padding);

  const Size intrinsic{item->intrinsic_width, item->intrinsic_height};
  if (!item->fit_contain) {
    rect = place_on_pixels(*item, intrinsic, rect);
  } else if (intrinsic.has_area()) {
    // A viewport is fitted first, and the picture then goes inside the result, so its edge strips
    // stop at the viewport's bounds.
    const Rect box = item->viewport && item->viewport->has_area() ? contain(*item->viewport, rect) : rect;
    rect = contain(intrinsic, box);
    append_edge_fills(painter, *item, box, rect);
  }
  painter.append(render::command::Image{.href = item->src,
                                        .destination = round_coordinates(rect),
                                        .alt = flow.alt(fragment.item),
                                        .link = flow.link(fragment.item)});
  return {};
}

}  // namespace vesk::paint
