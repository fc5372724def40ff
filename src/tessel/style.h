// The styles of the paragraph engine. Lengths are in layout units, which are CSS px.
#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

#include "text/font_attributes.h"
#include "text/font_collection.h"
#include "text/line_segmenter.h"

namespace vesk::tessel {

using text::FontStyle;
using text::WordBreak;

// Bytes of the paragraph's text, the end excluded.
struct TextRange {
  std::uint32_t start = 0;
  std::uint32_t end = 0;

  bool empty() const { return start >= end; }
  std::uint32_t size() const { return end - start; }
  bool contains(std::uint32_t offset) const { return start <= offset && offset < end; }
  std::string_view of(std::string_view text) const { return text.substr(start, size()); }
  bool operator==(const TextRange&) const = default;
};

// An entry of a font-family list.
using FontFamily = std::variant<std::string_view, text::GenericFamily>;

// Lists are pooled by a `ResolveContext` and named by these ids, which stay valid for as long as it lives. Equal
// lists have equal ids.
enum class FontStack : std::uint32_t { SansSerif };
enum class FontFeatures : std::uint32_t { None };
enum class FontVariations : std::uint32_t { None };
enum class Locale : std::uint32_t { None };

struct LineHeight {
  enum class Kind : std::uint8_t {
    MetricsRelative,   // a multiple of the font's ascent + descent + leading
    FontSizeRelative,  // a multiple of the font size
    Absolute,
  };
  Kind kind = Kind::MetricsRelative;
  float value = 1;
  bool operator==(const LineHeight&) const = default;
};

enum class OverflowWrap : std::uint8_t { Normal, Anywhere, BreakWord };
enum class TextWrapMode : std::uint8_t { Wrap, NoWrap };

struct FontSize {
  float value;
};
struct FontWidth {
  float value;
};
struct FontWeight {
  float value;
};
// The caller's mark on a stretch of text; it comes back with the glyph runs.
struct Brush {
  std::uint32_t value;
};
struct WordSpacing {
  float value;
};
struct LetterSpacing {
  float value;
};

using StyleProperty =
    std::variant<FontStack, FontSize, FontWidth, FontStyle, FontWeight, FontVariations, FontFeatures, Locale, Brush,
                 LineHeight, WordSpacing, LetterSpacing, WordBreak, OverflowWrap, TextWrapMode>;

// The properties that can still change once a paragraph is built: they leave its analysis as it is.
using ShapingProperty = std::variant<FontFeatures, WordSpacing, LetterSpacing>;

// A value for every property; by default, the style that a builder starts from.
struct ResolvedStyle {
  FontStack font_stack = FontStack::SansSerif;
  float font_size = 16;
  text::FontAttributes font;
  FontVariations font_variations = FontVariations::None;
  FontFeatures font_features = FontFeatures::None;
  Locale locale = Locale::None;
  std::uint32_t brush = 0;
  LineHeight line_height;
  float word_spacing = 0;
  float letter_spacing = 0;
  WordBreak word_break = WordBreak::Normal;
  OverflowWrap overflow_wrap = OverflowWrap::Normal;
  TextWrapMode text_wrap_mode = TextWrapMode::Wrap;

  // Sets the property. A length that differs from the one in force by less than a float's epsilon changes nothing.
  void apply(const StyleProperty& property);
  // Whether text in the two styles can go through the shaper together, given the same font.
  bool shapes_like(const ResolvedStyle& other) const;
  bool operator==(const ResolvedStyle&) const = default;
};

}  // namespace vesk::tessel
