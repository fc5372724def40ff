// The computed values of the font properties (CSS Fonts Level 4) and of `line-height`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "css/values/keywords.h"
#include "css/values/list.h"

namespace vesk::css {

class ValueParser;

struct FontFamily {
  enum class Kind : std::uint8_t { Generic, Quoted, Identifiers };

  Kind kind = Kind::Generic;
  GenericFamily generic = GenericFamily::Serif;
  std::string name;  // empty for a generic family; identifiers are joined by single spaces

  bool operator==(const FontFamily&) const = default;
};

struct FontFamilies {
  List<FontFamily> list;        // never empty
  bool is_system_font = false;  // set by a system font keyword in `font`
  bool is_initial = false;
};

struct FontStyle {
  enum class Kind : std::uint8_t { Normal, Italic, Oblique };

  Kind kind = Kind::Normal;
  float oblique_degrees = 0;  // from -90 to 90; an angle of zero computes to `Normal`

  bool operator==(const FontStyle&) const = default;
};

struct LineHeight {
  enum class Kind : std::uint8_t { Normal, Number, Length };

  Kind kind = Kind::Normal;
  float value = 0;

  bool operator==(const LineHeight&) const = default;
};

std::optional<FontFamily> parse_font_family(ValueParser& parser);
std::optional<FontFamilies> parse_font_families(ValueParser& parser);
std::optional<float> parse_oblique_angle(ValueParser& parser);
std::optional<FontStyle> parse_font_style(ValueParser& parser);
std::optional<float> parse_absolute_font_weight(ValueParser& parser);
std::optional<float> parse_font_weight(ValueParser& parser);
std::optional<float> parse_font_size(ValueParser& parser);
std::optional<LineHeight> parse_line_height(ValueParser& parser);

// A `font-family` value written back as CSS, its families joined by ", ". Nothing unless the text is exactly one list.
std::optional<std::string> canonical_font_families(std::string_view text);

}  // namespace vesk::css
