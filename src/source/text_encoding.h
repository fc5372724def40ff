// Chapters that are not written in UTF-8: UTF-16 with or without a byte-order mark, and the encodings that a chapter
// declares in its XML declaration or a `meta` element, each read by the name that the web gives it.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace vesk::source {

// The label of an encoding that cannot be decoded.
struct UnknownEncoding {
  std::string label;
};

// The text as UTF-8; nothing when it is valid UTF-8 as it stands, which is then read as UTF-8 whatever it declares,
// unless it declares ISO-2022-JP, which is written in ASCII's bytes. A byte that its encoding does not allow becomes
// U+FFFD. Text that declares nothing, or UTF-8 or UTF-16 without being UTF-16, is UTF-8.
[[nodiscard]] std::expected<std::optional<std::string>, UnknownEncoding> decode_markup(std::string_view bytes);

// The label of the encoding that `decode_markup` reads the text in, when that is not UTF-8.
[[nodiscard]] std::optional<std::string> markup_encoding(std::string_view bytes);

// The bytes read in the encoding that `label` names, as UTF-8, with U+FFFD for each byte that it does not allow.
[[nodiscard]] std::expected<std::string, UnknownEncoding> decode_text(std::string_view bytes, std::string_view label);

}  // namespace vesk::source
