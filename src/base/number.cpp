/*
 * Reads and prints numbers on top of Abseil and fmt, whose results are adjusted at the edges.
 * Floating-point parsing filters the text before the library sees it and then sorts out range
 * errors; printing rewrites exponent notation as plain digits. The HTML integer parser is a
 * separate loop that clamps instead of failing.
 */
#include "base/number.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <absl/strings/charconv.h>
#include <fmt/core.h>

#include "base/ascii.h"

namespace vesk {
namespace {

template <std::floating_point T>
std::optional<T> parse_floating(std::string_view text) {
  // The library takes no leading plus, so it is dropped here. In "+-5" it stays, so that the text
  // is refused and not read as -5.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  // The library would also take hexadecimal digits and "nan(...)".
  if (text.empty() || text.find_first_of("xX(") != std::string_view::npos) return std::nullopt;
  T value = 0;
  const auto [end, error] = absl::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::invalid_argument || end != text.data() + text.size()) return std::nullopt;
  // The library reports overflow and underflow with the same error, and the size of the value
  // tells them apart: "1e400" becomes infinite, while "1e-400" keeps the tiny or zero value it was
  // given.
  const bool overflowed = error == std::errc::result_out_of_range && std::abs(value) > 1;
  return overflowed ? std::copysign(std::numeric_limits<T>::infinity(), value) : value;
}

template <std::floating_point T>
std::string print_shortest(T value) {
  if (std::isnan(value)) return "NaN";
  // Read from the sign bit, since a comparison with zero would lose the sign of -0.
  const std::string sign = std::signbit(value) ? "-" : "";
  std::string digits = fmt::format("{}", std::abs(value));
  const std::size_t exponent_at = digits.find('e');
  if (exponent_at == std::string::npos) return sign + digits;

  const int exponent = *parse_integer<int>(std::string_view(digits).substr(exponent_at + 1));
  digits.resize(exponent_at);
  std::erase(digits, '.');
  // 1.5e-07 has the digits "15" and the exponent -7, so six zeros follow the point: 0.00000015.
  if (exponent < 0) return sign + "0." + std::string(-exponent - 1, '0') + digits;
  // An exponent is only written from 1e16 on, where no value has digits after the point.
  digits.resize(exponent + 1, '0');
  return sign + digits;
}

}  // namespace

std::optional<std::int32_t> parse_html_integer(std::string_view text) {
  while (!text.empty() && is_ascii_whitespace(text.front())) text.remove_prefix(1);
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || !is_ascii_digit(text.front())) return std::nullopt;
  constexpr std::int64_t kBeyond = std::int64_t{1} << 31;
  std::int64_t value = 0;
  for (; !text.empty() && is_ascii_digit(text.front()); text.remove_prefix(1)) {
    // Clamping at each step keeps the product far inside 64 bits, however many digits follow.
    value = std::min(value * 10 + (text.front() - '0'), kBeyond);
  }
  // The negative range reaches one further: -2147483648 fits, while 2147483648 is held to
  // 2147483647.
  return static_cast<std::int32_t>(negative ? -value : std::min(value, kBeyond - 1));
}

std::optional<double> parse_double(std::string_view text) { return parse_floating<double>(text); }
std::optional<float> parse_float(std::string_view text) { return parse_floating<float>(text); }

std::string shortest_decimal(double value) { return print_shortest(value); }
std::string shortest_decimal(float value) { return print_shortest(value); }

}  // namespace vesk
