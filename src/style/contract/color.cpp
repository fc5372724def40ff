#include "style/contract/color.h"

#include <algorithm>
#include <cmath>

#include "base/result.h"

namespace vesk::style {
namespace {

float quantize(float component) { return std::round(std::clamp(component, 0.0F, 1.0F) * 255.0F) / 255.0F; }

}  // namespace

std::expected<AbsoluteColor, NumericError> AbsoluteColor::make(AbsoluteColorSpace space,
                                                               std::array<float, 3> components, float alpha,
                                                               ColorNoneFlags none) {
  AbsoluteColor color;
  color.space_ = space;
  color.none_ = none;
  VESK_ASSIGN(color.alpha_, UnitInterval::make(none.alpha ? 0 : alpha));
  VESK_ASSIGN(color.components_[0], FiniteF32::make(none.component_0 ? 0 : components[0]));
  VESK_ASSIGN(color.components_[1], FiniteF32::make(none.component_1 ? 0 : components[1]));
  VESK_ASSIGN(color.components_[2], FiniteF32::make(none.component_2 ? 0 : components[2]));
  return color;
}

std::expected<AbsoluteColor, PaintValueError> paint_color(const AbsoluteColor& color) {
  if (color.space() != AbsoluteColorSpace::Srgb) return std::unexpected(PaintValueError::NonSrgbColor);
  const auto [red, green, blue] = color.components();
  return AbsoluteColor::srgb(quantize(red), quantize(green), quantize(blue), color.alpha());
}

}  // namespace vesk::style
