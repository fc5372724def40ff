// How many lines of a paragraph, laid out whole, go on the current page.
#pragma once

#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "layout/fragment/fragment.h"

namespace vesk::layout {

// A line that exceeds its space by no more than this still fits.
inline constexpr double kLineTolerance = std::numeric_limits<double>::epsilon();

struct LineSpace {
  double available = 0;
  // Something has to go on this page, whatever becomes of widows and orphans.
  bool force_progress = false;
  std::optional<double> fragmentainer_block_size;
  // The lines go on at the top of a new page, which they do not leave room for floats of the page before.
  bool continued = false;
};

struct PlacedLines {
  std::vector<Fragment> fragments;  // Stacked from 0.
  double offset = 0;                // The bottom of the last line placed so far, in the whole paragraph.
  double height = 0;                // Of the lines placed, with the room left between them for floats.
  bool complete = false;
};

// `lines` are those still to be placed, and `offset` is the bottom of the line before them. A line that stands lower
// than that keeps the room above it, which a float takes. Neither side of a break is left with a single line if that
// can be helped (CSS Fragmentation 3 §3.3).
PlacedLines place_lines(std::span<const Fragment> lines, double offset, const LineSpace& space);

double fragment_height(const Fragment& fragment);

}  // namespace vesk::layout
