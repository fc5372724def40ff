/*
 * Converts between positions counted in UTF-16 units and UTF-8 bytes, and between the two
 * encodings. Offset lookups and slices walk the text from its start through advance_to, so their
 * cost grows with the offset. Nothing is cached between calls.
 */
#include "base/utf16.h"

#include "base/utf8.h"

namespace vesk {
namespace {

struct Position {
  std::size_t bytes = 0;
  std::size_t units = 0;
};

// The first character boundary at or after `units`, or the end of the text.
Position advance_to(std::string_view text, Position from, std::size_t units) {
  while (from.units < units && from.bytes < text.size()) {
    const Utf8Char c = char_at(text, from.bytes);
    from = {c.end(), from.units + utf16_length(c.value)};
  }
  return from;
}

}  // namespace

std::size_t utf16_length(std::string_view text) {
  std::size_t units = 0;
  for (const char byte : text) units += utf16_units_begun_by(byte);
  return units;
}

std::optional<std::size_t> byte_offset_of_utf16(std::string_view text, std::size_t units) {
  const Position found = advance_to(text, {}, units);
  // The walk steps over whole characters, so it overshoots an offset inside a pair: one unit into
  // U+1F600 stops at two.
  return found.units == units ? std::optional(found.bytes) : std::nullopt;
}

std::string_view slice_utf16(std::string_view text, std::size_t start, std::size_t end) {
  const Position first = advance_to(text, {}, start);
  // Resumes from `first` instead of rescanning. An `end` before `start` moves nothing and yields
  // an empty slice.
  return text.substr(first.bytes, advance_to(text, first, end).bytes - first.bytes);
}

void append_utf16(std::u16string& units, std::string_view text) {
  for (const Utf8Char c : Chars(text)) {
    if (c.value < 0x10000) {
      units.push_back(static_cast<char16_t>(c.value));
    } else {
      units.push_back(static_cast<char16_t>(0xD800 + ((c.value - 0x10000) >> 10)));
      // Subtracting 0x10000 leaves the low ten bits as they are, so they are taken directly:
      // U+1F600 gives D83D DE00.
      units.push_back(static_cast<char16_t>(0xDC00 + (c.value & 0x3FF)));
    }
  }
}

std::string to_utf8(std::u16string_view units) {
  std::string text;
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    const bool starts_pair = (c & 0xFC00) == 0xD800 && i + 1 < units.size() && is_low_surrogate(units[i + 1]);
    if (starts_pair) c = 0x10000 + ((c & 0x3FF) << 10) + (units[++i] & 0x3FF);
    append_utf8(text, c);
  }
  return text;
}

}  // namespace vesk
