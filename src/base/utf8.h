// UTF-8. Text is validated where it enters; everything else here expects valid text, and stays inside the string even
// when it is given something else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace vesk {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct Utf8Error {
  std::size_t valid_up_to = 0;
  std::optional<std::size_t> length;  // Of the invalid sequence; none when the text merely ends too early.

  std::string message() const;
};

// Refuses overlong forms, surrogates and values above U+10FFFF.
std::expected<void, Utf8Error> validate_utf8(std::string_view bytes);
inline bool is_valid_utf8(std::string_view bytes) { return validate_utf8(bytes).has_value(); }

// Replaces each maximal invalid sequence by U+FFFD.
std::string to_utf8_lossy(std::string_view bytes);

constexpr bool is_scalar_value(char32_t c) { return c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF); }
constexpr std::size_t utf8_length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }
constexpr bool is_utf8_continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

constexpr bool is_char_boundary(std::string_view text, std::size_t offset) {
  return offset == text.size() || (offset < text.size() && !is_utf8_continuation(text[offset]));
}

// One character of a text, and the bytes that it takes there.
struct Utf8Char {
  char32_t value = 0;
  std::size_t offset = 0;
  std::size_t length = 0;

  constexpr std::size_t end() const { return offset + length; }
};

// The character that starts at `offset`, which lies before the end of the text.
constexpr Utf8Char char_at(std::string_view text, std::size_t offset) {
  const auto lead = static_cast<unsigned char>(text[offset]);
  if (lead < 0x80) return {lead, offset, 1};
  const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (lead < 0xC0 || length > text.size() - offset) return {kReplacementCharacter, offset, 1};
  char32_t value = lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) value = value << 6 | (static_cast<unsigned char>(text[offset + i]) & 0x3Fu);
  return {value, offset, length};
}

// The character that ends at `offset`, which is above 0.
constexpr Utf8Char char_before(std::string_view text, std::size_t offset) {
  std::size_t start = offset - 1;
  while (start > 0 && is_utf8_continuation(text[start])) --start;
  return char_at(text, start);
}

constexpr std::optional<char32_t> first_char(std::string_view text) {
  return text.empty() ? std::nullopt : std::optional(char_at(text, 0).value);
}

constexpr std::optional<char32_t> last_char(std::string_view text) {
  return text.empty() ? std::nullopt : std::optional(char_before(text, text.size()).value);
}

// The characters of a text: `for (const Utf8Char c : Chars(text))`.
class Chars {
 public:
  class Iterator {
   public:
    using value_type = Utf8Char;
    using difference_type = std::ptrdiff_t;

    constexpr Iterator() = default;
    constexpr explicit Iterator(std::string_view text) : text_(text) { ++*this; }

    constexpr Utf8Char operator*() const { return current_; }
    constexpr Iterator& operator++() {
      const std::size_t next = current_.end();
      current_ = next < text_.size() ? char_at(text_, next) : Utf8Char{0, next, 0};
      return *this;
    }
    constexpr void operator++(int) { ++*this; }
    constexpr bool operator==(std::default_sentinel_t) const { return current_.length == 0; }

   private:
    std::string_view text_;
    Utf8Char current_;
  };

  constexpr explicit Chars(std::string_view text) : text_(text) {}
  constexpr Iterator begin() const { return Iterator(text_); }
  constexpr std::default_sentinel_t end() const { return {}; }

 private:
  std::string_view text_;
};

std::size_t count_chars(std::string_view text);

// Appends U+FFFD for what is no scalar value.
void append_utf8(std::string& text, char32_t c);
std::string to_utf8(char32_t c);

}  // namespace vesk
