/*
 * Maps encoding labels to WebEncoding values and holds two tables of characters, one for the upper
 * bytes of iso-8859-16 and one that gives the meaning of private use characters. The label and
 * private use tables are sorted by key and searched by halves, while the iso-8859-16 table is read
 * by position. The compiler checks the order of the two sorted tables, so a row in the wrong place
 * stops the build instead of making lookups miss. All three are constants, so the functions share
 * no changing state, may be called in any order, and return views that stay valid for the whole
 * run.
 */
#include "source/encoding_labels.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

#include "base/ascii.h"

namespace vesk::source {
namespace {

// One row of the label table. Many labels may share an encoding, but a label belongs in one row
// only: the sort check lets equal neighbours pass, and the search would then return the first of
// them and never reach the second.
struct Label {
  // Written in lower case and without white space around it, since encoding_for_label brings the
  // label it is given into that form before it compares. A row spelt "UTF-8" could pass the sort
  // check in its place by byte order and yet never be found.
  std::string_view label;
  // Not always the encoding that the label itself suggests: "ascii", "latin1" and "iso-8859-1"
  // give Windows1252, "gb2312" gives Gbk, "iso-8859-9" gives Windows1254 and "tis-620" gives
  // Windows874. The web reads these labels so, and changing a row to match its name would decode
  // some pages differently from browsers.
  WebEncoding encoding;
};

// One pair for hkscs_character_for: the character that ICU's converter yields, and the text that
// Python's codec reads from the same two bytes.
struct PrivateUse {
  // The search key. One UTF-16 unit is enough, because the generator keeps only characters from
  // 0xE000 to 0xF8FF, which UTF-16 writes without surrogate pairs.
  char16_t character;
  // Text and not a single code unit, because the generator encodes everything that the codec reads
  // from the pair of bytes, which may be more than one character. The lengths differ, with three
  // bytes for 0xF303 and four for 0xF325, so a user of the value must go by its size.
  std::string_view meant;
};

// clang-format off
// Generated once, by Python 3 with the table of labels that Debian's python3-webencodings keeps, and the labels that
// the table has gained since; the pairs of private use from what ICU's "Big5-HKSCS" converter reads each pair of bytes
// as (one pair a line, in hexadecimal, then its UTF-16 units: icu_big5.txt), against Python's big5hkscs codec:
//
//   import codecs, re
//   import webencodings.labels
//   labels = dict(webencodings.labels.LABELS)
//   # What the table has gained since that package's copy was made.
//   labels.update({l: 'utf-8' for l in ('unicode11utf8', 'unicode20utf8', 'x-unicode20utf8')})
//   labels.update({'koi8-ru': 'koi8-u', 'ms932': 'shift_jis', 'unicodefffe': 'utf-16be'})
//   labels.update({l: 'utf-16le' for l in ('csunicode', 'iso-10646-ucs-2', 'ucs-2', 'unicode', 'unicodefeff')})
//   labels.update({l: 'replacement' for l in ('csiso2022kr', 'hz-gb-2312', 'iso-2022-cn', 'iso-2022-cn-ext', 'iso-2022-kr', 'replacement')})
//   def enumerator(name):
//       parts = re.split('[-_]', name)
//       out = parts[0].title()
//       for prev, part in zip(parts, parts[1:]):
//           out += ('_' if prev[-1].isdigit() and part[0].isdigit() else '') + part.title()
//       return out
//   names = sorted(set(labels.values()))
//   print('// ENUM:', ', '.join(enumerator(n) for n in names))
//   for label in sorted(labels):
//       print(f'    {{"{label}", WebEncoding::{enumerator(labels[label])}}},')
//   print('// 8859-16')
//   upper = bytes(range(0xA0, 0x100)).decode('iso8859_16')
//   for row in range(0, 96, 8):
//       print('    ' + ' '.join(f"u'\\u{ord(c):04X}'," for c in upper[row:row + 8]))
//   print('// big5')
//   for line in open('icu_big5.txt'):
//       p = line.split()
//       icu = [int(x, 16) for x in p[1:]]
//       if len(icu) != 1 or not 0xE000 <= icu[0] <= 0xF8FF: continue
//       try: right = bytes.fromhex(p[0]).decode('big5hkscs')
//       except UnicodeDecodeError: continue
//       if 0xE000 <= ord(right[0]) <= 0xF8FF: continue
//       esc = ''.join(f'\\x{b:02X}' for b in right.encode('utf-8'))
//       print(f'    {{0x{icu[0]:04X}, "{esc}"}},')
//
constexpr Label kLabels[] = {
    {"866", WebEncoding::Ibm866},
    {"ansi_x3.4-1968", WebEncoding::Windows1252},
    {"arabic", WebEncoding::Iso8859_6},
    {"ascii", WebEncoding::Windows1252},
    {"asmo-708", WebEncoding::Iso8859_6},
    {"big5", WebEncoding::Big5},
    {"big5-hkscs", WebEncoding::Big5},
    {"chinese", WebEncoding::Gbk},
    {"cn-big5", WebEncoding::Big5},
    {"cp1250", WebEncoding::Windows1250},
    {"cp1251", WebEncoding::Windows1251},
    {"cp1252", WebEncoding::Windows1252},
    {"cp1253", WebEncoding::Windows1253},
    {"cp1254", WebEncoding::Windows1254},
    {"cp1255", WebEncoding::Windows1255},
    {"cp1256", WebEncoding::Windows1256},
    {"cp1257", WebEncoding::Windows1257},
    {"cp1258", WebEncoding::Windows1258},
    {"cp819", WebEncoding::Windows1252},
    {"cp866", WebEncoding::Ibm866},
    {"csbig5", WebEncoding::Big5},
    {"cseuckr", WebEncoding::EucKr},
    {"cseucpkdfmtjapanese", WebEncoding::EucJp},
    {"csgb2312", WebEncoding::Gbk},
    {"csibm866", WebEncoding::Ibm866},
    {"csiso2022jp", WebEncoding::Iso2022Jp},
    {"csiso2022kr", WebEncoding::Replacement},
    {"csiso58gb231280", WebEncoding::Gbk},
    {"csiso88596e", WebEncoding::Iso8859_6},
    {"csiso88596i", WebEncoding::Iso8859_6},
    {"csiso88598e", WebEncoding::Iso8859_8},
    {"csiso88598i", WebEncoding::Iso8859_8I},
    {"csisolatin1", WebEncoding::Windows1252},
    {"csisolatin2", WebEncoding::Iso8859_2},
    {"csisolatin3", WebEncoding::Iso8859_3},
    {"csisolatin4", WebEncoding::Iso8859_4},
    {"csisolatin5", WebEncoding::Windows1254},
    {"csisolatin6", WebEncoding::Iso8859_10},
    {"csisolatin9", WebEncoding::Iso8859_15},
    {"csisolatinarabic", WebEncoding::Iso8859_6},
    {"csisolatincyrillic", WebEncoding::Iso8859_5},
    {"csisolatingreek", WebEncoding::Iso8859_7},
    {"csisolatinhebrew", WebEncoding::Iso8859_8},
    {"cskoi8r", WebEncoding::Koi8R},
    {"csksc56011987", WebEncoding::EucKr},
    {"csmacintosh", WebEncoding::Macintosh},
    {"csshiftjis", WebEncoding::ShiftJis},
    {"csunicode", WebEncoding::Utf16Le},
    {"cyrillic", WebEncoding::Iso8859_5},
    {"dos-874", WebEncoding::Windows874},
    {"ecma-114", WebEncoding::Iso8859_6},
    {"ecma-118", WebEncoding::Iso8859_7},
    {"elot_928", WebEncoding::Iso8859_7},
    {"euc-jp", WebEncoding::EucJp},
    {"euc-kr", WebEncoding::EucKr},
    {"gb18030", WebEncoding::Gb18030},
    {"gb2312", WebEncoding::Gbk},
    {"gb_2312", WebEncoding::Gbk},
    {"gb_2312-80", WebEncoding::Gbk},
    {"gbk", WebEncoding::Gbk},
    {"greek", WebEncoding::Iso8859_7},
    {"greek8", WebEncoding::Iso8859_7},
    {"hebrew", WebEncoding::Iso8859_8},
    {"hz-gb-2312", WebEncoding::Replacement},
    {"ibm819", WebEncoding::Windows1252},
    {"ibm866", WebEncoding::Ibm866},
    {"iso-10646-ucs-2", WebEncoding::Utf16Le},
    {"iso-2022-cn", WebEncoding::Replacement},
    {"iso-2022-cn-ext", WebEncoding::Replacement},
    {"iso-2022-jp", WebEncoding::Iso2022Jp},
    {"iso-2022-kr", WebEncoding::Replacement},
    {"iso-8859-1", WebEncoding::Windows1252},
    {"iso-8859-10", WebEncoding::Iso8859_10},
    {"iso-8859-11", WebEncoding::Windows874},
    {"iso-8859-13", WebEncoding::Iso8859_13},
    {"iso-8859-14", WebEncoding::Iso8859_14},
    {"iso-8859-15", WebEncoding::Iso8859_15},
    {"iso-8859-16", WebEncoding::Iso8859_16},
    {"iso-8859-2", WebEncoding::Iso8859_2},
    {"iso-8859-3", WebEncoding::Iso8859_3},
    {"iso-8859-4", WebEncoding::Iso8859_4},
    {"iso-8859-5", WebEncoding::Iso8859_5},
    {"iso-8859-6", WebEncoding::Iso8859_6},
    {"iso-8859-6-e", WebEncoding::Iso8859_6},
    {"iso-8859-6-i", WebEncoding::Iso8859_6},
    {"iso-8859-7", WebEncoding::Iso8859_7},
    {"iso-8859-8", WebEncoding::Iso8859_8},
    {"iso-8859-8-e", WebEncoding::Iso8859_8},
    {"iso-8859-8-i", WebEncoding::Iso8859_8I},
    {"iso-8859-9", WebEncoding::Windows1254},
    {"iso-ir-100", WebEncoding::Windows1252},
    {"iso-ir-101", WebEncoding::Iso8859_2},
    {"iso-ir-109", WebEncoding::Iso8859_3},
    {"iso-ir-110", WebEncoding::Iso8859_4},
    {"iso-ir-126", WebEncoding::Iso8859_7},
    {"iso-ir-127", WebEncoding::Iso8859_6},
    {"iso-ir-138", WebEncoding::Iso8859_8},
    {"iso-ir-144", WebEncoding::Iso8859_5},
    {"iso-ir-148", WebEncoding::Windows1254},
    {"iso-ir-149", WebEncoding::EucKr},
    {"iso-ir-157", WebEncoding::Iso8859_10},
    {"iso-ir-58", WebEncoding::Gbk},
    {"iso8859-1", WebEncoding::Windows1252},
    {"iso8859-10", WebEncoding::Iso8859_10},
    {"iso8859-11", WebEncoding::Windows874},
    {"iso8859-13", WebEncoding::Iso8859_13},
    {"iso8859-14", WebEncoding::Iso8859_14},
    {"iso8859-15", WebEncoding::Iso8859_15},
    {"iso8859-2", WebEncoding::Iso8859_2},
    {"iso8859-3", WebEncoding::Iso8859_3},
    {"iso8859-4", WebEncoding::Iso8859_4},
    {"iso8859-5", WebEncoding::Iso8859_5},
    {"iso8859-6", WebEncoding::Iso8859_6},
    {"iso8859-7", WebEncoding::Iso8859_7},
    {"iso8859-8", WebEncoding::Iso8859_8},
    {"iso8859-9", WebEncoding::Windows1254},
    {"iso88591", WebEncoding::Windows1252},
    {"iso885910", WebEncoding::Iso8859_10},
    {"iso885911", WebEncoding::Windows874},
    {"iso885913", WebEncoding::Iso8859_13},
    {"iso885914", WebEncoding::Iso8859_14},
    {"iso885915", WebEncoding::Iso8859_15},
    {"iso88592", WebEncoding::Iso8859_2},
    {"iso88593", WebEncoding::Iso8859_3},
    {"iso88594", WebEncoding::Iso8859_4},
    {"iso88595", WebEncoding::Iso8859_5},
    {"iso88596", WebEncoding::Iso8859_6},
    {"iso88597", WebEncoding::Iso8859_7},
    {"iso88598", WebEncoding::Iso8859_8},
    {"iso88599", WebEncoding::Windows1254},
    {"iso_8859-1", WebEncoding::Windows1252},
    {"iso_8859-15", WebEncoding::Iso8859_15},
    {"iso_8859-1:1987", WebEncoding::Windows1252},
    {"iso_8859-2", WebEncoding::Iso8859_2},
    {"iso_8859-2:1987", WebEncoding::Iso8859_2},
    {"iso_8859-3", WebEncoding::Iso8859_3},
    {"iso_8859-3:1988", WebEncoding::Iso8859_3},
    {"iso_8859-4", WebEncoding::Iso8859_4},
    {"iso_8859-4:1988", WebEncoding::Iso8859_4},
    {"iso_8859-5", WebEncoding::Iso8859_5},
    {"iso_8859-5:1988", WebEncoding::Iso8859_5},
    {"iso_8859-6", WebEncoding::Iso8859_6},
    {"iso_8859-6:1987", WebEncoding::Iso8859_6},
    {"iso_8859-7", WebEncoding::Iso8859_7},
    {"iso_8859-7:1987", WebEncoding::Iso8859_7},
    {"iso_8859-8", WebEncoding::Iso8859_8},
    {"iso_8859-8:1988", WebEncoding::Iso8859_8},
    {"iso_8859-9", WebEncoding::Windows1254},
    {"iso_8859-9:1989", WebEncoding::Windows1254},
    {"koi", WebEncoding::Koi8R},
    {"koi8", WebEncoding::Koi8R},
    {"koi8-r", WebEncoding::Koi8R},
    {"koi8-ru", WebEncoding::Koi8U},
    {"koi8-u", WebEncoding::Koi8U},
    {"koi8_r", WebEncoding::Koi8R},
    {"korean", WebEncoding::EucKr},
    {"ks_c_5601-1987", WebEncoding::EucKr},
    {"ks_c_5601-1989", WebEncoding::EucKr},
    {"ksc5601", WebEncoding::EucKr},
    {"ksc_5601", WebEncoding::EucKr},
    {"l1", WebEncoding::Windows1252},
    {"l2", WebEncoding::Iso8859_2},
    {"l3", WebEncoding::Iso8859_3},
    {"l4", WebEncoding::Iso8859_4},
    {"l5", WebEncoding::Windows1254},
    {"l6", WebEncoding::Iso8859_10},
    {"l9", WebEncoding::Iso8859_15},
    {"latin1", WebEncoding::Windows1252},
    {"latin2", WebEncoding::Iso8859_2},
    {"latin3", WebEncoding::Iso8859_3},
    {"latin4", WebEncoding::Iso8859_4},
    {"latin5", WebEncoding::Windows1254},
    {"latin6", WebEncoding::Iso8859_10},
    {"logical", WebEncoding::Iso8859_8I},
    {"mac", WebEncoding::Macintosh},
    {"macintosh", WebEncoding::Macintosh},
    {"ms932", WebEncoding::ShiftJis},
    {"ms_kanji", WebEncoding::ShiftJis},
    {"replacement", WebEncoding::Replacement},
    {"shift-jis", WebEncoding::ShiftJis},
    {"shift_jis", WebEncoding::ShiftJis},
    {"sjis", WebEncoding::ShiftJis},
    {"sun_eu_greek", WebEncoding::Iso8859_7},
    {"tis-620", WebEncoding::Windows874},
    {"ucs-2", WebEncoding::Utf16Le},
    {"unicode", WebEncoding::Utf16Le},
    {"unicode-1-1-utf-8", WebEncoding::Utf8},
    {"unicode11utf8", WebEncoding::Utf8},
    {"unicode20utf8", WebEncoding::Utf8},
    {"unicodefeff", WebEncoding::Utf16Le},
    {"unicodefffe", WebEncoding::Utf16Be},
    {"us-ascii", WebEncoding::Windows1252},
    {"utf-16", WebEncoding::Utf16Le},
    {"utf-16be", WebEncoding::Utf16Be},
    {"utf-16le", WebEncoding::Utf16Le},
    {"utf-8", WebEncoding::Utf8},
    {"utf8", WebEncoding::Utf8},
    {"visual", WebEncoding::Iso8859_8},
    {"windows-1250", WebEncoding::Windows1250},
    {"windows-1251", WebEncoding::Windows1251},
    {"windows-1252", WebEncoding::Windows1252},
    {"windows-1253", WebEncoding::Windows1253},
    {"windows-1254", WebEncoding::Windows1254},
    {"windows-1255", WebEncoding::Windows1255},
    {"windows-1256", WebEncoding::Windows1256},
    {"windows-1257", WebEncoding::Windows1257},
    {"windows-1258", WebEncoding::Windows1258},
    {"windows-31j", WebEncoding::ShiftJis},
    {"windows-874", WebEncoding::Windows874},
    {"windows-949", WebEncoding::EucKr},
    {"x-cp1250", WebEncoding::Windows1250},
    {"x-cp1251", WebEncoding::Windows1251},
    {"x-cp1252", WebEncoding::Windows1252},
    {"x-cp1253", WebEncoding::Windows1253},
    {"x-cp1254", WebEncoding::Windows1254},
    {"x-cp1255", WebEncoding::Windows1255},
    {"x-cp1256", WebEncoding::Windows1256},
    {"x-cp1257", WebEncoding::Windows1257},
    {"x-cp1258", WebEncoding::Windows1258},
    {"x-euc-jp", WebEncoding::EucJp},
    {"x-gbk", WebEncoding::Gbk},
    {"x-mac-cyrillic", WebEncoding::XMacCyrillic},
    {"x-mac-roman", WebEncoding::Macintosh},
    {"x-mac-ukrainian", WebEncoding::XMacCyrillic},
    {"x-sjis", WebEncoding::ShiftJis},
    {"x-unicode20utf8", WebEncoding::Utf8},
    {"x-user-defined", WebEncoding::XUserDefined},
    {"x-x-big5", WebEncoding::Big5},
};

// Indexed by the byte less 0xA0, with eight bytes to a row: byte 0xA4 is entry 4, U+20AC; byte
// 0xD0 is entry 48, the first of the seventh row, U+0110; byte 0xFF is entry 95, the last. The
// position alone ties a character to its byte, and the compiler does not check it. If an entry
// were dropped, those after it would move to the wrong bytes and the array would still compile,
// with a zero at its end.
constexpr std::array<char16_t, 96> kIso8859_16UpperHalf = {
    u'\u00A0', u'\u0104', u'\u0105', u'\u0141', u'\u20AC', u'\u201E', u'\u0160', u'\u00A7',
    u'\u0161', u'\u00A9', u'\u0218', u'\u00AB', u'\u0179', u'\u00AD', u'\u017A', u'\u017B',
    u'\u00B0', u'\u00B1', u'\u010C', u'\u0142', u'\u017D', u'\u201D', u'\u00B6', u'\u00B7',
    u'\u017E', u'\u010D', u'\u0219', u'\u00BB', u'\u0152', u'\u0153', u'\u0178', u'\u017C',
    u'\u00C0', u'\u00C1', u'\u00C2', u'\u0102', u'\u00C4', u'\u0106', u'\u00C6', u'\u00C7',
    u'\u00C8', u'\u00C9', u'\u00CA', u'\u00CB', u'\u00CC', u'\u00CD', u'\u00CE', u'\u00CF',
    u'\u0110', u'\u0143', u'\u00D2', u'\u00D3', u'\u00D4', u'\u0150', u'\u00D6', u'\u015A',
    u'\u0170', u'\u00D9', u'\u00DA', u'\u00DB', u'\u00DC', u'\u0118', u'\u021A', u'\u00DF',
    u'\u00E0', u'\u00E1', u'\u00E2', u'\u0103', u'\u00E4', u'\u0107', u'\u00E6', u'\u00E7',
    u'\u00E8', u'\u00E9', u'\u00EA', u'\u00EB', u'\u00EC', u'\u00ED', u'\u00EE', u'\u00EF',
    u'\u0111', u'\u0144', u'\u00F2', u'\u00F3', u'\u00F4', u'\u0151', u'\u00F6', u'\u015B',
    u'\u0171', u'\u00F9', u'\u00FA', u'\u00FB', u'\u00FC', u'\u0119', u'\u021B', u'\u00FF',
};

// Sorted by the private use character, with gaps: 0xF307 is followed by 0xF309. The generator
// leaves out a pair that the codec cannot read or itself reads as private use, so a character
// missing here has no replacement to offer. When editing a value by hand, keep each byte as an
// escape of its own, since a plain digit or a letter from a to f straight after an escape would be
// taken as part of it.
constexpr PrivateUse kHkscsPrivateUse[] = {
    {0xF303, "\xE3\x87\x80"},
    {0xF304, "\xE3\x87\x81"},
    {0xF305, "\xE3\x87\x82"},
    {0xF306, "\xE3\x87\x83"},
    {0xF307, "\xE3\x87\x84"},
    {0xF309, "\xE3\x87\x85"},
    {0xF30C, "\xE3\x87\x86"},
    {0xF30D, "\xE3\x87\x87"},
    {0xF310, "\xE3\x87\x88"},
    {0xF312, "\xE3\x87\x89"},
    {0xF313, "\xE3\x87\x8A"},
    {0xF314, "\xE3\x87\x8B"},
    {0xF315, "\xE3\x87\x8C"},
    {0xF317, "\xE3\x87\x8D"},
    {0xF318, "\xE3\x87\x8E"},
    {0xF325, "\xC3\x8A\xCC\x84"},
    {0xF327, "\xC3\x8A\xCC\x8C"},
    {0xF344, "\xC3\xAA\xCC\x84"},
    {0xF346, "\xC3\xAA\xCC\x8C"},
    {0xF34A, "\xE2\x8F\x9A"},
    {0xF34B, "\xE2\x8F\x9B"},
    {0xF57A, "\xE9\xBE\xA6"},
    {0xF5A4, "\xE9\xBE\xA7"},
    {0xF5AB, "\xE9\xBE\xA8"},
    {0xF5CC, "\xE9\xBE\xA9"},
    {0xF5CE, "\xE9\xBE\xAA"},
    {0xF5D0, "\xE9\xBE\xAB"},
    {0xF5D5, "\xE9\xBE\xAC"},
    {0xF5EC, "\xE9\xBE\xAD"},
    {0xF5ED, "\xE9\xBE\xAE"},
    {0xF5EF, "\xE9\xBE\xAF"},
    {0xF602, "\xE9\xBE\xB2"},
    {0xF61C, "\xE9\xBE\xB3"},
    {0xF7E5, "\xE3\x87\x8F"},
    {0xF7EB, "\xE9\xBE\xB0"},
    {0xF7ED, "\xE9\xBE\xB1"},
};
// clang-format on
static_assert(std::ranges::is_sorted(kLabels, {}, &Label::label));
// The search by halves in hkscs_character_for works only on ascending keys. They compare as
// numbers, so a row for 0xF308 would have to go between 0xF307 and 0xF309. The check covers the
// order alone: a repeated key or a wrong value passes it.
static_assert(std::ranges::is_sorted(kHkscsPrivateUse, {}, &PrivateUse::character));

}  // namespace

// Gives nothing for a label that the table lacks, the empty label included. A result says that the
// label is known, not that its text can be decoded: "iso-2022-kr" gives Replacement. Test the
// optional and not the value within it, since Big5 comes first in the enumeration and so has the
// value 0. The prescan in declared_encoding relies on the empty result to pass over a `meta`
// element with an unknown label and go on to the next.
std::optional<WebEncoding> encoding_for_label(std::string_view label) {
  // Brings the label into the form of the table's rows, so " Latin1 " becomes "latin1" and is
  // found. Only the white space at the ends goes: "utf 8" keeps its space and matches no row.
  const std::string lowered = to_ascii_lower(trim_ascii_whitespace(label));
  // Finds the first row whose label is not less than the one sought. The order is by bytes, where
  // "-" comes before the digits, the digits before "_", and "_" before the small letters. So
  // "iso-8859-10" stands before "iso-8859-2", and "gb2312" before "gb_2312" before "gbk".
  const Label* const found = std::ranges::lower_bound(kLabels, lowered, {}, &Label::label);
  // The row found is only where the label would stand, so it must still be compared: "utf-7" lands
  // on the row of "utf-8" and is turned away. A label beyond the last row, such as "zzz", lands on
  // the end, and that test must come first because there is no row there to read.
  if (found == std::end(kLabels) || found->label != lowered) return std::nullopt;
  return found->encoding;
}

// A view of the table itself, not a copy. The length of 96 is part of the span's type, so an array
// of another size would not compile here. The index is the byte less 0xA0, and the caller must
// keep lower bytes away from it, since the subtraction would fall below zero and indexing a span
// does not promise a range check.
std::span<const char16_t, 96> iso_8859_16_upper_half() { return kIso8859_16UpperHalf; }

// Takes one UTF-16 unit at a time and gives nothing for a character that has no row, which
// includes ordinary ones such as 0x0041. An empty result therefore means that there is no
// replacement, not that the character stands for empty text.
std::optional<std::string_view> hkscs_character_for(char16_t private_use) {
  const PrivateUse* const found = std::ranges::lower_bound(kHkscsPrivateUse, private_use, {}, &PrivateUse::character);
  // As with labels, the row found may be only the next one up: 0xF308 lands on 0xF309 and gives
  // nothing, while 0xF303 matches the first row. Anything above 0xF7ED, the last key, lands on the
  // end and must not be read.
  if (found == std::end(kHkscsPrivateUse) || found->character != private_use) return std::nullopt;
  // The view points at a string literal, so it outlives the call and the caller has nothing to
  // free.
  return found->meant;
}

}  // namespace vesk::source
