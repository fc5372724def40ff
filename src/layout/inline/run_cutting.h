// Cuts a glyph run into the pieces that are painted, each from an origin of its own: words, stretches that
// justification spaces alike, and ideographs that would otherwise drift off the grid.
#pragma once

#include <vector>

#include "layout/inline/cluster_pieces.h"
#include "layout/inline/justify.h"
#include "layout/inline/line_view.h"

namespace vesk::layout {

struct RunPiece {
  tessel::IndexRange clusters;
  double offset = 0;  // From the edge at which the run starts, in its own direction.
  double width = 0;
  double cluster_extra = 0;
};

// Both append at least one piece, in logical order.
void cut_justified_run(const tessel::Layout& layout, const tessel::GlyphRun& run, const JustifyPlan& plan,
                       std::vector<RunPiece>& pieces);
// `piecer` has measured the line.
void cut_run(const LineView& line, const tessel::GlyphRun& run, ClusterPiecer& piecer, std::vector<RunPiece>& pieces);

}  // namespace vesk::layout
