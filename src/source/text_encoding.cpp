#include "source/text_encoding.h"

#include <array>
#include <memory>

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include "base/utf16.h"
#include "base/utf8.h"
#include "source/encoding_declaration.h"
#include "source/encoding_labels.h"

namespace vesk::source {
namespace {

constexpr char kEscape = '\x1B';

// The name by which ICU's converters know the decoder that the web uses for an encoding; nothing for those that we
// decode ourselves or not at all.
const char* converter_name(WebEncoding encoding) {
  switch (encoding) {
    case WebEncoding::Big5: return "Big5-HKSCS";
    case WebEncoding::EucJp: return "EUC-JP";
    case WebEncoding::EucKr: return "windows-949";
    case WebEncoding::Gb18030:
    case WebEncoding::Gbk: return "GB18030";
    case WebEncoding::Ibm866: return "ibm-866";
    case WebEncoding::Iso2022Jp: return "ISO_2022,locale=ja,version=3";  // with JIS X 0201's katakana
    case WebEncoding::Iso8859_10: return "ISO-8859-10";
    case WebEncoding::Iso8859_13: return "ISO-8859-13";
    case WebEncoding::Iso8859_14: return "ISO-8859-14";
    case WebEncoding::Iso8859_15: return "ISO-8859-15";
    case WebEncoding::Iso8859_2: return "ISO-8859-2";
    case WebEncoding::Iso8859_3: return "ISO-8859-3";
    case WebEncoding::Iso8859_4: return "ISO-8859-4";
    case WebEncoding::Iso8859_5: return "ISO-8859-5";
    case WebEncoding::Iso8859_6: return "ISO-8859-6";
    case WebEncoding::Iso8859_7: return "ISO-8859-7";
    case WebEncoding::Iso8859_8:
    case WebEncoding::Iso8859_8I: return "ISO-8859-8";  // the same characters, in logical order
    case WebEncoding::Koi8R: return "KOI8-R";
    case WebEncoding::Koi8U: return "KOI8-U";
    case WebEncoding::Macintosh: return "macintosh";
    case WebEncoding::ShiftJis: return "windows-31j";
    case WebEncoding::Utf16Be: return "UTF-16BE";
    case WebEncoding::Utf16Le: return "UTF-16LE";
    case WebEncoding::Windows1250: return "windows-1250";
    case WebEncoding::Windows1251: return "windows-1251";
    case WebEncoding::Windows1252: return "windows-1252";
    case WebEncoding::Windows1253: return "windows-1253";
    case WebEncoding::Windows1254: return "windows-1254";
    case WebEncoding::Windows1255: return "windows-1255";
    case WebEncoding::Windows1256: return "windows-1256";
    case WebEncoding::Windows1257: return "windows-1257";
    case WebEncoding::Windows1258: return "windows-1258";
    case WebEncoding::Windows874: return "windows-874";
    case WebEncoding::XMacCyrillic: return "x-mac-cyrillic";
    case WebEncoding::Iso8859_16:
    case WebEncoding::Replacement:
    case WebEncoding::Utf8:
    case WebEncoding::XUserDefined: return nullptr;
  }
  return nullptr;
}

// GB18030's decoder reads the single byte 0x80 as the euro sign, which GBK had there.
void replace_with_replacement_character(const void* context, UConverterToUnicodeArgs* arguments, const char* bytes,
                                        int32_t length, UConverterCallbackReason reason, UErrorCode* status) {
  if (reason > UCNV_IRREGULAR) return;  // a reset, a close or a clone
  *status = U_ZERO_ERROR;
  const bool euro = context != nullptr && length == 1 && bytes[0] == '\x80';
  const UChar replacement = euro ? u'\u20AC' : static_cast<UChar>(kReplacementCharacter);
  ucnv_cbToUWriteUChars(arguments, &replacement, 1, 0, status);
}

std::expected<std::u16string, UnknownEncoding> convert(std::string_view bytes, WebEncoding encoding,
                                                       std::string_view label) {
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<UConverter, void (*)(UConverter*)> converter(ucnv_open(converter_name(encoding), &status),
                                                                     ucnv_close);
  if (U_FAILURE(status)) return std::unexpected(UnknownEncoding{std::string(label)});
  const bool reads_euro = encoding == WebEncoding::Gb18030 || encoding == WebEncoding::Gbk;
  ucnv_setToUCallBack(converter.get(), replace_with_replacement_character, reads_euro ? &reads_euro : nullptr, nullptr,
                      nullptr, &status);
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
  return units;
}

// What the web reads where ICU's converters read otherwise: the pairs of HKSCS that ICU gives as characters of private
// use, which later editions of HKSCS gave characters of their own; and the short U that KOI8-U has, as KOI8-RU does,
// where ICU reads two box-drawing characters.
std::optional<std::string_view> web_reading(WebEncoding encoding, char16_t unit) {
  if (encoding == WebEncoding::Big5 && unit >= 0xE000 && unit <= 0xF8FF) return hkscs_character_for(unit);
  if (encoding == WebEncoding::Koi8U && unit == u'\u255D') return "\u045E";
  if (encoding == WebEncoding::Koi8U && unit == u'\u256C') return "\u040E";
  return std::nullopt;
}

std::string as_the_web_reads(std::u16string_view units, WebEncoding encoding) {
  if (encoding != WebEncoding::Big5 && encoding != WebEncoding::Koi8U) return to_utf8(units);
  std::string text;
  text.reserve(units.size() * 3);
  std::size_t from = 0;
  for (std::size_t at = 0; at < units.size(); ++at) {
    if (const auto meant = web_reading(encoding, units[at])) {
      text += to_utf8(units.substr(from, at - from));
      text += *meant;
      from = at + 1;
    }
  }
  text += to_utf8(units.substr(from));
  return text;
}

// The single-byte encodings that ICU lacks: iso-8859-16, and x-user-defined, which keeps the upper half of its bytes
// in a block of private use.
std::string decode_single_bytes(std::string_view bytes, WebEncoding encoding) {
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    if (value < 0x80) {
      text += byte;
    } else if (encoding == WebEncoding::XUserDefined) {
      text += to_utf8(static_cast<char32_t>(0xF780 + value - 0x80));
    } else {
      text += to_utf8(value < 0xA0 ? char32_t{value} : char32_t{iso_8859_16_upper_half()[value - 0xA0]});
    }
  }
  return text;
}

// UTF-16 that starts with a byte-order mark, or with "<?" as XML's declaration does.
std::optional<WebEncoding> utf16_byte_order(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with(std::string_view("<\0?\0", 4))) return WebEncoding::Utf16Le;
  if (bytes.starts_with("\xFE\xFF") || bytes.starts_with(std::string_view("\0<\0?", 4))) return WebEncoding::Utf16Be;
  return std::nullopt;
}

// What text in neither UTF-8 nor UTF-16 is read as. A declaration of UTF-16 in text that is not is a mistake, which
// HTML reads as UTF-8; so is one after a UTF-8 byte-order mark. A `meta` element's x-user-defined is windows-1252.
std::expected<WebEncoding, UnknownEncoding> legacy_encoding(std::optional<EncodingDeclaration> declaration) {
  if (!declaration) return WebEncoding::Utf8;
  const auto encoding = encoding_for_label(declaration->label);
  if (!encoding || *encoding == WebEncoding::Replacement) {
    return std::unexpected(UnknownEncoding{std::string(declaration->label)});
  }
  switch (*encoding) {
    case WebEncoding::Utf16Be:
    case WebEncoding::Utf16Le: return WebEncoding::Utf8;
    case WebEncoding::XUserDefined:
      return declaration->place == EncodingDeclaration::Place::Meta ? WebEncoding::Windows1252 : *encoding;
    default: return *encoding;
  }
}

std::expected<std::string, UnknownEncoding> decode(std::string_view bytes, WebEncoding encoding,
                                                   std::string_view label) {
  switch (encoding) {
    case WebEncoding::Utf8: return to_utf8_lossy(bytes);
    case WebEncoding::Iso8859_16:
    case WebEncoding::XUserDefined: return decode_single_bytes(bytes, encoding);
    default: break;
  }
  auto units = convert(bytes, encoding, label);
  if (!units) return std::unexpected(std::move(units.error()));
  return as_the_web_reads(*units, encoding);
}

// How text that is not read as UTF-8 as it stands is read: the encoding, and the label that named it.
struct MarkupReading {
  WebEncoding encoding;
  std::string_view label;
};

std::expected<std::optional<MarkupReading>, UnknownEncoding> markup_reading(std::string_view bytes) {
  if (const auto byte_order = utf16_byte_order(bytes)) {
    return MarkupReading{*byte_order, *byte_order == WebEncoding::Utf16Le ? "UTF-16LE" : "UTF-16BE"};
  }
  const bool with_byte_order_mark = bytes.starts_with(kByteOrderMark);
  if (is_valid_utf8(bytes)) {
    // ISO-2022-JP switches its character sets by escapes; without one it is ASCII, which UTF-8 reads alike.
    if (with_byte_order_mark || bytes.find(kEscape) == std::string_view::npos) return std::nullopt;
    const auto declaration = declared_encoding(bytes);
    if (!declaration || encoding_for_label(declaration->label) != WebEncoding::Iso2022Jp) return std::nullopt;
    return MarkupReading{WebEncoding::Iso2022Jp, declaration->label};
  }
  if (with_byte_order_mark) return MarkupReading{WebEncoding::Utf8, "UTF-8"};
  const auto declaration = declared_encoding(bytes);
  const auto encoding = legacy_encoding(declaration);
  if (!encoding) return std::unexpected(std::move(encoding.error()));
  return MarkupReading{*encoding, declaration ? declaration->label : "UTF-8"};
}

}  // namespace

std::expected<std::optional<std::string>, UnknownEncoding> decode_markup(std::string_view bytes) {
  const auto reading = markup_reading(bytes);
  if (!reading) return std::unexpected(reading.error());
  if (!*reading) return std::nullopt;
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) bytes.remove_prefix(2);
  return decode(bytes, (*reading)->encoding, (*reading)->label);
}

std::optional<std::string> markup_encoding(std::string_view bytes) {
  const auto reading = markup_reading(bytes);
  if (!reading || !*reading || (*reading)->encoding == WebEncoding::Utf8) return std::nullopt;
  // A `meta` element's x-user-defined is read as windows-1252, which its label does not name.
  if (encoding_for_label((*reading)->label) != (*reading)->encoding) return "windows-1252";
  return std::string((*reading)->label);
}

std::expected<std::string, UnknownEncoding> decode_text(std::string_view bytes, std::string_view label) {
  const auto encoding = encoding_for_label(label);
  if (!encoding || *encoding == WebEncoding::Replacement) return std::unexpected(UnknownEncoding{std::string(label)});
  return decode(bytes, *encoding, label);
}

}  // namespace vesk::source
