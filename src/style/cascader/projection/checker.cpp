#include "style/cascader/projection/checker.h"

#include "style/cascader/projection/keywords.h"

namespace vesk::style::projection {

LengthPercentage Checker::length(const css::LengthPercentage& computed) {
  using Kind = css::LengthPercentage::Kind;
  require(computed.kind != Kind::Calc);
  return computed.kind == Kind::Percentage ? LengthPercentage(value(Percentage::make(computed.value)))
                                           : LengthPercentage(px(computed.value));
}

LengthPercentageOrAuto Checker::length_or_auto(const css::LengthPercentageOrAuto& computed) {
  return computed ? LengthPercentageOrAuto{length(*computed)} : LengthPercentageOrAuto{};
}

PhysicalSides<LengthPercentageOrAuto> Checker::margin(const css::ComputedStyle& style) {
  return {length_or_auto(style.margin_top), length_or_auto(style.margin_right), length_or_auto(style.margin_bottom),
          length_or_auto(style.margin_left)};
}

PhysicalSides<LengthPercentage> Checker::padding(const css::ComputedStyle& style) {
  return {length(style.padding_top), length(style.padding_right), length(style.padding_bottom),
          length(style.padding_left)};
}

AbsoluteColor Checker::absolute_color(const css::AbsoluteColor& computed) {
  const auto& none = computed.is_none;
  return value(AbsoluteColor::make(keyword(computed.space), computed.components, computed.alpha,
                                   {none[0], none[1], none[2], none[3]}));
}

ComputedColor Checker::computed_color(const css::Color& computed) {
  return computed.absolute ? ComputedColor{absolute_color(*computed.absolute)} : ComputedColor{};
}

}  // namespace vesk::style::projection
