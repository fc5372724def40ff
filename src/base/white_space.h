// Unicode's White_Space property, which is what trimming plain text means. The ASCII set is in ascii.h.
#pragma once

#include <string_view>
#include <vector>

namespace vesk {

constexpr bool is_white_space(char32_t c) {
  if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
  return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
         c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view trim_start(std::string_view text);
std::string_view trim_end(std::string_view text);
inline std::string_view trim(std::string_view text) { return trim_end(trim_start(text)); }
inline bool is_blank(std::string_view text) { return trim_start(text).empty(); }

// The non-empty pieces between runs of white space.
std::vector<std::string_view> split_white_space(std::string_view text);

}  // namespace vesk
