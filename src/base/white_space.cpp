/*
 * Trims and splits text by whole characters, returning views into the caller's text, which must
 * outlive them.
 */
#include "base/white_space.h"

#include "base/utf8.h"

namespace vesk {

std::string_view trim_start(std::string_view text) {
  for (const Utf8Char c : Chars(text)) {
    if (!is_white_space(c.value)) return text.substr(c.offset);
  }
  // Blank text yields an empty view at its end, still inside the original.
  return text.substr(text.size());
}

std::string_view trim_end(std::string_view text) {
  while (!text.empty()) {
    const Utf8Char last = char_before(text, text.size());
    if (!is_white_space(last.value)) break;
    text = text.substr(0, last.offset);
  }
  return text;
}

std::vector<std::string_view> split_white_space(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (const Utf8Char c : Chars(text)) {
    if (!is_white_space(c.value)) continue;
    // Nothing lies between adjacent white space or before leading white space, so no empty piece
    // is added.
    if (c.offset > start) pieces.push_back(text.substr(start, c.offset - start));
    start = c.end();
  }
  if (start < text.size()) pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace vesk
