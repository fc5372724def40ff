// The glyphs of a spread's running text that a host draws outside the part of its page that is shown.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "host/client/records.h"

namespace vesk::host {

enum class Stray : std::uint8_t { PastTheSide, BelowTheFoot, AboveTheHead };

// A glyph of page text that the spread does not show, because it lies outside the part of its page that is drawn.
struct StrayGlyph {
  std::uint32_t page_index = 0;  // In the spread's revision.
  Stray where = Stray::PastTheSide;
  double by = 0;    // How far it lies outside, in device pixels.
  std::string run;  // The text of the run that holds it.
};

void PrintTo(const StrayGlyph& glyph, std::ostream* out);

// White space, which may hang past the side, is not counted.
std::vector<StrayGlyph> stray_glyphs(const Artifact& spread);

}  // namespace vesk::host
