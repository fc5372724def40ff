// The disc beside the first line of a list item. Other markers are text, which painting places.
#pragma once

#include <optional>

#include "layout/inline/flow_items.h"
#include "layout/inline/measured_run.h"

namespace vesk::layout {

// Of a flow that is a list item itself, for the disc that its first line brings.
std::optional<MarkerGeometry> list_marker_geometry(const FlowItems& flow);

// Of a disc in `style`, wherever the first line of its item lies.
MarkerGeometry disc_geometry(const TextStyle& style);

}  // namespace vesk::layout
