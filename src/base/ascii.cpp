/*
 * Whole-text ASCII helpers built on the header's tests for one character. Trimming and splitting
 * return views into the caller's text, which must outlive them; lower-casing works on a copy.
 */
#include "base/ascii.h"

namespace vesk {

bool is_ascii(std::string_view text) {
  unsigned char bits = 0;
  // A byte of 0x80 or more leaves its top bit set in the union, so one comparison at the end is
  // enough. Empty text counts as ASCII.
  for (const char c : text) bits |= static_cast<unsigned char>(c);
  return bits < 0x80;
}

std::string to_ascii_lower(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = to_ascii_lower(c);
  return lowered;
}

std::string_view trim_ascii_whitespace(std::string_view text) {
  while (!text.empty() && is_ascii_whitespace(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_ascii_whitespace(text.back())) text.remove_suffix(1);
  return text;
}

std::vector<std::string_view> split_ascii_whitespace(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  // Goes one step past the last character, so that the end of the text closes a piece as white
  // space does.
  for (std::size_t at = 0; at <= text.size(); ++at) {
    if (at < text.size() && !is_ascii_whitespace(text[at])) continue;
    if (at > start) pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  return pieces;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (std::size_t end; (end = text.find(separator)) != std::string_view::npos; text.remove_prefix(end + 1)) {
    pieces.push_back(text.substr(0, end));
  }
  // The rest after the last separator is a piece too: "a,,b" gives "a", "" and "b", and empty text
  // gives one empty piece.
  pieces.push_back(text);
  return pieces;
}

}  // namespace vesk
