// The library says where each character of a text record stands; which glyphs show it is for the host to find.

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/draw/font_set.h"

namespace vesk::host {

enum class TextDirection { LeftToRight, RightToLeft };

struct Glyph {
  const Typeface* face = nullptr;
  hb_codepoint_t id = 0;
  Point origin;  ///< In CSS px.
};

/// A record has one direction, which shows in the order of its clusters or else in its script. A lone neutral character
/// has neither.
std::optional<TextDirection> direction_of(const Text& run);

/// `language` chooses among the regional forms of a character.
std::vector<Glyph> shape(const Text& run, const FontSet& fonts, TextDirection direction, const std::string& language);

}  // namespace vesk::host
