// Computed lengths. Every number in a computed value is finite, and lengths are in CSS px.
#pragma once

#include <cstdint>
#include <optional>

namespace vesk::css {

struct LengthPercentage {
  enum class Kind : std::uint8_t {
    Length,
    Percentage,  // a fraction: 0.5 is 50%
    Calc,        // a calculation that mixes lengths and percentages; it carries no value
  };

  Kind kind = Kind::Length;
  float value = 0;

  static constexpr LengthPercentage length(float px) { return {Kind::Length, px}; }
  static constexpr LengthPercentage percentage(float fraction) { return {Kind::Percentage, fraction}; }
  static constexpr LengthPercentage calc() { return {Kind::Calc, 0}; }

  bool operator==(const LengthPercentage&) const = default;
};

// Absent for `auto`.
using LengthPercentageOrAuto = std::optional<LengthPercentage>;

}  // namespace vesk::css
