/*
 * Lower-cases UTF-8 text character by character with ICU's data. Only the choice between the two
 * small sigmas needs the neighbours, so to_lowercase makes it while it still has the whole text,
 * and append_lowercase does the rest without context.
 */
#include "base/case_mapping.h"

#include <unicode/uchar.h>

#include "base/ascii.h"
#include "base/utf8.h"

namespace vesk {
namespace {

constexpr char32_t kCapitalIWithDot = 0x130;
constexpr char32_t kCapitalSigma = 0x3A3;
constexpr char32_t kFinalSigma = 0x3C2;

bool has(char32_t c, UProperty property) { return u_hasBinaryProperty(static_cast<UChar32>(c), property); }

// Walks backwards over characters that casing ignores, such as an apostrophe; the first other
// character decides. Nothing but ignorable characters means no letter.
bool ends_in_cased_letter(std::string_view text) {
  while (!text.empty()) {
    const Utf8Char last = char_before(text, text.size());
    if (!has(last.value, UCHAR_CASE_IGNORABLE)) return has(last.value, UCHAR_CASED);
    text = text.substr(0, last.offset);
  }
  return false;
}

bool starts_with_cased_letter(std::string_view text) {
  for (const Utf8Char c : Chars(text)) {
    if (!has(c.value, UCHAR_CASE_IGNORABLE)) return has(c.value, UCHAR_CASED);
  }
  return false;
}

// Unicode §3.13, the Final_Sigma condition.
bool ends_word(std::string_view text, Utf8Char sigma) {
  // "ΑΣ" ends in a final sigma; in "ΑΣΑ" a letter follows, and a lone "Σ" has none before it, so
  // both keep the ordinary one.
  return ends_in_cased_letter(text.substr(0, sigma.offset)) && !starts_with_cased_letter(text.substr(sigma.end()));
}

}  // namespace

std::string to_lowercase(std::string_view text) {
  std::string lowered;
  lowered.reserve(text.size());
  for (const Utf8Char c : Chars(text)) {
    // A final sigma is lower-case already, so append_lowercase passes it through unchanged.
    append_lowercase(lowered, c.value == kCapitalSigma && ends_word(text, c) ? kFinalSigma : c.value);
  }
  return lowered;
}

void append_lowercase(std::string& text, char32_t c) {
  if (c < 0x80) {
    text.push_back(to_ascii_lower(static_cast<char>(c)));
  } else if (c == kCapitalIWithDot) {
    // u_tolower returns a single character, so this mapping to two is written out.
    text += "i\u0307";
  } else {
    append_utf8(text, static_cast<char32_t>(u_tolower(static_cast<UChar32>(c))));
  }
}

}  // namespace vesk
