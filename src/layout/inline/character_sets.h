// The character classes of CJK typography. Breaking, spacing and justification each draw the line around "CJK" a
// little differently, so each has a set of its own.
#pragma once

#include <cstdint>

#include "text/unicode.h"

namespace vesk::layout {

constexpr bool in_block(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

// Ideographs, kana, Hangul syllables, their punctuation and the fullwidth forms: what line breaking calls CJK.
constexpr bool is_cjk(char32_t c) {
  return c >= 0x2E80 && (c <= 0x318F || in_block(c, 0x31C0, 0x9FFF) || in_block(c, 0xAC00, 0xD7AF) ||
                         in_block(c, 0xF900, 0xFAFF) || in_block(c, 0xFF00, 0xFFEF) || in_block(c, 0x20000, 0x3FFFF));
}

// Characters that justification may set apart from both their neighbours.
constexpr bool is_justified_as_cjk(char32_t c) {
  if (c < 0x2460) return false;
  return in_block(c, 0x3041, 0x30FF) || in_block(c, 0x4E00, 0x9FFF) || in_block(c, 0x3000, 0x303F) || c <= 0x24FF ||
         in_block(c, 0x25A0, 0x25FF) || in_block(c, 0x2605, 0x2606) || in_block(c, 0x2E80, 0x2EFF) ||
         in_block(c, 0x31C0, 0x31EF) || in_block(c, 0x3200, 0x4DBF) || in_block(c, 0xF900, 0xFAFF) ||
         in_block(c, 0xFE30, 0xFE4F) || (in_block(c, 0xFF00, 0xFF60) && c != 0xFF1B) || in_block(c, 0xFFE0, 0xFFE6) ||
         in_block(c, 0x20000, 0x2FA1F);
}

constexpr bool is_kana_or_ideograph(char32_t c) {
  return in_block(c, 0x3041, 0x30FF) || in_block(c, 0x3400, 0x9FFF) || in_block(c, 0xF900, 0xFAFF) ||
         in_block(c, 0x20000, 0x2FA1F);
}

// Zero-width spaces and joiners.
constexpr bool is_zero_width_control(char32_t c) { return in_block(c, 0x200B, 0x200D) || c == 0x2060 || c == 0xFEFF; }

// Combining marks and variation selectors, which nothing may part from the character before them.
inline bool is_attached_mark(char32_t c) {
  if (c < 0x300) return false;
  const text::CharProperties& properties = text::properties(c);
  return properties.is_mark || properties.is_variation_selector;
}

constexpr bool is_opening_quote(char32_t c) { return c == 0x2018 || c == 0x201C; }
constexpr bool is_closing_quote(char32_t c) { return c == 0x2019 || c == 0x201D; }
constexpr bool is_long_dash(char32_t c) { return c == 0x2014 || c == 0x2015; }

// 〈 《 「 『 【 〔 〖 〘 〚 （ ［ ｛ ｟
constexpr bool is_opening_cjk_bracket(char32_t c) {
  if (in_block(c, 0x3008, 0x3011) || in_block(c, 0x3014, 0x301B)) return c % 2 == 0;
  return c == 0xFF08 || c == 0xFF3B || c == 0xFF5B || c == 0xFF5F;
}

// 〉 》 」 』 】 〕 〗 〙 〛 ） ］ ｝ ｠
constexpr bool is_closing_cjk_bracket(char32_t c) {
  if (in_block(c, 0x3008, 0x3011) || in_block(c, 0x3014, 0x301B)) return c % 2 == 1;
  return c == 0xFF09 || c == 0xFF3D || c == 0xFF5D || c == 0xFF60;
}

// 、 。 ， ． ： ；
constexpr bool is_cjk_stop(char32_t c) {
  return c == 0x3001 || c == 0x3002 || c == 0xFF0C || c == 0xFF0E || c == 0xFF1A || c == 0xFF1B;
}

constexpr bool is_closing_cjk_punctuation(char32_t c) { return is_closing_cjk_bracket(c) || is_cjk_stop(c); }

// The closing marks that may give up their blank half to stay at the end of a line.
constexpr bool is_line_end_mark(char32_t c) { return is_closing_quote(c) || is_closing_cjk_bracket(c); }

// Small kana and the prolonged sound mark, class CJ of UAX #14.
constexpr bool is_small_kana(char32_t c) {
  if (in_block(c, 0x30A1, 0x30F6)) c -= 0x60;  // Katakana repeat the order of hiragana.
  if (in_block(c, 0x3041, 0x3049) || in_block(c, 0x3083, 0x3087)) return c % 2 == 1;
  return c == 0x3063 || c == 0x308E || c == 0x3095 || c == 0x3096 || c == 0x30FC || in_block(c, 0x31F0, 0x31FF) ||
         in_block(c, 0xFF67, 0xFF70);
}

// Where the blank of a fullwidth mark lies: before its ink, after it, or on both sides (JLReq §3.1).
enum class PunctuationClass : std::uint8_t { None, Opening, Closing, Middle };

constexpr PunctuationClass punctuation_class(char32_t c) {
  if (c < 0x2018) return PunctuationClass::None;
  if (is_opening_quote(c) || is_opening_cjk_bracket(c)) return PunctuationClass::Opening;
  if (is_closing_quote(c) || is_closing_cjk_punctuation(c)) return PunctuationClass::Closing;
  return c == 0x3000 || c == 0x30FB ? PunctuationClass::Middle : PunctuationClass::None;
}

// A mark narrower than this has no blank half to give up, as with the quotes of a proportional face.
inline constexpr float kLeastTrimmableEms = 0.75F;

}  // namespace vesk::layout
