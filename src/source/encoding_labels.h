// The web's encodings and the labels by which a text may name them. A label names its encoding in any case and with
// white space around it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vesk::source {

enum class WebEncoding : std::uint8_t {
  Big5,
  EucJp,
  EucKr,
  Gb18030,
  Gbk,
  Ibm866,
  Iso2022Jp,
  Iso8859_10,
  Iso8859_13,
  Iso8859_14,
  Iso8859_15,
  Iso8859_16,
  Iso8859_2,
  Iso8859_3,
  Iso8859_4,
  Iso8859_5,
  Iso8859_6,
  Iso8859_7,
  Iso8859_8,
  Iso8859_8I,
  Koi8R,
  Koi8U,
  Macintosh,
  Replacement,  // of encodings that are not to be decoded at all
  ShiftJis,
  Utf16Be,
  Utf16Le,
  Utf8,
  Windows1250,
  Windows1251,
  Windows1252,
  Windows1253,
  Windows1254,
  Windows1255,
  Windows1256,
  Windows1257,
  Windows1258,
  Windows874,
  XMacCyrillic,
  XUserDefined,
};

[[nodiscard]] std::optional<WebEncoding> encoding_for_label(std::string_view label);

// The characters of iso-8859-16's bytes from 0xA0 up; the bytes below stand for the characters of their own number.
[[nodiscard]] std::span<const char16_t, 96> iso_8859_16_upper_half();

// What HKSCS means by the characters of private use that ICU's converter gives some of its pairs, in UTF-8.
[[nodiscard]] std::optional<std::string_view> hkscs_character_for(char16_t private_use);

}  // namespace vesk::source
