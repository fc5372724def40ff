/*
 * Recomputes the advances of shaped clusters in 16.16 fixed point and sums them into x positions.
 * A stretch goes through measure first, because drift_before, piece_clusters and mirror read the
 * advances it stores, indexed from the start of that stretch. piece_clusters then appends
 * positions that run rightwards, and mirror rewrites them in place where they must run leftwards.
 * The next measure replaces the stored advances, so one stretch has to be finished before another
 * begins.
 */
#include "layout/inline/cluster_pieces.h"

#include <algorithm>
#include <cmath>

#include "base/arithmetic.h"
#include "layout/fragment/wide_characters.h"
#include "layout/inline/character_sets.h"

namespace vesk::layout {
namespace {

constexpr double kFixedOne = 65536;

double whole_part(double value) { return static_cast<double>(saturating_cast<std::int64_t>(value)); }
// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
double nearest_whole(double value) { return whole_part(value + std::copysign(0.5, value)); }

double spacing_of(const tessel::Layout& layout, const tessel::ClusterData& cluster) {
  const tessel::ResolvedStyle& style = layout.styles[cluster.style_index];
  return double{style.letter_spacing} + (tessel::is_space(cluster.character) ? style.word_spacing : 0);
}

}  // namespace

FixedPointScale::FixedPointScale(float font_size, std::uint16_t units_per_em)
    : font_size_(font_size), units_per_em_(units_per_em), scale_(nearest_whole(font_size * kFixedOne)) {}

// Doubles hold these whole numbers exactly at any size that can be read, and saturate where integers would overflow.
double FixedPointScale::hb_fixed_cluster_advance(float advance, double spacing) const {
  if (!(font_size_ > 0)) return advance;
  // Spacing is taken off first, because it is not in font units and must come back unrounded. At
  // size 10 with 1000 units per em, an advance of 3.33 gives 333 units, 333 * 655360 / 1000 is cut
  // to 218234, and the result is about 3.329987.
  const double units = nearest_whole((advance - spacing) * units_per_em_ / font_size_);
  return spacing + whole_part(units * scale_ / units_per_em_) / kFixedOne;
}

bool is_cjk_run(const tessel::Layout& layout, tessel::IndexRange clusters) {
  return std::ranges::all_of(layout.clusters_in(clusters), [](const tessel::ClusterData& cluster) {
    return is_wide_character(cluster.character) || cluster.character == U'·';
  });
}

void ClusterPiecer::measure(tessel::IndexRange clusters) {
  first_ = clusters.start;
  drifts_.clear();
  advances_.resize(clusters.size());
  const tessel::ClusterData* cluster = layout_.clusters.data() + clusters.start;
  for (auto advance = advances_.begin(); advance != advances_.end();) {
    const std::uint32_t run_index = cluster->run_index;
    const tessel::RunData& run = layout_.runs[run_index];
    const FixedPointScale scale(run.font_size, run.face->metrics().units_per_em);
    // The end is tested before the cluster is read, since the cluster pointer may by then lie past
    // the stretch.
    for (; advance != advances_.end() && cluster->run_index == run_index; ++advance, ++cluster)
      *advance = scale.hb_fixed_cluster_advance(cluster->advance, spacing_of(layout_, *cluster));
  }
}

// Entry k sums the drift of clusters first_ to first_ + k, so the answer lies in the entry of the
// cluster before. With first_ at 10, asking for 13 fills the entries of 10, 11 and 12 and returns
// the third. The cluster must not precede first_.
double ClusterPiecer::drift_before(std::uint32_t cluster) {
  if (cluster == first_) return 0;
  for (auto i = first_ + static_cast<std::uint32_t>(drifts_.size()); i < cluster; ++i)
    drifts_.push_back((drifts_.empty() ? 0 : drifts_.back()) + (advance(i) - layout_.clusters[i].advance));
  return drifts_[cluster - first_ - 1];
}

// Ideographs at a size off the grid would drift visibly in floats, so they are summed exactly and snapped when painted.
ClusterPiecer::Extent ClusterPiecer::piece_clusters(tessel::IndexRange clusters, PieceSpacing spacing,
                                                    std::vector<ClusterPosition>& positions) const {
  if (clusters.empty()) return {};
  const tessel::ClusterData& first = layout_.clusters[clusters.start];
  const double size = layout_.runs[first.run_index].font_size;
  if (is_cjk_run(layout_, clusters) && layout_.styles[first.style_index].word_spacing == 0 &&
      floor_to_grid(size) != size)
    return {accumulate<double>(clusters, spacing, positions), true};
  return {accumulate<float>(clusters, spacing, positions), false};
}

template <typename Accumulator>
double ClusterPiecer::accumulate(tessel::IndexRange clusters, PieceSpacing spacing,
                                 std::vector<ClusterPosition>& positions) const {
  // The lead is shared by the first character and the marks it carries, as their letter spacing is.
  std::uint32_t lead_end = clusters.start + 1;
  // A lead of 6 on a character with one mark takes 3 from each of the two advances.
  if (spacing.lead != 0) {
    while (lead_end < clusters.end && is_attached_mark(layout_.clusters[lead_end].character)) ++lead_end;
  }
  const double lead_share = spacing.lead / (lead_end - clusters.start);
  Accumulator x = 0;
  for (std::uint32_t i = clusters.start; i < clusters.end; ++i) {
    positions.push_back({x - spacing.shift, layout_.clusters[i].text_offset});
    const bool mark_follows =
        spacing.extra != 0 && i + 1 < clusters.end && is_attached_mark(layout_.clusters[i + 1].character);
    x += static_cast<Accumulator>((mark_follows ? 0 : spacing.extra) + advance(i) - (i < lead_end ? lead_share : 0));
  }
  return x;
}

// With the right edge at 100, a cluster at 10 whose advance of 12 holds 2 of spacing moves to 100
// - 10 - 10 = 80. The span must begin at the position of the range's first cluster, not at that of
// an earlier piece.
void ClusterPiecer::mirror(tessel::IndexRange clusters, double right_edge, std::span<ClusterPosition> positions) const {
  for (std::uint32_t i = clusters.start; i < clusters.end; ++i) {
    // Spacing follows a character, so here it lies to the left of the glyph.
    const double glyph_advance = advance(i) - spacing_of(layout_, layout_.clusters[i]);
    ClusterPosition& position = positions[i - clusters.start];
    position.x = right_edge - position.x - glyph_advance;
  }
}

}  // namespace vesk::layout
