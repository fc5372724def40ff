// ASCII classes and case folding, as file formats mean them: never affected by the locale, never applied past U+007F.
#pragma once

#include <algorithm>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

constexpr bool is_ascii_digit(std::integral auto c) { return c >= '0' && c <= '9'; }
constexpr bool is_ascii_upper(std::integral auto c) { return c >= 'A' && c <= 'Z'; }
constexpr bool is_ascii_lower(std::integral auto c) { return c >= 'a' && c <= 'z'; }
constexpr bool is_ascii_alpha(std::integral auto c) { return is_ascii_upper(c) || is_ascii_lower(c); }
constexpr bool is_ascii_alphanumeric(std::integral auto c) { return is_ascii_alpha(c) || is_ascii_digit(c); }

// Space, tab, line feed, form feed and carriage return: the white space of HTML and CSS.
constexpr bool is_ascii_whitespace(std::integral auto c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

constexpr std::optional<unsigned> hex_digit_value(std::integral auto c) {
  if (is_ascii_digit(c)) return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  return std::nullopt;
}

constexpr bool is_ascii_hex_digit(std::integral auto c) { return hex_digit_value(c).has_value(); }

constexpr char to_ascii_lower(char c) { return is_ascii_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char to_ascii_upper(char c) { return is_ascii_lower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return to_ascii_lower(x) == to_ascii_lower(y); });
}

constexpr bool starts_with_ignoring_ascii_case(std::string_view text, std::string_view prefix) {
  return equals_ignoring_ascii_case(text.substr(0, prefix.size()), prefix);
}

constexpr bool ends_with_ignoring_ascii_case(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && equals_ignoring_ascii_case(text.substr(text.size() - suffix.size()), suffix);
}

bool is_ascii(std::string_view text);
std::string to_ascii_lower(std::string_view text);
std::string_view trim_ascii_whitespace(std::string_view text);

// The non-empty pieces between runs of ASCII white space.
std::vector<std::string_view> split_ascii_whitespace(std::string_view text);

// Every piece between separators, the empty ones too.
std::vector<std::string_view> split(std::string_view text, char separator);

}  // namespace vesk
