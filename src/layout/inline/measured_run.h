// What is measured outside any paragraph, for painting to place: list markers and ruby annotations.
#pragma once

#include <vector>

#include "layout/fragment/fragment.h"

namespace vesk::layout {

struct MeasuredRun {
  // One for each character, in logical order: its left edge from the run's left edge, and its offset in the text.
  std::vector<ClusterPosition> pieces;
  double advance = 0;
  bool snap_glyphs = false;  // Painting floors each cluster's x to 1/64 px.

  bool operator==(const MeasuredRun&) const = default;
};

struct RubyMeasurement {
  MeasuredRun run;
  // From the base's baseline up to the annotation's, when the em box of one sits on that of the other.
  double baseline_offset = 0;
  double annotation_ascent = 0;

  bool operator==(const RubyMeasurement&) const = default;
};

// The disc that stands for a `disc` list marker, beside the first line of its item.
struct MarkerGeometry {
  double size = 0;
  double inline_offset = 0;  // From the start of the item's content to the left edge of the disc.
  double centre_rise = 0;    // Of its centre above the baseline.

  bool operator==(const MarkerGeometry&) const = default;
};

}  // namespace vesk::layout
