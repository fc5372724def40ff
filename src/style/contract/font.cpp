/*
 * Keeps a family list from being empty: `make` refuses an empty vector, and the default
 * constructor copies a serif list that is built once. It also names the generic families and puts
 * language tags in lower case.
 */
#include "style/contract/font.h"

#include <array>
#include <utility>

#include "base/ascii.h"

namespace vesk::style {
namespace {

const FontFamilies& serif() {
  // This must go through `make`, since the default constructor itself calls `serif()`. One entry
  // rules out the only error, so the result can be dereferenced unchecked.
  static const FontFamilies families = *FontFamilies::make({GenericFontFamily::Serif});
  return families;
}

std::vector<char> lower_case_letters(std::string_view text) {
  std::vector<char> letters(text.begin(), text.end());
  for (char& letter : letters) letter = to_ascii_lower(letter);
  return letters;
}

}  // namespace

std::string_view css_keyword(GenericFontFamily family) {
  static constexpr std::array kKeywords = {"serif", "sans-serif", "monospace", "cursive", "fantasy", "system-ui"};
  // Keywords are found by position, in the order of the enumerators; `at` throws for a value past
  // the last.
  return kKeywords.at(std::to_underlying(family));
}

FontFamilies::FontFamilies() : FontFamilies(serif()) {}

std::expected<FontFamilies, FontFamilyError> FontFamilies::make(std::vector<FontFamily> families) {
  if (families.empty()) return std::unexpected(FontFamilyError::Empty);
  return FontFamilies(std::move(families));
}

// "en-US" is stored as "en-us".
LanguageTag::LanguageTag(std::string_view tag) : SharedList(lower_case_letters(tag)) {}

}  // namespace vesk::style
