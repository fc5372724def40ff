// A record holds every element's values, each as the closest value that the record can hold: a keyword it lacks
// becomes its nearest kin, a calc() it cannot keep becomes the property's initial value, a length too long for any
// page is held to `kLongestLength`. Only a number that cannot be held at all, such as a NaN, costs the element the
// whole record. A checker converts values and remembers such a refusal, so that a record can be written as one
// expression and judged afterwards.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "css/cascade/computed_style.h"
#include "style/contract/color.h"
#include "style/contract/length.h"

namespace vesk::style::projection {

// 2^25 px, beyond which no layout counts, as browsers bound their layout units. Sums of a few such lengths stay
// finite in any float, so a box of absurd padding and borders still lays out and shows its text.
inline constexpr float kLongestLength = 33'554'432;

// Whether the record can hold the sum of a length and a percentage that calc() leaves.
enum class Sums : std::uint8_t { Held, Refused };

class Checker {
 public:
  explicit Checker(Sums sums = Sums::Refused) : sums_(sums) {}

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

  // Held to `kLongestLength` either way.
  CssPx px(float length);
  NonNegativeCssPx non_negative_px(float length);

  // A plain length or percentage, or a calc() sum where the record holds sums; any other calc() that mixes lengths and
  // percentages is `fallback`, the property's initial value.
  LengthPercentage length(const css::LengthPercentage& computed, LengthPercentage fallback = {});
  // Absent for `auto`, which a calc() that mixes lengths and percentages falls back to as well.
  std::optional<LengthPercentage> length_or_nothing(const css::LengthPercentage& computed);
  LengthPercentageOrAuto length_or_auto(const css::LengthPercentageOrAuto& computed);
  PhysicalSides<LengthPercentageOrAuto> margin(const css::ComputedStyle& style);
  PhysicalSides<LengthPercentage> padding(const css::ComputedStyle& style);

  AbsoluteColor absolute_color(const css::AbsoluteColor& computed);
  ComputedColor computed_color(const css::Color& computed);

 private:
  bool accepted_ = true;
  Sums sums_;
};

}  // namespace vesk::style::projection
