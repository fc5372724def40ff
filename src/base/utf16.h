// Hosts count text in UTF-16 code units while we store UTF-8. These functions measure and cut the one by the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/utf8.h"

namespace vesk {

constexpr std::size_t utf16_length(char32_t c) { return c < 0x10000 ? 1 : 2; }
std::size_t utf16_length(std::string_view text);

// The first byte of a character tells how many units it takes; its other bytes count for nothing.
constexpr std::uint32_t utf16_units_begun_by(char byte) {
  return (is_utf8_continuation(byte) ? 0U : 1U) + (static_cast<unsigned char>(byte) >= 0xF0 ? 1U : 0U);
}

// The byte offset that lies `units` into the text; none past its end or inside a surrogate pair.
std::optional<std::size_t> byte_offset_of_utf16(std::string_view text, std::size_t units);

// The characters that start in [start, end). Offsets past the end of the text stand for its end.
std::string_view slice_utf16(std::string_view text, std::size_t start, std::size_t end);

constexpr bool is_low_surrogate(char16_t unit) { return (unit & 0xFC00) == 0xDC00; }

void append_utf16(std::u16string& units, std::string_view text);
// A surrogate without its partner becomes U+FFFD.
std::string to_utf8(std::u16string_view units);

}  // namespace vesk
