// The colour of everything that is painted.
#pragma once

#include <expected>
#include <string>

#include "style/contract/color.h"

namespace vesk::render {

// What cannot be painted fails with a text that says so.
template <typename T>
using PaintResult = std::expected<T, std::string>;

// Painting makes only sRGB colours whose channels are multiples of 1/255. The wire form has room for others, which is
// what `none` and `space` are for.
struct ReaderColor {
  float red = 0;
  float green = 0;
  float blue = 0;
  float alpha = 1;
  style::ColorNoneFlags none{};
  style::AbsoluteColorSpace space = style::AbsoluteColorSpace::Srgb;

  // An opaque colour from channels of 0 to 255.
  static constexpr ReaderColor rgb(int r, int g, int b) {
    return {static_cast<float>(r) / 255, static_cast<float>(g) / 255, static_cast<float>(b) / 255};
  }

  bool operator==(const ReaderColor&) const = default;
};

inline constexpr ReaderColor kBlack = ReaderColor::rgb(0, 0, 0);
inline constexpr ReaderColor kWhite = ReaderColor::rgb(255, 255, 255);

// A style's colour as it is painted, in sRGB whatever space it was written in.
ReaderColor css_color(const style::AbsoluteColor& color);

}  // namespace vesk::render
