// The room that the padding, borders and margins of inline elements take on a line.
#pragma once

#include <optional>
#include <vector>

#include "layout/fragment/fragment.h"
#include "layout/inline/flow_items.h"
#include "layout/inline/line_view.h"
#include "layout/inline/part_placement.h"
#include "layout/inline/spacing_edits.h"

namespace vesk::layout {

// Whether an element with this box takes room on its line before or after its content.
bool takes_inline_room(const style::InlineFragmentStyle& box);

// Sets the items' `edge_extent` and `line_start_edge`. An element's start room goes before its first item, and its end
// room after its last (CSS 2.1 §9.4.2), whatever it holds between; in right-to-left elements the start is the right.
// The room before the very first character has no character to follow, and is returned as an addition to the indent.
float make_room_for_edges(FlowItems& flow, SpacingEdits& edits, std::optional<double> inline_size);

// Moves the room of the elements' sides on a line beside the glyphs where the sides are drawn, once the line's parts
// stand in their order.
void place_edge_rooms(const LineView& line, std::vector<PlacedPart>& placed);

// The vertical extent of an element that has padding or a border, around content of a known extent.
std::optional<InlineBoxMetrics> item_box_snap(const style::InlineFormattingStyle& style, ContentMetrics content);

}  // namespace vesk::layout
