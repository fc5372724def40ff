#pragma once

namespace vesk::layout {

// The blocks whose characters are set on a full em: ideographs, kana, their punctuation and the fullwidth forms.
constexpr bool is_wide_character(char32_t c) {
  return c >= 0x2E80 && (c <= 0x9FFF || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
                         (c >= 0x20000 && c <= 0x3FFFF));
}

}  // namespace vesk::layout
