/*
 * Checks, repairs, counts and writes UTF-8. Validation alternates between skipping runs of ASCII
 * and checking one longer sequence against the limits its lead byte sets. The lossy conversion is
 * built on the errors that validation reports, and writes its replacements through append_utf8.
 */
#include "base/utf8.h"

#include <cstring>

#include <fmt/core.h>

namespace vesk {
namespace {

// Unicode §3.9, table 3-7: the lead byte fixes the length of a sequence and the range of its second byte.
struct Sequence {
  std::size_t length = 0;
  unsigned second_min = 0x80;
  unsigned second_max = 0xBF;
};

Sequence sequence_led_by(unsigned lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {2};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};
  // 0xED lies in this range too, so its narrower case, which keeps surrogates out, has to come
  // first.
  if (lead >= 0xE1 && lead <= 0xEF) return {3};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  if (lead >= 0xF1 && lead <= 0xF3) return {4};
  return {};
}

// `at` must not exceed the size, or the subtraction wraps around.
std::size_t skip_ascii(std::string_view bytes, std::size_t at) {
  for (std::uint64_t word; bytes.size() - at >= sizeof word; at += sizeof word) {
    std::memcpy(&word, bytes.data() + at, sizeof word);
    // The mask tests the top bit of eight bytes at once. The loop below then finds which of them
    // is not ASCII.
    if (word & 0x8080808080808080) break;
  }
  while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) < 0x80) ++at;
  return at;
}

}  // namespace

std::string Utf8Error::message() const {
  if (!length) return fmt::format("incomplete utf-8 byte sequence from index {}", valid_up_to);
  return fmt::format("invalid utf-8 sequence of {} bytes from index {}", *length, valid_up_to);
}

std::expected<void, Utf8Error> validate_utf8(std::string_view bytes) {
  for (std::size_t at = skip_ascii(bytes, 0); at < bytes.size(); at = skip_ascii(bytes, at)) {
    const Sequence sequence = sequence_led_by(static_cast<unsigned char>(bytes[at]));
    if (sequence.length == 0) return std::unexpected(Utf8Error{at, 1});
    for (std::size_t i = 1; i < sequence.length; ++i) {
      // Reached when every byte so far fits, so more input could still complete the sequence.
      if (at + i == bytes.size()) return std::unexpected(Utf8Error{at, std::nullopt});
      const unsigned byte = static_cast<unsigned char>(bytes[at + i]);
      const bool fits =
          i == 1 ? byte >= sequence.second_min && byte <= sequence.second_max : is_utf8_continuation(bytes[at + i]);
      // The byte that does not fit is left out of the length, as it may start a character itself:
      // F0 9F 41 reports two bytes, and the 41 survives.
      if (!fits) return std::unexpected(Utf8Error{at, i});
    }
    at += sequence.length;
  }
  return {};
}

std::string to_utf8_lossy(std::string_view bytes) {
  std::string text;
  for (auto checked = validate_utf8(bytes); !checked; checked = validate_utf8(bytes)) {
    const auto [valid_up_to, length] = checked.error();
    text += bytes.substr(0, valid_up_to);
    append_utf8(text, kReplacementCharacter);
    // An incomplete sequence runs to the end of the text, so one replacement stands for all that
    // is left.
    bytes.remove_prefix(length ? valid_up_to + *length : bytes.size());
  }
  return text += bytes;
}

std::size_t count_chars(std::string_view text) {
  std::size_t count = 0;
  for (const char byte : text) count += !is_utf8_continuation(byte);
  return count;
}

void append_utf8(std::string& text, char32_t c) {
  if (c < 0x80) return text.push_back(static_cast<char>(c));
  // Replaced before the length is computed, so that the bytes written below match the new value.
  if (!is_scalar_value(c)) c = kReplacementCharacter;
  const std::size_t length = utf8_length(c);
  // The cast keeps the low byte of the shifted mask, which has as many leading ones as the
  // sequence has bytes. U+20AC has three: E0 | 2 gives E2, then 82 and AC follow.
  text.push_back(static_cast<char>(0xFF00u >> length | c >> 6 * (length - 1)));
  for (std::size_t left = length - 1; left > 0; --left) {
    text.push_back(static_cast<char>(0x80 | (c >> 6 * (left - 1) & 0x3F)));
  }
}

std::string to_utf8(char32_t c) {
  std::string text;
  append_utf8(text, c);
  return text;
}

}  // namespace vesk
