/*
 * Builds the text byte by byte and escapes what would otherwise end or change the token.
 */
#include "css/syntax/serialize.h"

#include <cstddef>

#include <fmt/core.h>

#include "base/ascii.h"

namespace vesk::css {
namespace {

constexpr bool is_control(unsigned char c) { return c < 0x20 || c == 0x7F; }

// The space ends the escape; without it, the a in \31 a would be read as another hex digit.
std::string hex_escape(unsigned char c) { return fmt::format("\\{:x} ", c); }

}  // namespace

std::string serialize_identifier(std::string_view name) {
  if (name == "-") return "\\-";
  // A digit may not come first, nor second after a hyphen: -1 becomes -\31 and a space.
  const std::size_t first = name.starts_with('-') ? 1 : 0;
  std::string written;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (is_control(c) || (i == first && is_ascii_digit(c))) {
      written += hex_escape(c);
      continue;
    }
    // Bytes from 0x80 up pass unchanged, which keeps UTF-8 sequences whole.
    if (c < 0x80 && c != '-' && c != '_' && !is_ascii_alphanumeric(c)) written += '\\';
    written += name[i];
  }
  return written;
}

std::string serialize_string(std::string_view text) {
  std::string written = "\"";
  for (const char c : text) {
    if (is_control(static_cast<unsigned char>(c))) {
      written += hex_escape(static_cast<unsigned char>(c));
      continue;
    }
    if (c == '"' || c == '\\') written += '\\';
    written += c;
  }
  return written + '"';
}

}  // namespace vesk::css
