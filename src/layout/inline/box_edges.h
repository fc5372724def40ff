// The room that the padding, borders and margins of inline elements take on a line.
#pragma once

#include <optional>

#include "layout/fragment/fragment.h"
#include "layout/inline/flow_items.h"
#include "layout/inline/spacing_edits.h"

namespace vesk::layout {

// Sets the items' `edge_extent` and `line_start_edge`. The room before the very first character has no character to
// follow, and is returned as an addition to the indent.
float make_room_for_edges(FlowItems& flow, SpacingEdits& edits, std::optional<double> inline_size);

// The vertical extent of an element that has padding or a border, around content of a known extent.
std::optional<InlineBoxMetrics> item_box_snap(const style::InlineFormattingStyle& style, ContentMetrics content);

}  // namespace vesk::layout
