// The fonts that tests set text in, from Debian's font packages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/bytes.h"

namespace vesk::testing {

enum class TestFont : std::uint8_t {
  Tinos,  // Latin, Greek, Cyrillic and Hebrew; kerned
  TinosBold,
  TinosItalic,
  Arimo,
  IpaexMincho,  // Japanese, with `halt`
  NotoNaskhArabic,
  NotoSerif,     // with Latin ligatures
  NotoSerifCjk,  // a collection of five faces with `halt`, of which the Japanese one is the first
  // Faces as books hold them, with only the letters, the space, the comma and the full stop (support/fonts/make).
  TinosItalicWoff,
  TinosItalicWoff2,
  NotoSerifCjkOtf,  // CFF outlines
  Cousine,          // monospaced
  NotoSerifDevanagari,
};

std::string font_path(TestFont font);
// The family name that the file's first face declares.
std::string_view font_family(TestFont font);
// Read once and shared. Throws when the file is missing.
SharedBytes font_bytes(TestFont font);

}  // namespace vesk::testing
