// Computed lengths. Every number in a computed value is finite, and lengths are in CSS px.
#pragma once

#include <cstdint>
#include <optional>

namespace vesk::css {

struct LengthPercentage {
  enum class Kind : std::uint8_t {
    Length,
    Percentage,  // a fraction: 0.5 is 50%
    Sum,         // a calculation that adds a length (`value`) to a fraction (`fraction`) of the basis
    Calc,        // any other calculation that mixes lengths and percentages, as min(); it carries no value
  };

  Kind kind = Kind::Length;
  float value = 0;
  float fraction = 0;  // of a `Sum` alone

  static constexpr LengthPercentage length(float px) { return {Kind::Length, px}; }
  static constexpr LengthPercentage percentage(float fraction) { return {Kind::Percentage, fraction}; }
  static constexpr LengthPercentage sum(float px, float fraction) { return {Kind::Sum, px, fraction}; }
  static constexpr LengthPercentage calc() { return {Kind::Calc, 0}; }

  bool operator==(const LengthPercentage&) const = default;
};

// Absent for `auto`.
using LengthPercentageOrAuto = std::optional<LengthPercentage>;

}  // namespace vesk::css
