// Computed colours (CSS Color Level 4).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vesk::css {

class ValueParser;

// Named and hexadecimal colours, rgb(), hsl() and hwb() all compute to sRGB.
enum class ColorSpace : std::uint8_t {
  Srgb,
  Lab,
  Lch,
  Oklab,
  Oklch,
  SrgbLinear,
  DisplayP3,
  DisplayP3Linear,
  A98Rgb,
  ProphotoRgb,
  Rec2020,
  XyzD50,
  XyzD65
};

struct AbsoluteColor {
  ColorSpace space = ColorSpace::Srgb;
  std::array<float, 3> components{};  // red, green and blue run from 0 to 1
  float alpha = 1;
  std::array<bool, 4> is_none{};  // the components, then alpha; one that is `none` is stored as 0

  bool operator==(const AbsoluteColor&) const = default;
};

struct Color {
  std::optional<AbsoluteColor> absolute;  // absent for `currentcolor`

  bool operator==(const Color&) const = default;
};

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  bool operator==(const Rgb&) const = default;
};

std::optional<Color> parse_color(ValueParser& parser);
// The value of `color` itself, where `currentcolor` stands for the inherited colour.
std::optional<AbsoluteColor> parse_text_color(ValueParser& parser);

// HTML's "rules for parsing a legacy colour value". Only the empty text and "transparent" are refused.
std::optional<Rgb> parse_legacy_color(std::string_view text);

}  // namespace vesk::css
