// What every reader and writer of URIs needs (RFC 3986).
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "base/ascii.h"

namespace vesk {

// What stands before the ":" of a text that starts with a scheme (§3.1).
constexpr std::optional<std::string_view> uri_scheme(std::string_view text) {
  const auto end = std::ranges::find_if_not(
      text, [](char c) { return is_ascii_alphanumeric(c) || c == '+' || c == '-' || c == '.'; });
  if (end == text.end() || *end != ':' || !is_ascii_alpha(text.front())) return std::nullopt;
  return std::string_view(text.begin(), end);
}

// Appends `text`, with "%" and two upper-case digits for each byte that `needs_escape` picks (§2.1).
template <typename Predicate>
void append_percent_encoded_if(std::string& out, std::string_view text, Predicate needs_escape) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (needs_escape(c)) {
      out += {'%', kDigits[byte >> 4], kDigits[byte & 0xF]};
    } else {
      out += c;
    }
  }
}

}  // namespace vesk
