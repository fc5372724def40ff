/*
 * Translates ICU's character data into the enums and records of the header. `look_up` gathers the
 * common properties of one code point, and `load_property_block` runs it over 128 neighbours and
 * publishes the block in the shared table that `properties` reads. Composition, vertical
 * orientation and joining bypass that table and ask ICU at each call. Script and bidi values are
 * cast straight from ICU's numbers, so those two enums have to keep its numbering, while the other
 * classes are mapped by a switch.
 */
#include "text/unicode.h"

#include <memory>
#include <string_view>

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include "base/invariant.h"
#include "text/font_attributes.h"

namespace vesk::text {
namespace {

// `script_of` and `script_tag` cast between `Script` and ICU's codes, so a number that differs has
// to stop the build here.
static_assert(std::to_underlying(Script::Common) == USCRIPT_COMMON);
static_assert(std::to_underlying(Script::Inherited) == USCRIPT_INHERITED);
static_assert(std::to_underlying(Script::Latin) == USCRIPT_LATIN);
static_assert(std::to_underlying(Script::Unknown) == USCRIPT_UNKNOWN);

// `BidiClass` lists the classes in ICU's order.
static_assert(std::to_underlying(BidiClass::AL) == U_RIGHT_TO_LEFT_ARABIC);
// PDI comes last, as 22, so an enumerator added or dropped before it shifts its number and fails
// here.
static_assert(std::to_underlying(BidiClass::PDI) == U_POP_DIRECTIONAL_ISOLATE);

Script script_of(UChar32 c) {
  const std::int32_t code = u_getIntPropertyValue(c, UCHAR_SCRIPT);
  // A code above 255 would wrap in the cast, 256 turning into Common, so it becomes Unknown
  // instead.
  return std::in_range<std::uint8_t>(code) ? static_cast<Script>(code) : Script::Unknown;
}

GraphemeClass grapheme_class_of(UChar32 c, bool pictographic) {
  using enum GraphemeClass;
  switch (u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK)) {
    case U_GCB_CR: return CR;
    case U_GCB_LF: return LF;
    case U_GCB_CONTROL: return Control;
    case U_GCB_EXTEND: return Extend;
    case U_GCB_ZWJ: return ZWJ;
    case U_GCB_REGIONAL_INDICATOR: return RegionalIndicator;
    case U_GCB_PREPEND: return Prepend;
    case U_GCB_SPACING_MARK: return SpacingMark;
    case U_GCB_L: return L;
    case U_GCB_V: return V;
    case U_GCB_T: return T;
    case U_GCB_LV: return LV;
    case U_GCB_LVT: return LVT;
    // The pictographic flag is consulted last: a character with a break class of its own keeps
    // that class.
    default: return pictographic ? Pictographic : Other;
  }
}

LineClass line_class_of(UChar32 c, bool mark) {
  using enum LineClass;
  switch (u_getIntPropertyValue(c, UCHAR_LINE_BREAK)) {
    case U_LB_ALPHABETIC: return Letter;
    case U_LB_COMPLEX_CONTEXT: return mark ? ComplexMark : Letter;  // LB1
    case U_LB_IDEOGRAPHIC: return Ideograph;
    case U_LB_SPACE: return Space;
    case U_LB_MANDATORY_BREAK:
    case U_LB_CARRIAGE_RETURN:
    case U_LB_LINE_FEED:
    case U_LB_NEXT_LINE: return HardBreak;
    case U_LB_HEBREW_LETTER:
    case U_LB_NUMERIC: return OtherWordPart;
    case U_LB_CONDITIONAL_JAPANESE_STARTER:
    case U_LB_H2:
    case U_LB_H3:
    case U_LB_JL:
    case U_LB_JV:
    case U_LB_JT: return OtherSyllable;
    default: return Other;
  }
}

BracketType bracket_type_of(UChar32 c) {
  switch (u_getIntPropertyValue(c, UCHAR_BIDI_PAIRED_BRACKET_TYPE)) {
    case U_BPT_OPEN: return BracketType::Open;
    case U_BPT_CLOSE: return BracketType::Close;
    default: return BracketType::None;
  }
}

CharProperties look_up(UChar32 c) {
  // `mask` has one bit set, that of the character's general category, so `wanted` may combine
  // several categories.
  const auto category = [mask = U_GET_GC_MASK(c)](std::uint32_t wanted) { return (mask & wanted) != 0; };
  const bool pictographic = u_hasBinaryProperty(c, UCHAR_EXTENDED_PICTOGRAPHIC) != 0;
  // A code point reserved for a later pictograph is unassigned and lacks the Emoji property, so
  // `is_emoji` below is set from this flag.
  const bool future_emoji = pictographic && category(U_GC_CN_MASK);

  CharProperties result;
  result.script = script_of(c);
  result.bidi_class = static_cast<BidiClass>(u_charDirection(c));
  result.grapheme_class = grapheme_class_of(c, pictographic);
  // Unlike an ideograph, a pictograph that is yet to be assigned keeps its skin tone (LB30b).
  result.line_class = future_emoji ? LineClass::Other : line_class_of(c, category(U_GC_M_MASK));
  result.bracket = bracket_type_of(c);
  result.is_variation_selector = u_hasBinaryProperty(c, UCHAR_VARIATION_SELECTOR) != 0;
  result.is_mark = category(U_GC_M_MASK);
  result.is_emoji = future_emoji || u_hasBinaryProperty(c, UCHAR_EMOJI) != 0;
  // Reads `result.script`, which must be set by now. The joiner U+200D is a format character of
  // script Inherited and counts; the soft hyphen U+00AD is one of script Common and does not.
  result.contributes_to_shaping = !category(U_GC_ZL_MASK | U_GC_ZP_MASK | U_GC_CC_MASK) &&
                                  (!category(U_GC_CF_MASK) || result.script == Script::Inherited);
  return result;
}

// The instance belongs to ICU and must not be closed.
const UNormalizer2* canonical_forms() {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* forms = unorm2_getNFCInstance(&status);
  invariant(U_SUCCESS(status) != 0, "the normalisation data is installed");
  return forms;
}

}  // namespace

namespace detail {

// The blocks are never freed: a thread may still be reading them while the process ends.
constinit std::array<std::atomic<const CharProperties*>, kCodePointCount / kBlockSize> property_blocks{};

// Fills a block privately, then offers it to the table. Block 7 starts at 7 * 128 = U+0380, so
// U+0391 is its entry 17.
const CharProperties* load_property_block(char32_t block) {
  auto loaded = std::make_unique<CharProperties[]>(kBlockSize);
  for (char32_t i = 0; i < kBlockSize; ++i) loaded[i] = look_up(static_cast<UChar32>(block * kBlockSize + i));
  const CharProperties* loaded_meanwhile = nullptr;
  // If another thread published first, the exchange fails and stores that thread's pointer in
  // `loaded_meanwhile`; the block built here is then freed on return.
  if (!property_blocks[block].compare_exchange_strong(loaded_meanwhile, loaded.get())) return loaded_meanwhile;
  // The table owns the block from here on, so the pointer must let go of it.
  return loaded.release();
}

}  // namespace detail

std::uint32_t script_tag(Script script) {
  const char* name = uscript_getShortName(static_cast<UScriptCode>(script));
  // Four letters are indexed below, so a missing or shorter name has to leave here. "Latn" packs
  // to 0x4C61746E.
  if (name == nullptr || std::string_view(name).size() != 4) return tag("Zzzz");
  return Tag(name[0]) << 24 | Tag(name[1]) << 16 | Tag(name[2]) << 8 | Tag(name[3]);
}

char32_t paired_bracket(char32_t c) { return static_cast<char32_t>(u_getBidiPairedBracket(static_cast<UChar32>(c))); }

std::optional<char32_t> compose(char32_t first, char32_t second) {
  const UChar32 composite =
      unorm2_composePair(canonical_forms(), static_cast<UChar32>(first), static_cast<UChar32>(second));
  // ICU answers with a negative number when the pair has no composite; e and U+0301 give U+00E9.
  return composite < 0 ? std::nullopt : std::optional(static_cast<char32_t>(composite));
}

std::optional<std::pair<char32_t, char32_t>> decompose(char32_t c) {
  // Room for two characters that each take a surrogate pair.
  constexpr std::int32_t kCapacity = 2 * U16_MAX_LENGTH;
  std::array<UChar, kCapacity> units{};
  UErrorCode status = U_ZERO_ERROR;
  const std::int32_t length =
      unorm2_getRawDecomposition(canonical_forms(), static_cast<UChar32>(c), units.data(), kCapacity, &status);
  // The length is negative without a decomposition, and 1 for a single character such as U+212B,
  // which maps to U+00C5.
  if (U_FAILURE(status) != 0 || length < 2) return std::nullopt;

  std::int32_t at = 0;
  const auto next = [&] {
    UChar32 character = 0;
    U16_NEXT(units, at, length, character);
    return static_cast<char32_t>(character);
  };
  const char32_t first = next();
  // Two units may still be one character: U+2F803 maps to U+20122, a surrogate pair, and the first
  // read uses up both.
  if (at == length) return std::nullopt;
  return std::pair(first, next());
}

VerticalOrientation vertical_orientation(char32_t c) {
  switch (u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_VERTICAL_ORIENTATION)) {
    case U_VO_TRANSFORMED_ROTATED: return VerticalOrientation::TransformedRotated;
    case U_VO_TRANSFORMED_UPRIGHT: return VerticalOrientation::TransformedUpright;
    case U_VO_UPRIGHT: return VerticalOrientation::Upright;
    default: return VerticalOrientation::Rotated;
  }
}

// ICU's left and right are sides on the page. Arabic runs from right to left, so a right-joining
// letter such as alef joins the character before it in the text.
Joining joining(char32_t c) {
  switch (u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_JOINING_TYPE)) {
    case U_JT_TRANSPARENT: return {.transparent = true};
    case U_JT_DUAL_JOINING:
    case U_JT_JOIN_CAUSING: return {.to_previous = true, .to_next = true};
    case U_JT_RIGHT_JOINING: return {.to_previous = true};
    case U_JT_LEFT_JOINING: return {.to_next = true};
    default: return {};
  }
}

}  // namespace vesk::text
