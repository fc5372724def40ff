#include "layout/bridge/list_marker.h"

#include <string_view>
#include <utility>

#include "base/ascii.h"

namespace vesk::layout {
namespace {

// Past 3999 the Ms simply go on.
std::string roman_ordinal(std::uint32_t ordinal) {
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
  for (; ordinal > 0; ordinal = (ordinal - 1) / 26) {
    text.insert(text.begin(), static_cast<char>('A' + (ordinal - 1) % 26));
  }
  return text;
}

}  // namespace

std::optional<std::string> list_marker_text(style::ListStyleType type, std::uint32_t ordinal) {
  switch (type) {
    using enum style::ListStyleType;
    case None: break;
    case Disc: return "•";
    case Circle: return "◦";
    case Square: return "▪";
    case Decimal: return std::to_string(ordinal) + '.';
    case LowerRoman: return to_ascii_lower(roman_ordinal(ordinal)) + '.';
    case UpperRoman: return roman_ordinal(ordinal) + '.';
    case LowerAlpha: return to_ascii_lower(alphabetic_ordinal(ordinal)) + '.';
    case UpperAlpha: return alphabetic_ordinal(ordinal) + '.';
  }
  return std::nullopt;
}

}  // namespace vesk::layout
