// Where a host draws something over the running text of a spread: a glyph over another, or a fill, stroke or picture
// over a glyph. A box drawn before the glyphs that it holds, what a run draws inside its own box, as an underline
// does, and a box under the overflow of a run that begins inside it and is drawn after it, are no overlap.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "host/client/display_list.h"
#include "host/client/records.h"

namespace vesk::host {

enum class Overlap : std::uint8_t { GlyphOverGlyph, BoxOverGlyph, GlyphPastClip };

struct OverlappedGlyph {
  std::uint32_t page_index = 0;  // In the spread's revision.
  Overlap what = Overlap::GlyphOverGlyph;
  double by = 0;  // How far the two reach into each other, the lesser of across and along, in device pixels.
  std::string glyph, other_glyph;  // The characters of each, the second empty for a box.
  std::string run;                 // The text of the run that holds the glyph.
  std::string other;               // That of the other glyph's run, or where the box lies.
};

void PrintTo(const OverlappedGlyph& overlap, std::ostream* out);

// One for each run, or pair of runs, that overlaps.
std::vector<OverlappedGlyph> overlaps(const Artifact& spread);

// How a book marks the boxes that clip what they hold: each such box has the background `box`, and the text inside it
// the colour `content`.
struct ClippingMarks {
  Color box;
  Color content;
};

// The same, and one for each run of the `content` colour with a glyph that a host draws outside every box of the
// `box` colour on its page: in a host's eyes, a glyph that its box clips is not drawn.
std::vector<OverlappedGlyph> overlaps(const Artifact& spread, const ClippingMarks& clipping);

}  // namespace vesk::host
