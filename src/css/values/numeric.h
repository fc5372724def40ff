// Numbers, lengths, percentages and angles, with their units and calculations (CSS Values Level 4).
#pragma once

#include <cstdint>
#include <optional>

#include "css/values/length.h"
#include "css/values/value_parser.h"

namespace vesk::css {

// A literal outside its range is invalid, while a calculation is clamped into it.
enum class Range : std::uint8_t { Any, NonNegative };

struct Quantity {
  enum class Type : std::uint8_t { Number, Percentage, Length, LengthAndPercentage, Angle, Resolution };

  Type type = Type::Number;
  double value = 0;     // a fraction, px, degrees or dppx; the px part of `LengthAndPercentage`
  double fraction = 0;  // the percentage part of `LengthAndPercentage`, as a fraction
  bool is_sum = true;   // false for a `LengthAndPercentage` that is no sum of its parts, as min() is
};

// Any numeric literal or math function. With a `percent_basis`, percentages are lengths: fractions of that many px.
// Like the parsers below, it consumes nothing when it fails.
std::optional<Quantity> parse_quantity(ValueParser& parser, std::optional<float> percent_basis = std::nullopt);

// NaN becomes zero, and what is too large the largest float.
float to_finite_float(double value);

template <Range = Range::Any>
std::optional<float> parse_number(ValueParser& parser);
template <Range = Range::Any>
std::optional<float> parse_length(ValueParser& parser);
template <Range = Range::Any>
std::optional<LengthPercentage> parse_length_percentage(ValueParser& parser);

template <Range Allowed = Range::Any>
std::optional<LengthPercentageOrAuto> parse_length_percentage_or_auto(ValueParser& parser) {
  if (parser.take_keyword("auto")) return std::make_optional(LengthPercentageOrAuto());
  const LengthPercentageOrAuto value = parse_length_percentage<Allowed>(parser);
  return value ? std::make_optional(value) : std::nullopt;
}

std::optional<float> parse_percentage(ValueParser& parser);
// A number, or a percentage as the fraction that it stands for.
std::optional<float> parse_fraction(ValueParser& parser);
std::optional<float> parse_angle(ValueParser& parser);
// Transforms and gradients also take a bare 0 for an angle.
std::optional<float> parse_angle_or_zero(ValueParser& parser);
// A length that is not negative, where a percentage is one of the font size.
std::optional<float> parse_font_relative_length(ValueParser& parser);

}  // namespace vesk::css
