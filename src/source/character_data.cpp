#include "source/character_data.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include <fmt/core.h>

#include "base/ascii.h"
#include "base/number.h"
#include "base/utf8.h"
#include "source/entities.h"
#include "source/splicer.h"
#include "source/tag_scanner.h"

namespace vesk::source {
namespace {

// A reference's ";" stands within this many characters of its "&".
constexpr std::size_t kReferenceWindow = 40;

// XML 1.0 §2.2.
constexpr bool is_xml_character(std::uint32_t c) {
  return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

constexpr auto kNeedsAttention = [] {
  std::array<bool, 256> table{};
  for (std::uint32_t byte = 0; byte < table.size(); ++byte) {
    table[byte] = byte == '<' || byte == '&' || !is_xml_character(byte);
  }
  return table;
}();

struct ReferenceDigits {
  std::optional<std::uint32_t> value;  // Nothing when it is too large for any character.
  bool canonical = true;               // Neither a capital X nor a sign, which XML does not accept.
};

// The digits of a numeric reference, after its "#": nothing when they are not such digits.
std::optional<ReferenceDigits> read_reference_digits(std::string_view digits) {
  const bool capital_x = digits.starts_with('X');
  const bool hexadecimal = capital_x || digits.starts_with('x');
  if (hexadecimal) digits.remove_prefix(1);
  const bool has_sign = digits.starts_with('+');
  if (has_sign) digits.remove_prefix(1);
  const auto is_digit = [&](char c) { return hexadecimal ? is_ascii_hex_digit(c) : is_ascii_digit(c); };
  if (digits.empty() || !std::ranges::all_of(digits, is_digit)) return std::nullopt;
  return ReferenceDigits{parse_integer<std::uint32_t>(digits, hexadecimal ? 16 : 10), !capital_x && !has_sign};
}

bool is_predefined_entity(std::string_view name) {
  return name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos";
}

class Sanitizer {
 public:
  explicit Sanitizer(std::string_view text) : text_(text), output_(text) {}

  std::optional<std::string> run() && {
    for (std::size_t at = 0; at < text_.size(); ++at) {
      if (!kNeedsAttention[static_cast<unsigned char>(text_[at])]) continue;
      if (text_[at] == '<') {
        at = find_protected_section_end(text_, at).value_or(at + 1) - 1;
      } else if (text_[at] != '&') {
        output_.remove(at, at + 1);
      } else if (!accept_reference(at)) {
        output_.replace(at, at + 1, "&amp;");
      }
    }
    return std::move(output_).finish();
  }

 private:
  // An accepted reference holds nothing else that needs attention, so the walk can go on right after its "&".
  bool accept_reference(std::size_t start) {
    const std::string_view window = text_.substr(start + 1, kReferenceWindow);
    const std::size_t length = window.find(';');
    if (length == std::string_view::npos) return false;
    const std::string_view name = window.substr(0, length);
    const std::size_t end = start + length + 2;

    if (name.starts_with('#')) return accept_numeric_reference(start, end, name.substr(1));
    if (is_predefined_entity(name)) return true;
    const auto character = named_character(name);
    if (character) output_.replace(start, end, to_utf8(*character));
    return character.has_value();
  }

  bool accept_numeric_reference(std::size_t start, std::size_t end, std::string_view digits) {
    const auto reference = read_reference_digits(digits);
    if (!reference) return false;
    if (!reference->value || !is_xml_character(*reference->value)) {
      output_.remove(start, end);
    } else if (!reference->canonical) {
      output_.replace(start, end, fmt::format("&#{};", *reference->value));
    }
    return true;
  }

  std::string_view text_;
  Splicer output_;
};

}  // namespace

std::optional<std::string> sanitize_character_data(std::string_view text) { return Sanitizer(text).run(); }

bool may_lose_characters(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (!is_xml_character(byte)) return true;
    if (byte != '&' || text.substr(at + 1, 1) != "#") continue;
    const std::string_view window = text.substr(at + 2, kReferenceWindow);
    const auto reference = read_reference_digits(window.substr(0, window.find(';')));
    if (reference && (!reference->value || !is_xml_character(*reference->value))) return true;
  }
  return false;
}

}  // namespace vesk::source
