/*
 * Scales a face's font units to ascent and descent in px, once from its line metrics and once as
 * shares of the em, where the line metrics stand in for typographic ones that are absent or have
 * no positive ascender.
 */
#include "layout/inline/vertical_metrics.h"

#include <cmath>

#include "base/arithmetic.h"

namespace vesk::layout {

ContentMetrics platform_ascent_descent(const text::FaceMetrics& face, double size) {
  const auto whole_pixels = [&](int units) { return std::floor(size * units / face.units_per_em + 0.5); };
  return {whole_pixels(face.line.ascender), whole_pixels(-face.line.descender)};
}

ContentMetrics normalized_typo_height(const text::FaceMetrics& face, double size) {
  const auto& typographic = face.typographic;
  const ContentMetrics shares = typographic && typographic->ascender > 0
                                    ? ContentMetrics{1.0 * typographic->ascender, -1.0 * typographic->descender}
                                    : platform_ascent_descent(face, size);
  const double total = shares.ascent + shares.descent;
  if (shares.ascent < 0 || shares.descent < 0 || total <= 0) return {};
  const double ascent = round_to_grid(size * shares.ascent / total);
  // Descent takes what the rounded ascent leaves, so the two always add up to the rounded size.
  return {ascent, round_to_grid(size) - ascent};
}

}  // namespace vesk::layout
