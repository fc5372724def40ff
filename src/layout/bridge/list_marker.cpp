/*
 * Gives list items their markers in two steps: a numbering object kept for one list hands out
 * ordinals, and a function without state turns an ordinal and a style into text. The numbering
 * remembers the ordinal due next, so items must be asked for once each, in document order.
 */
#include "layout/bridge/list_marker.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

#include "base/ascii.h"
#include "base/number.h"

namespace vesk::layout {
namespace {

// From 1 to 3999.
std::string roman_ordinal(std::uint32_t ordinal) {
  // Falls in value, with pairs such as CM ahead of D, so that 1994 takes M, CM, XC, IV.
  static constexpr std::pair<std::uint32_t, std::string_view> kNumerals[] = {
      {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
      {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"},
  };
  std::string text;
  for (const auto& [value, numeral] : kNumerals) {
    for (; ordinal >= value; ordinal -= value) text += numeral;
  }
  return text;
}

// A to Z, then AA (CSS Counter Styles 3 §3.1.4).
std::string alphabetic_ordinal(std::uint32_t ordinal) {
  std::string text;
  // No letter stands for zero, hence the 1 taken off: 28 gives B, then 27 / 26 = 1 puts A in
  // front, for AB.
  for (; ordinal > 0; ordinal = (ordinal - 1) / 26) {
    text.insert(text.begin(), static_cast<char>('A' + (ordinal - 1) % 26));
  }
  return text;
}

std::optional<std::int64_t> integer_attribute(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  return parse_html_integer(*text);
}

std::optional<std::string_view> attribute(const publication::SharedAttributes& attributes, std::string_view name) {
  return attributes ? attributes->find(name) : std::nullopt;
}

}  // namespace

ListNumbering::ListNumbering(const publication::SharedAttributes& list, std::uint32_t item_count) {
  const bool reversed = attribute(list, "reversed").has_value();
  step_ = reversed ? -1 : 1;
  // Without an integer in `start`, three items count 1, 2, 3, or 3, 2, 1 when reversed.
  next_ = integer_attribute(attribute(list, "start")).value_or(reversed ? item_count : 1);
}

std::int64_t ListNumbering::next(const publication::SharedAttributes& item) {
  const std::int64_t ordinal = integer_attribute(attribute(item, "value")).value_or(next_);
  // A `value` renumbers the items after it too: 7 here makes the next one 8, or 6 when reversed.
  next_ = ordinal + step_;
  return ordinal;
}

std::optional<std::string> list_marker_text(style::ListStyleType type, std::int64_t ordinal) {
  using enum style::ListStyleType;
  const bool counts_from_one = type == LowerRoman || type == UpperRoman || type == LowerAlpha || type == UpperAlpha;
  const bool is_roman = type == LowerRoman || type == UpperRoman;
  // Roman numerals have no way to write what they cannot reach, and the number is written in digits instead.
  if ((counts_from_one && ordinal < 1) || (is_roman && ordinal > 3999)) type = Decimal;
  // Used for Roman numerals and letters alone, whose ordinal is at least 1 by now. Digits come
  // from `ordinal` itself, which may be negative.
  const auto positive = static_cast<std::uint32_t>(std::clamp<std::int64_t>(ordinal, 0, UINT32_MAX));
  switch (type) {
    case None: break;
    case Disc: return "•";
    case Circle: return "◦";
    case Square: return "▪";
    case Decimal: return std::to_string(ordinal) + '.';
    case LowerRoman: return to_ascii_lower(roman_ordinal(positive)) + '.';
    case UpperRoman: return roman_ordinal(positive) + '.';
    case LowerAlpha: return to_ascii_lower(alphabetic_ordinal(positive)) + '.';
    case UpperAlpha: return alphabetic_ordinal(positive) + '.';
  }
  return std::nullopt;
}

}  // namespace vesk::layout
