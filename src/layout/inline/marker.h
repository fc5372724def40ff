// The disc beside the first line of a list item. Other markers are text, which painting places.
#pragma once

#include <optional>

#include "layout/inline/flow_items.h"

namespace vesk::layout {

struct MarkerGeometry {
  double size = 0;
  double inline_offset = 0;  // From the left edge of the flow to that of the disc.
  double centre_rise = 0;    // Of its centre above the baseline.
};

std::optional<MarkerGeometry> list_marker_geometry(const FlowItems& flow);

}  // namespace vesk::layout
