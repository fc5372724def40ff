// Where the glyph runs and boxes of a line stand in it. Each item starts on the 1/64 px grid, counted from the start
// of the item before it, and a justified line moves everything by the shares that lie to its left.
#pragma once

#include <optional>
#include <vector>

#include "layout/inline/cluster_pieces.h"
#include "layout/inline/justify.h"
#include "layout/inline/line_view.h"

namespace vesk::layout {

struct PlacedPart {
  const tessel::PositionedItem* part = nullptr;
  double x = 0;      // From the line's x.
  double width = 0;  // With the shares that follow its characters.
};

// Replaces `placed` by the parts of the line in logical order. `piecer` has measured the line.
void place_parts(const LineView& line, const std::optional<JustifyPlan>& plan, ClusterPiecer& piecer,
                 std::vector<PlacedPart>& placed);

}  // namespace vesk::layout
