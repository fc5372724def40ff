/*
 * Lowers what lies behind a box: a colour fill, then an image clipped to the box's outline. The
 * image's pixel size and the box give a tile size, that gives a position, and a repeating image
 * gets a grid worked out from that tile. The helpers divide by the sides of the image and the
 * tile, so `lower_background` rules out zeros before it calls them.
 */
#include "render/lower/background.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "base/arithmetic.h"
#include "render/lower/path.h"

namespace vesk::render {
namespace {

using SizeKind = ReaderBackgroundSize::Kind;

constexpr double kMaxTiles = 4096;

Path outline(const Rect& rect, const FillRadii& radii) {
  return radii.corners ? rounded_rect(rect, *radii.corners) : rounded_rect(rect, radii.uniform);
}

Size explicit_tile_size(const Rect& box, Size image, const ReaderBackgroundSize& size) {
  if (!size.width && !size.height) return image;
  // A missing length follows the image's proportions: a width of 50 for a 200 by 100 image gives a
  // height of 50 * 100 / 200 = 25.
  const double width = size.width ? size.width->resolve(box.width) : 0;
  const double height = size.height ? size.height->resolve(box.height) : 0;
  return {size.width ? width : height * image.width / image.height,
          size.height ? height : width * image.height / image.width};
}

// CSS Backgrounds 3 §2.9.
Size tile_size(const Rect& box, Size image, const ReaderBackgroundSize& size) {
  if (size.kind == SizeKind::Auto) return image;
  if (size.kind == SizeKind::Explicit) return explicit_tile_size(box, image, size);
  // For a 300 by 100 box and a 100 by 100 image the factors are 3 and 1: Cover takes 3 and
  // overflows the height, the other kind takes 1 and fits inside.
  const double across = box.width / image.width;
  const double down = box.height / image.height;
  const double factor = size.kind == SizeKind::Cover ? std::fmax(across, down) : std::fmin(across, down);
  return {image.width * factor, image.height * factor};
}

Rect place_tile(const Rect& box, Size image, const ReaderBackgroundPaint& background) {
  const Size tile = tile_size(box, image, background.size);
  const auto usual = DisplayLength::percent(background.size.kind == SizeKind::Auto ? 0 : 50);
  const auto [x, y] = background.position.value_or(ReaderBackgroundPosition{usual, usual});
  // A percentage is taken of the room left over, which is negative for a tile larger than the box:
  // 50% of 100 - 300 puts the tile 100 px above it, centred.
  return {box.x + x.resolve(box.width - tile.width), box.y + y.resolve(box.height - tile.height), tile.width,
          tile.height};
}

TilePlan plan_tiles(const Rect& box, Rect tile) {
  // Moves by whole tiles, to start at the box's edge or less than one tile before it. With the box
  // at 0, a tile 20 wide at 30 goes to -10, and a box 100 wide then takes ceil(110 / 20) = 6
  // columns.
  tile.x -= tile.width * std::ceil((tile.x - box.x) / tile.width);
  tile.y -= tile.height * std::ceil((tile.y - box.y) / tile.height);
  double columns = std::fmax(std::ceil((box.right() - tile.x) / tile.width), 0);
  double rows = std::fmax(std::ceil((box.bottom() - tile.y) / tile.height), 0);
  if (columns * rows > kMaxTiles) {
    // The root shares the cut between both directions: 200 by 100 tiles have a factor of about
    // 0.45 and become 90 by 45.
    const double factor = std::sqrt(kMaxTiles / (columns * rows));
    columns = std::fmax(std::floor(columns * factor), 1);
    rows = std::fmax(std::floor(rows * factor), 1);
  }
  // A strip one tile thick can be thinned only along its length.
  const auto capped = [](double count) { return saturating_cast<std::uint32_t>(std::fmin(count, kMaxTiles)); };
  return {tile, capped(columns), capped(rows)};
}

}  // namespace

void background_fill(Primitives& out, const Rect& rect, const FillRadii& radii, const ReaderColor& color,
                     const Rect& cover) {
  const Rect snapped = snap_to_pixels(rect);
  if (snapped.width <= 0 || snapped.height <= 0) return;
  const FillMode mode = color.alpha >= 1 ? FillMode{FillMode::Kind::Opaque, cover} : FillMode{};
  if (radii.corners || radii.uniform.is_round()) {
    out.emplace_back(primitive::FillPath{outline(snapped, radii), color, FillRule::NonZero, mode});
  } else {
    out.emplace_back(primitive::FillRect{snapped, color, mode});
  }
}

void lower_background(Primitives& out, const Rect& box, const FillRadii& radii, const ReaderBackgroundPaint& background,
                      ImageSizeLookup image_size) {
  if (background.color) background_fill(out, box, radii, *background.color, box);
  if (!background.image) return;
  const std::optional<PixelSize> pixels = image_size(*background.image);
  if (!pixels || pixels->width == 0 || pixels->height == 0) return;

  const Size intrinsic{static_cast<double>(pixels->width), static_cast<double>(pixels->height)};
  primitive::Image image{*background.image, place_tile(box, intrinsic, background)};
  if (background.repeat == BackgroundRepeat::Repeat && image.destination.width > 0 && image.destination.height > 0) {
    image.tiles = plan_tiles(box, image.destination);
    image.destination = image.tiles->first;
  }
  // The clip must end with this image, or it would also cut what is painted later.
  out.emplace_back(primitive::Save{});
  out.emplace_back(primitive::Clip{outline(box, radii)});
  out.emplace_back(std::move(image));
  out.emplace_back(primitive::Restore{});
}

}  // namespace vesk::render
