// Turns stretches of a shaped paragraph into the cluster positions that are painted.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "layout/fragment/fragment.h"
#include "tessel/layout.h"

namespace vesk::layout {

// Scales the advances of a face as a shaper does that works in 16.16 fixed point.
class FixedPointScale {
 public:
  FixedPointScale(float font_size, std::uint16_t units_per_em);

  // `spacing` is the part of `advance` that did not come from the font.
  double hb_fixed_cluster_advance(float advance, double spacing) const;

 private:
  double font_size_;
  double units_per_em_;
  double scale_;
};

// Whether the clusters are all full-width characters or middle dots, which are set on an even pitch.
bool is_cjk_run(const tessel::Layout& layout, tessel::IndexRange clusters);

struct PieceSpacing {
  double extra = 0;  // Follows every character, or the last of the marks that it carries.
  double shift = 0;  // Draws every cluster this far to the left, and changes no advance.
  double lead = 0;   // Of the first cluster's advance, the room that lies before its glyph and outside the piece.
};

// Knows the fixed-point advances of one stretch of clusters at a time, such as a line.
class ClusterPiecer {
 public:
  explicit ClusterPiecer(const tessel::Layout& layout) : layout_(layout) {}

  void measure(tessel::IndexRange clusters);

  double advance(std::uint32_t cluster) const { return advances_[cluster - first_]; }
  // How much wider the stretch is in fixed point than in the engine, from its start up to this cluster.
  double drift_before(std::uint32_t cluster);

  struct Extent {
    double advance = 0;
    bool snap_glyphs = false;
  };

  // Appends the position of each cluster, running rightwards from 0.
  Extent piece_clusters(tessel::IndexRange clusters, PieceSpacing spacing,
                        std::vector<ClusterPosition>& positions) const;

  // Makes those positions run leftwards from `right_edge` instead.
  void mirror(tessel::IndexRange clusters, double right_edge, std::span<ClusterPosition> positions) const;

 private:
  template <typename Accumulator>
  double accumulate(tessel::IndexRange clusters, PieceSpacing spacing, std::vector<ClusterPosition>& positions) const;

  const tessel::Layout& layout_;
  std::uint32_t first_ = 0;
  std::vector<double> advances_;
  std::vector<double> drifts_;  // Filled as far as it has been asked for.
};

}  // namespace vesk::layout
