// Computed colours (CSS Color 4), and the one conversion from them to what can be painted.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>

#include "style/contract/scalar.h"

namespace vesk::style {

enum class AbsoluteColorSpace : std::uint8_t {
  Srgb,
  Hsl,
  Hwb,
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
  XyzD65,
};

// Which components were written as the keyword `none`.
struct ColorNoneFlags {
  bool component_0 = false;
  bool component_1 = false;
  bool component_2 = false;
  bool alpha = false;

  bool operator==(const ColorNoneFlags&) const = default;
};

// Components are finite but may lie outside the gamut. One that is flagged `none` is zero.
class AbsoluteColor {
 public:
  constexpr AbsoluteColor() = default;  // Opaque black.

  static std::expected<AbsoluteColor, NumericError> make(AbsoluteColorSpace space, std::array<float, 3> components,
                                                         float alpha, ColorNoneFlags none = {});

  static constexpr AbsoluteColor srgb(float red, float green, float blue, float alpha = 1) {
    AbsoluteColor color;
    color.components_ = {FiniteF32::clamped(red), FiniteF32::clamped(green), FiniteF32::clamped(blue)};
    color.alpha_ = UnitInterval::clamped(alpha);
    return color;
  }
  static constexpr AbsoluteColor transparent() { return srgb(0, 0, 0, 0); }

  constexpr AbsoluteColorSpace space() const { return space_; }
  constexpr std::array<float, 3> components() const {
    return {components_[0].value(), components_[1].value(), components_[2].value()};
  }
  constexpr float alpha() const { return alpha_.value(); }
  constexpr ColorNoneFlags none() const { return none_; }

  bool operator==(const AbsoluteColor&) const = default;

 private:
  std::array<FiniteF32, 3> components_{};
  UnitInterval alpha_ = UnitInterval::clamped(1);
  ColorNoneFlags none_;
  AbsoluteColorSpace space_ = AbsoluteColorSpace::Srgb;
};

struct ComputedColor {
  std::optional<AbsoluteColor> absolute{};  // Absent for `currentcolor`.

  constexpr bool is_current_color() const { return !absolute; }
  constexpr AbsoluteColor resolve(const AbsoluteColor& current_color) const { return absolute.value_or(current_color); }

  bool operator==(const ComputedColor&) const = default;
};

// Why a background image cannot be painted.
enum class BackgroundPaintError : std::uint8_t { NonPublicationUrl, EmptyPublicationHref };

// The colour as it is painted: sRGB, each component rounded to a multiple of 1/255, alpha as it is, no `none` flags.
// Every space converts; a colour beyond what sRGB shows is brought inside it by giving up chroma, not hue.
AbsoluteColor paint_color(const AbsoluteColor& color);

}  // namespace vesk::style
