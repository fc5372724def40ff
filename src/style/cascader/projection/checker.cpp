/*
 * Turns computed lengths, percentages and colours into the record's own types. Numbers pass
 * through `held` or go straight to a `make`, and `value` unwraps the result or notes a refusal.
 * Plain calc() loss is no refusal: `length_or_nothing` returns nothing, and its callers choose
 * between a fallback length and `auto`.
 */
#include "style/cascader/projection/checker.h"

#include <algorithm>

#include "style/cascader/projection/keywords.h"

namespace vesk::style::projection {
namespace {

// A NaN passes through, to be refused where the record is made.
float held(float length) { return std::clamp(length, -kLongestLength, kLongestLength); }

}  // namespace

CssPx Checker::px(float length) { return value(CssPx::make(held(length))); }

NonNegativeCssPx Checker::non_negative_px(float length) { return value(NonNegativeCssPx::make(held(length))); }

LengthPercentage Checker::length(const css::LengthPercentage& computed, LengthPercentage fallback) {
  return length_or_nothing(computed).value_or(fallback);
}

std::optional<LengthPercentage> Checker::length_or_nothing(const css::LengthPercentage& computed) {
  using Kind = css::LengthPercentage::Kind;
  switch (computed.kind) {
    case Kind::Length: return LengthPercentage(px(computed.value));
    // A percentage is bounded by the same number as a length, so an infinite one becomes 33554432
    // and is not refused for its size.
    case Kind::Percentage: return LengthPercentage(value(Percentage::make(held(computed.value))));
    case Kind::Sum:
      if (sums_ == Sums::Refused) return std::nullopt;
      // Both halves are checked apart, so either one can refuse the record.
      return LengthPercentage(px(computed.value), value(Percentage::make(held(computed.fraction))));
    case Kind::Calc: return std::nullopt;
  }
  std::unreachable();
}

LengthPercentageOrAuto Checker::length_or_auto(const css::LengthPercentageOrAuto& computed) {
  return computed ? LengthPercentageOrAuto{length_or_nothing(*computed)} : LengthPercentageOrAuto{};
}

PhysicalSides<LengthPercentageOrAuto> Checker::margin(const css::ComputedStyle& style) {
  const auto side = [&](const css::LengthPercentageOrAuto& margin) {
    // Unlike `length_or_auto`, a calc() that cannot be kept becomes the default length here, since
    // an `auto` margin could absorb free space and move the box.
    return margin ? LengthPercentageOrAuto{length(*margin)} : LengthPercentageOrAuto{};
  };
  return {side(style.margin_top), side(style.margin_right), side(style.margin_bottom), side(style.margin_left)};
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
  // A colour without an absolute value, such as `currentcolor`, stays a default `ComputedColor`.
  return computed.absolute ? ComputedColor{absolute_color(*computed.absolute)} : ComputedColor{};
}

}  // namespace vesk::style::projection
