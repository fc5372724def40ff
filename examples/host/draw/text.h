#pragma once

#include <span>

#include "host/draw/shaping.h"

namespace vesk::host {

/// Draws a record's shadows and glyphs, in a context whose unit is the CSS px.
void draw_text(cairo_t* cr, const Text& run, std::span<const Glyph> glyphs);

}  // namespace vesk::host
