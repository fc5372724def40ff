#include "publication/resources/stylesheet_text.h"

#include "base/ascii.h"
#include "base/utf8.h"
#include "source/text_encoding.h"

namespace vesk::publication {
namespace {

// The rule counts only as its first bytes, exactly so written, and only within this many bytes.
constexpr std::string_view kCharsetRule = "@charset \"";
constexpr std::size_t kCharsetWindow = 1024;

std::optional<std::string_view> charset_label(std::string_view bytes) {
  if (!bytes.starts_with(kCharsetRule)) return std::nullopt;
  const std::string_view rest = bytes.substr(0, kCharsetWindow).substr(kCharsetRule.size());
  const std::size_t end = rest.find("\";");
  if (end == std::string_view::npos) return std::nullopt;
  return rest.substr(0, end);
}

// A sheet that names UTF-16 without its byte-order mark is written in ASCII's bytes, so it is taken for UTF-8.
std::optional<std::string> decoded_as(std::string_view bytes, std::string_view label) {
  if (starts_with_ignoring_ascii_case(label, "utf-16")) return to_utf8_lossy(bytes);
  auto text = source::decode_text(bytes, label);
  if (!text) return std::nullopt;
  return std::move(*text);
}

}  // namespace

DecodedStylesheet decode_stylesheet(std::string_view bytes, std::optional<std::string_view> fallback) {
  if (bytes.starts_with("\xFF\xFE")) return {source::decode_text(bytes.substr(2), "UTF-16LE").value_or("")};
  if (bytes.starts_with("\xFE\xFF")) return {source::decode_text(bytes.substr(2), "UTF-16BE").value_or("")};
  if (is_valid_utf8(bytes) || bytes.starts_with(kByteOrderMark)) return {to_utf8_lossy(bytes)};
  if (const auto label = charset_label(bytes)) {
    if (auto text = decoded_as(bytes, *label)) return {std::move(*text)};
  }
  if (fallback) {
    if (auto text = decoded_as(bytes, *fallback)) return {std::move(*text), true};
  }
  return {to_utf8_lossy(bytes), true};
}

}  // namespace vesk::publication
