// Numbers as text, the same in every locale. Parsers take the whole text or nothing, and skip no white space.
#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vesk {

// An optional sign ("-" only for a signed type) and digits; none when the value does not fit.
template <std::integral T>
std::optional<T> parse_integer(std::string_view text, int base = 10) {
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return error == std::errc{} && end == text.data() + text.size() ? std::optional(value) : std::nullopt;
}

// HTML's rules for parsing integers, which markup attributes follow: white space, an optional sign and decimal digits,
// and whatever comes after them ignored. None without a digit; a value beyond 32 bits is held to the nearest that fits.
std::optional<std::int32_t> parse_html_integer(std::string_view text);

// An optional sign, then a decimal number with an optional exponent, or "inf", "infinity" or "nan" in any case.
// Correctly rounded; a number too large for the type is infinite.
std::optional<double> parse_double(std::string_view text);
std::optional<float> parse_float(std::string_view text);

// The fewest digits that read back as the same value, without an exponent: "1.5", "2", "-0", "inf", "NaN".
std::string shortest_decimal(double value);
std::string shortest_decimal(float value);

}  // namespace vesk
