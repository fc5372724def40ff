#include "source/character_data.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <vector>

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

// What old pages meant by the references from 128 to 159, which name controls: windows-1252's characters there.
std::optional<char32_t> windows_1252_character(std::uint32_t reference) {
  static constexpr char16_t kCharacters[32] = {
      u'\u20AC', 0,         u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
      u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', 0,         u'\u017D', 0,
      0,         u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
      u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', 0,         u'\u017E', u'\u0178'};
  if (reference < 0x80 || reference > 0x9F || kCharacters[reference - 0x80] == 0) return std::nullopt;
  return kCharacters[reference - 0x80];
}

// Characters as they may stand anywhere in markup: ASCII as references, which cannot end a value or start a tag.
std::string as_markup(std::string_view characters) {
  if (std::ranges::none_of(characters, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return std::string(characters);
  }
  std::string written;
  for (const char c : characters) {
    if (static_cast<unsigned char>(c) < 0x80) {
      written += fmt::format("&#{};", static_cast<int>(c));
    } else {
      written += c;
    }
  }
  return written;
}

class Sanitizer {
 public:
  Sanitizer(std::string_view text, References references, std::span<const std::string_view> own_entities)
      : text_(text), output_(text), references_(references), own_entities_(own_entities) {}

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
    if (const std::size_t length = window.find(';'); length != std::string_view::npos) {
      const std::string_view name = window.substr(0, length);
      const std::size_t end = start + length + 2;
      if (name.starts_with('#')) {
        if (accept_numeric_reference(start, end, name.substr(1))) return true;
      } else if (is_predefined_entity(name) || std::ranges::find(own_entities_, name) != own_entities_.end()) {
        return true;
      } else if (const auto characters = named_characters(name)) {
        output_.replace(start, end, as_markup(*characters));
        return true;
      }
    }
    return window.starts_with('#') ? accept_digits_without_semicolon(start, window.substr(1))
                                   : accept_name_without_semicolon(start, window);
  }

  bool accept_numeric_reference(std::size_t start, std::size_t end, std::string_view digits) {
    const auto reference = read_reference_digits(digits);
    if (!reference) return false;
    const auto remapped =
        references_ == References::Html && reference->value ? windows_1252_character(*reference->value) : std::nullopt;
    if (remapped) {
      output_.replace(start, end, to_utf8(*remapped));
    } else if (!reference->value || !is_xml_character(*reference->value)) {
      output_.remove(start, end);
    } else if (!reference->canonical || text_[end - 1] != ';') {
      output_.replace(start, end, fmt::format("&#{};", *reference->value));
    }
    return true;
  }

  // HTML reads "&#169" and "&#x2014" as far as their digits go.
  bool accept_digits_without_semicolon(std::size_t start, std::string_view after_hash) {
    const bool hexadecimal = after_hash.starts_with('x') || after_hash.starts_with('X');
    const auto is_digit = [&](char c) { return hexadecimal ? is_ascii_hex_digit(c) : is_ascii_digit(c); };
    const std::size_t first = hexadecimal ? 1 : 0;
    std::size_t length = first;
    while (length < after_hash.size() && is_digit(after_hash[length])) ++length;
    if (length == first) return false;
    return accept_numeric_reference(start, start + 2 + length, after_hash.substr(0, length));
  }

  // HTML reads the oldest names without their ";": in text whatever follows ("&copy2020"), in a tag's values not where
  // a letter, a digit or "=" follows, as in a link's query.
  bool accept_name_without_semicolon(std::size_t start, std::string_view window) {
    const auto prefix = name_without_semicolon(window);
    if (!prefix) return false;
    const std::size_t end = start + 1 + prefix->name.size();
    const bool joined = end < text_.size() && (is_ascii_alphanumeric(text_[end]) || text_[end] == '=');
    if (joined && stands_in_tag(start)) return false;
    output_.replace(start, end, as_markup(prefix->characters));
    return true;
  }

  // Whether `at` lies inside a tag. The tags are found once, when this is first asked, which few texts ever need.
  bool stands_in_tag(std::size_t at) {
    if (!tags_) {
      tags_.emplace();
      TagScanner scanner(text_);
      while (const auto tag = scanner.next()) tags_->push_back({tag->start, tag->end});
    }
    const auto after = std::ranges::upper_bound(*tags_, at, {}, &TagSpan::start);
    return after != tags_->begin() && at < std::prev(after)->end;
  }

  struct TagSpan {
    std::size_t start, end;
  };

  std::string_view text_;
  Splicer output_;
  References references_;
  std::span<const std::string_view> own_entities_;
  std::optional<std::vector<TagSpan>> tags_;  // in the order of the text
};

}  // namespace

std::optional<std::string> sanitize_character_data(std::string_view text, References references,
                                                   std::span<const std::string_view> own_entities) {
  return Sanitizer(text, references, own_entities).run();
}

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
