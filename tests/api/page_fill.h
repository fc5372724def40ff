// How much of each page of a spread its ink fills, and what begins the page: what tells a page left half empty from
// one that had to end where it did.
#pragma once

#include <cstdint>
#include <vector>

#include "host/client/records.h"

namespace vesk::host {

// Lengths in device pixels, along the way that lines follow each other: down a horizontal page, leftwards on a
// vertical one.
struct PageFill {
  std::uint32_t page_index = 0;  // In the spread's revision.
  double extent = 0;             // Of the part of the page that is shown.
  double blank = 0;              // From the end of the last glyph or picture to the end of the page.
  // The first glyph's line or the first picture, whichever comes first; none on a page without either.
  double first_extent = 0;
  bool starts_with_picture = false;
};

// One for each page of the spread that shows a glyph or a picture. `vertical` says whether the pages before had
// vertical lines, and is kept for the pages after when the spread's glyphs do not tell.
std::vector<PageFill> page_fills(const Artifact& spread, bool& vertical);

}  // namespace vesk::host
