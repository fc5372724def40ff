// The projections are strict: one value that a record cannot express costs the element the whole record. A checker
// converts values and remembers a refusal, so that a record can be written as one expression and judged afterwards.
#pragma once

#include <optional>
#include <utility>

#include "css/cascade/computed_style.h"
#include "style/contract/color.h"
#include "style/contract/length.h"

namespace vesk::style::projection {

class Checker {
 public:
  void require(bool holds) { accepted_ &= holds; }

  // The value in an optional or an expected. Where there is none, a placeholder and a refusal.
  template <class Maybe>
  typename Maybe::value_type value(Maybe maybe) {
    require(maybe.has_value());
    return maybe ? *std::move(maybe) : typename Maybe::value_type();
  }

  template <class Record>
  std::optional<Record> accept(Record record) const {
    return accepted_ ? std::optional(std::move(record)) : std::nullopt;
  }

  CssPx px(float length) { return value(CssPx::make(length)); }
  NonNegativeCssPx non_negative_px(float length) { return value(NonNegativeCssPx::make(length)); }

  // Refuses a calc() that mixes lengths and percentages.
  LengthPercentage length(const css::LengthPercentage& computed);
  LengthPercentageOrAuto length_or_auto(const css::LengthPercentageOrAuto& computed);
  PhysicalSides<LengthPercentageOrAuto> margin(const css::ComputedStyle& style);
  PhysicalSides<LengthPercentage> padding(const css::ComputedStyle& style);

  AbsoluteColor absolute_color(const css::AbsoluteColor& computed);
  ComputedColor computed_color(const css::Color& computed);

 private:
  bool accepted_ = true;
};

}  // namespace vesk::style::projection
