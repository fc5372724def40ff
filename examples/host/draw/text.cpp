#include "host/draw/text.h"

#include <algorithm>

#include "host/draw/shadow.h"

namespace vesk::host {
namespace {

constexpr double kLightestBold = 600;
constexpr double kObliqueShear = 0.25;    // The tangent of the 14° of CSS Fonts 4 §2.4.
constexpr double kBoldStroke = 1.0 / 32;  // Of the font size.
constexpr double kSmallestSize = 0.01;

// Glyphs are filled as paths because Cairo's glyph cache rounds positions to whole pixels, which spoils the spacing.
void ink_glyph(cairo_t* cr, const Text& run, const Glyph& glyph) {
  const Typeface& face = *glyph.face;
  const double scale = run.font_size / face.units_per_em();
  const double shear = run.slant == Slant::Italic && face.slant() == Slant::Upright ? kObliqueShear : 0;
  const cairo_matrix_t from_design{scale, 0, shear * scale, -scale, glyph.origin.x, glyph.origin.y};

  const SavedState saved(cr);
  cairo_transform(cr, &from_design);
  face.trace(cr, glyph.id);
  if (run.font_weight >= kLightestBold && face.weight() < kLightestBold) {
    cairo_set_line_width(cr, kBoldStroke * face.units_per_em());
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  cairo_fill(cr);
}

}  // namespace

void draw_text(cairo_t* cr, const Text& run, std::span<const Glyph> glyphs) {
  if (run.font_size < kSmallestSize) return;
  const auto ink = [&](cairo_t* target) {
    for (const Glyph& glyph : glyphs) ink_glyph(target, run, glyph);
  };
  // The first shadow ends up on top (CSS Text Decoration 3 §4).
  std::for_each(run.shadows.rbegin(), run.shadows.rend(),
                [&](const TextShadow& shadow) { draw_shadow(cr, shadow.offset, shadow.blur / 2, shadow.color, ink); });
  if (run.color.alpha < 1) {
    // Through a mask, so that strokes which overlap are no darker.
    draw_shadow(cr, {}, 0, run.color, ink);
  } else {
    set_color(cr, run.color);
    ink(cr);
  }
}

}  // namespace vesk::host
