// Unicode character properties. The ones that every paragraph reads are packed into one small record per code
// point, looked up through a table that fills itself a block at a time. Safe to use from any thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <utility>

namespace vesk::text {

// A value of the Script property (UAX #24). Scripts not named here are told apart by their number.
enum class Script : std::uint8_t { Common = 0, Inherited = 1, Latin = 25, Unknown = 103 };

// False for the values that take the script of the text around them.
constexpr bool is_real_script(Script script) {
  return script != Script::Common && script != Script::Inherited && script != Script::Unknown;
}

// The Bidi_Class property (UAX #9).
enum class BidiClass : std::uint8_t {
  L,
  R,
  EN,
  ES,
  ET,
  AN,
  CS,
  B,
  S,
  WS,
  ON,
  LRE,
  LRO,
  AL,
  RLE,
  RLO,
  PDF,
  NSM,
  BN,
  FSI,
  LRI,
  RLI,
  PDI
};

// The Grapheme_Cluster_Break property (UAX #29), with Extended_Pictographic as a class of its own.
enum class GraphemeClass : std::uint8_t {
  Other,
  Pictographic,
  CR,
  LF,
  Control,
  Extend,
  ZWJ,
  RegionalIndicator,
  Prepend,
  SpacingMark,
  L,
  V,
  T,
  LV,
  LVT
};

// The Line_Break property (UAX #14), reduced to the distinctions that the line segmenter draws itself.
enum class LineClass : std::uint8_t {
  Letter,         // AL, and the SA characters that are not marks
  Ideograph,      // ID
  Space,          // SP
  HardBreak,      // BK, CR, LF, NL
  ComplexMark,    // the SA characters that are marks
  OtherWordPart,  // HL, NU
  OtherSyllable,  // CJ and the Hangul classes
  Other,
};

enum class BracketType : std::uint8_t { None, Open, Close };

struct CharProperties {
  Script script = Script::Unknown;
  BidiClass bidi_class = BidiClass::L;
  GraphemeClass grapheme_class = GraphemeClass::Other;
  LineClass line_class = LineClass::Other;
  BracketType bracket = BracketType::None;
  bool is_variation_selector : 1 = false;
  bool is_mark : 1 = false;  // general category Mn, Mc or Me
  bool is_emoji : 1 = false;
  // False for controls, separators of lines and paragraphs, and format characters other than the joiners: a font
  // need not have a glyph for them.
  bool contributes_to_shaping : 1 = false;
};

namespace detail {
inline constexpr char32_t kBlockSize = 128;
inline constexpr char32_t kCodePointCount = 0x110000;
extern std::array<std::atomic<const CharProperties*>, kCodePointCount / kBlockSize> property_blocks;
const CharProperties* load_property_block(char32_t block);
}  // namespace detail

// A value that is no code point has the properties of U+FFFD.
inline const CharProperties& properties(char32_t c) {
  if (c >= detail::kCodePointCount) [[unlikely]]
    c = U'\uFFFD';
  const CharProperties* block = detail::property_blocks[c / detail::kBlockSize].load(std::memory_order_acquire);
  if (block == nullptr) [[unlikely]]
    block = detail::load_property_block(c / detail::kBlockSize);
  return block[c % detail::kBlockSize];
}

// The four letters of the script's ISO 15924 code, the first in the highest byte; Zzzz where it has none.
std::uint32_t script_tag(Script script);

// The Bidi_Paired_Bracket property; `c` itself when it is no bracket.
char32_t paired_bracket(char32_t c);

// The primary composite of two characters (UAX #15).
std::optional<char32_t> compose(char32_t first, char32_t second);

// One step of canonical decomposition, where that gives exactly two characters.
std::optional<std::pair<char32_t, char32_t>> decompose(char32_t c);

// The Vertical_Orientation property (UAX #50).
enum class VerticalOrientation : std::uint8_t { Rotated, TransformedRotated, TransformedUpright, Upright };
VerticalOrientation vertical_orientation(char32_t c);

// How a character of a cursive script joins the characters beside it, in the order of the text.
struct Joining {
  bool transparent = false;  // A mark, which the letters on either side join across.
  bool to_previous = false;
  bool to_next = false;
};
Joining joining(char32_t c);

}  // namespace vesk::text
