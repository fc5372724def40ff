/*
 * Works out the box of an inline image, and the padding and margins of atomic inline boxes.
 * image_display_size() resolves the CSS sides, fills in what is missing from the natural size and
 * ratio, applies the maximum width, then the maximum height, and last scales the result into the
 * room it has.
 */
#include "layout/inline/image_size.h"

#include <cmath>
#include <limits>
#include <utility>

#include "base/arithmetic.h"

namespace vesk::layout {
namespace {

// A calc() sum may come out below zero, which no size can.
std::optional<double> resolve(const std::optional<style::LengthPercentage>& length, std::optional<double> basis) {
  // Only a percentage part needs a basis; without one the side is treated as not given.
  if (!length || (!length->is_length() && !basis)) return std::nullopt;
  return std::fmax(length->resolve(basis.value_or(0)), 0);
}

std::optional<double> resolve(const style::MaximumHeight& limit, std::optional<double> basis) {
  if (limit.kind == style::MaximumHeight::Kind::Length) return limit.length.value();
  if (limit.kind == style::MaximumHeight::Kind::Percentage && basis) return *basis * limit.percentage.value();
  return std::nullopt;
}

double height_per_width(const ImageItem& image) {
  const Size natural = image.viewport.value_or(Size{image.intrinsic_width, image.intrinsic_height});
  return natural.width > 0 && natural.height > 0 ? natural.height / natural.width : 1;
}

Size preferred_size(const ImageItem& image, std::optional<double> width, std::optional<double> height) {
  const double ratio = height_per_width(image);
  // A 400 by 300 picture has the ratio 0.75: a width of 100 gives a height of 75, and a height of
  // 60 gives a width of 80.
  if (width) return {*width, height.value_or(floor_to_grid(ratio * *width))};
  if (height) return {*height / std::fmax(ratio, std::numeric_limits<double>::epsilon()), *height};
  return {image.intrinsic_width, image.intrinsic_height};
}

// CSS's default sizing of a picture whose natural size lacks a side or its ratio, with CSS's default object size,
// 300 by 150 px, for what neither gives: a ratio alone makes the picture as wide as the room it has.
Size preferred_partial_size(const ImageItem& image, std::optional<double> width, std::optional<double> height,
                            const ImageRoom& room) {
  constexpr double kDefaultWidth = 300;
  constexpr double kDefaultHeight = 150;
  const std::optional<double> ratio = image.has_ratio ? std::optional(height_per_width(image)) : std::nullopt;
  // With no side given, this picks one to start from and the code below derives the other: a ratio
  // of 0.5 alone and a fit width of 200 give 200 by 100.
  if (!width && !height) {
    if (image.has_natural_width) {
      width = image.intrinsic_width;
    } else if (image.has_natural_height) {
      height = image.intrinsic_height;
    } else if (ratio) {
      width = room.fit_width.value_or(kDefaultWidth);
    } else {
      return {kDefaultWidth, kDefaultHeight};
    }
  }
  if (width && height) return {*width, *height};
  if (width) {
    const double natural = image.has_natural_height ? image.intrinsic_height : kDefaultHeight;
    return {*width, ratio ? floor_to_grid(*ratio * *width) : natural};
  }
  const double natural = image.has_natural_width ? image.intrinsic_width : kDefaultWidth;
  return {ratio ? *height / std::fmax(*ratio, std::numeric_limits<double>::epsilon()) : natural, *height};
}

// Shortens one side to its limit, and gives the factor by which it did.
double clamp_side(double& side, std::optional<double> limit) {
  if (!limit || !(side > 0 && side > *limit)) return 1;
  // The exchange hands back the old side while storing the limit: 400 limited to 100 gives 0.25.
  return *limit / std::exchange(side, *limit);
}

// An empty optional compares less than 0, so missing room gives 1, as does a room of zero.
double fit_factor(double side, std::optional<double> room) { return room > 0 && side > *room ? *room / side : 1; }

}  // namespace

Size image_display_size(const ImageItem& image, const style::LayoutStyle& style, const ImageRoom& room) {
  const std::optional<double> width = resolve(style.width.as_value(), room.width_basis);
  const std::optional<double> height = resolve(style.height.as_value(), room.height_basis);
  const bool whole = image.has_natural_width && image.has_natural_height && image.has_ratio;
  Size size = whole ? preferred_size(image, width, height) : preferred_partial_size(image, width, height, room);

  const double narrowed = clamp_side(size.width, resolve(style.max_width, room.width_basis));
  // Only a height that CSS left open follows the width. It has to do so before its own limit is
  // tested: 400 by 300 with limits of 200 and 100 goes to 200 by 150, then to about 133.3 by 100.
  if (!height && image.has_ratio) size.height *= narrowed;
  const double lowered = clamp_side(size.height, resolve(style.max_height, room.height_basis));
  if (!width && image.has_ratio) size.width *= lowered;

  // The smaller factor serves both sides, which keeps the proportions: 200 by 100 in a room of 150
  // by 80 becomes 150 by 75.
  const double factor = std::fmin(fit_factor(size.width, room.fit_width), fit_factor(size.height, room.fit_height));
  return {floor_to_grid(size.width * factor), floor_to_grid(size.height * factor)};
}

Edges<double> atomic_padding(const style::LayoutStyle& style, std::optional<double> basis) {
  // What a percentage comes to is snapped down to the grid, as block padding is.
  const auto length = [&](const style::NonNegativeLengthPercentage& side) {
    const double resolved = std::fmax(side.value.resolve(basis.value_or(0)), 0);
    // 10% of 333 is 33.3 and becomes 33.296875, while a plain length is not snapped.
    return side.value.is_length() ? resolved : trunc_to_grid(resolved);
  };
  const auto& [top, right, bottom, left] = style.padding;
  return {length(top), length(right), length(bottom), length(left)};
}

Edges<double> atomic_margins(const style::LayoutStyle& style, std::optional<double> basis) {
  // Unlike padding, a margin may stay negative and is not snapped.
  const auto length = [&](const auto& side) { return side.value ? side.value->resolve(basis.value_or(0)) : 0; };
  const auto& [top, right, bottom, left] = style.margin;
  return {length(top), length(right), length(bottom), length(left)};
}

}  // namespace vesk::layout
