#include "source/text_encoding.h"

#include <array>
#include <memory>

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include "base/ascii.h"
#include "base/utf16.h"
#include "base/utf8.h"

namespace vesk::source {
namespace {

constexpr std::size_t npos = std::string_view::npos;
// As far as a `meta` element is looked for: it belongs in the head, and a head seldom starts further in.
constexpr std::size_t kDeclarationWindow = 4096;

std::string_view skip_whitespace(std::string_view text) {
  while (!text.empty() && is_ascii_whitespace(text.front())) text.remove_prefix(1);
  return text;
}

// The value after `name`, "=" and perhaps a quote in `text`, up to that quote or, without one, to a space, ";" or the
// end of the tag.
std::optional<std::string_view> value_after(std::string_view text, std::string_view name) {
  const std::string lowered = to_ascii_lower(text);
  for (std::size_t at = lowered.find(name); at != npos; at = lowered.find(name, at + 1)) {
    std::string_view rest = skip_whitespace(text.substr(at + name.size()));
    if (!rest.starts_with('=')) continue;
    rest = skip_whitespace(rest.substr(1));
    const bool quoted = rest.starts_with('"') || rest.starts_with('\'');
    const std::size_t end = quoted ? rest.find(rest.front(), 1) : rest.find_first_of(" \t\n\r\f;\"'>/");
    const std::string_view value = quoted ? rest.substr(1, end == npos ? npos : end - 1) : rest.substr(0, end);
    if (!value.empty()) return trim_ascii_whitespace(value);
  }
  return std::nullopt;
}

std::optional<std::string_view> meta_encoding(std::string_view head) {
  for (std::size_t at = 0; (at = head.find('<', at)) != npos; ++at) {
    if (!starts_with_ignoring_ascii_case(head.substr(at + 1), "meta")) continue;
    const std::size_t end = head.find('>', at);
    if (const auto value = value_after(head.substr(at, end == npos ? npos : end - at), "charset")) return value;
  }
  return std::nullopt;
}

// HTML reads the labels of Latin-1 and ASCII as windows-1252, of which they are subsets but for 128 to 159, which
// books that name them mean as windows-1252 has them; likewise for Latin-5.
std::string converter_name(std::string_view label) {
  const std::string lowered = to_ascii_lower(label);
  for (const std::string_view latin1 : {"iso-8859-1", "iso8859-1", "iso_8859-1", "latin1", "l1", "cp819", "ibm819",
                                        "iso-ir-100", "us-ascii", "ascii", "ansi_x3.4-1968", "cp1252", "x-cp1252"}) {
    if (lowered == latin1) return "windows-1252";
  }
  for (const std::string_view latin5 : {"iso-8859-9", "iso8859-9", "iso_8859-9", "latin5", "l5"}) {
    if (lowered == latin5) return "windows-1254";
  }
  return lowered;
}

void replace_with_replacement_character(const void* /*context*/, UConverterToUnicodeArgs* arguments,
                                        const char* /*bytes*/, int32_t /*length*/, UConverterCallbackReason reason,
                                        UErrorCode* status) {
  if (reason > UCNV_IRREGULAR) return;  // a reset, a close or a clone
  *status = U_ZERO_ERROR;
  const UChar replacement = kReplacementCharacter;
  ucnv_cbToUWriteUChars(arguments, &replacement, 1, 0, status);
}

std::expected<std::string, UnknownEncoding> convert(std::string_view bytes, const std::string& name,
                                                    std::string_view label) {
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<UConverter, void (*)(UConverter*)> converter(ucnv_open(name.c_str(), &status), ucnv_close);
  if (U_FAILURE(status)) return std::unexpected(UnknownEncoding{std::string(label)});
  ucnv_setToUCallBack(converter.get(), replace_with_replacement_character, nullptr, nullptr, nullptr, &status);
  if (U_FAILURE(status)) return std::unexpected(UnknownEncoding{std::string(label)});

  std::u16string units;
  units.reserve(bytes.size());
  std::array<UChar, 16 * 1024> buffer;
  const char* source = bytes.data();
  do {
    status = U_ZERO_ERROR;
    UChar* target = buffer.data();
    ucnv_toUnicode(converter.get(), &target, buffer.data() + buffer.size(), &source, bytes.data() + bytes.size(),
                   nullptr, true, &status);
    units.append(buffer.data(), target);
  } while (status == U_BUFFER_OVERFLOW_ERROR);
  if (U_FAILURE(status)) return std::unexpected(UnknownEncoding{std::string(label)});
  return to_utf8(units);
}

// UTF-16 that starts with a byte-order mark, or with "<?" as XML's declaration does.
std::optional<std::string_view> utf16_byte_order(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with(std::string_view("<\0?\0", 4))) return "UTF-16LE";
  if (bytes.starts_with("\xFE\xFF") || bytes.starts_with(std::string_view("\0<\0?", 4))) return "UTF-16BE";
  return std::nullopt;
}

// The encoding that text in neither UTF-8 nor UTF-16 declares, when it is not UTF-8. A declaration of UTF-16 in text
// that is not is a mistake, which HTML reads as UTF-8; so is one after a UTF-8 byte-order mark.
std::optional<std::string_view> legacy_encoding(std::string_view bytes) {
  const auto label = bytes.starts_with(kByteOrderMark) ? std::nullopt : declared_encoding(bytes);
  if (!label || starts_with_ignoring_ascii_case(*label, "utf-16") || converter_name(*label) == "utf-8" ||
      converter_name(*label) == "utf8") {
    return std::nullopt;
  }
  return label;
}

}  // namespace

std::optional<std::string_view> declared_encoding(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  if (text.starts_with("<?xml")) {
    const std::size_t end = text.find("?>");
    if (auto encoding = value_after(text.substr(0, end), "encoding")) return encoding;
  }
  return meta_encoding(text.substr(0, kDeclarationWindow));
}

std::expected<std::optional<std::string>, UnknownEncoding> decode_markup(std::string_view bytes) {
  if (const auto byte_order = utf16_byte_order(bytes)) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) bytes.remove_prefix(2);
    return convert(bytes, std::string(*byte_order), *byte_order);
  }
  if (is_valid_utf8(bytes)) return std::nullopt;

  const auto label = legacy_encoding(bytes);
  if (!label) return to_utf8_lossy(bytes);
  return convert(bytes, converter_name(*label), *label);
}

std::optional<std::string> markup_encoding(std::string_view bytes) {
  if (const auto byte_order = utf16_byte_order(bytes)) return std::string(*byte_order);
  if (is_valid_utf8(bytes)) return std::nullopt;
  const auto label = legacy_encoding(bytes);
  return label ? std::optional<std::string>(*label) : std::nullopt;
}

std::expected<std::string, UnknownEncoding> decode_text(std::string_view bytes, std::string_view label) {
  const std::string name = converter_name(label);
  if (name == "utf-8" || name == "utf8") return to_utf8_lossy(bytes);
  return convert(bytes, name, label);
}

}  // namespace vesk::source
