#include "layout/inline/run_cutting.h"

#include <cmath>
#include <optional>

#include "base/arithmetic.h"
#include "layout/inline/character_sets.h"

namespace vesk::layout {
namespace {

// A double dash or a double ellipsis reads as one sign, and is painted from its own start.
bool starts_repeated_dash(const tessel::Layout& layout, std::uint32_t cluster, std::uint32_t run_end) {
  const char32_t c = layout.clusters[cluster].character;
  return (is_long_dash(c) || c == U'…') && cluster + 1 < run_end && layout.clusters[cluster + 1].character == c &&
         layout.clusters[cluster - 1].character != c;
}

// Each piece ends with its space. False when there is no space.
bool cut_after_spaces(const tessel::Layout& layout, const tessel::GlyphRun& run, std::vector<RunPiece>& pieces) {
  const auto [first, end] = run.cluster_range;
  RunPiece piece{.clusters = run.cluster_range};
  bool has_space = false;
  for (std::uint32_t i = first; i < end; ++i) {
    piece.width += layout.clusters[i].advance;
    if (layout.clusters[i].character != ' ') continue;
    has_space = true;
    if (i + 1 == end || is_attached_mark(layout.clusters[i + 1].character)) continue;
    piece.clusters.end = i + 1;
    pieces.push_back(piece);
    piece = {.clusters = {i + 1, end}, .offset = piece.offset + piece.width};
  }
  piece.width = run.advance - piece.offset;
  if (has_space) pieces.push_back(piece);
  return has_space;
}

bool is_off_grid(double x) { return std::fabs(x - round_to_grid(x)) * kGridUnitsPerPixel > 0.001; }

// False when every character lies on the grid.
bool cut_where_off_grid(const tessel::Layout& layout, const tessel::GlyphRun& run, ClusterPiecer& piecer,
                        std::vector<RunPiece>& pieces) {
  const auto [first, end] = run.cluster_range;
  const double drift = piecer.drift_before(first);
  std::uint32_t start = first;
  double start_x = 0;
  double x = piecer.advance(first);
  for (std::uint32_t i = first + 1; i < end; x += piecer.advance(i++)) {
    if (!is_off_grid(drift + x) || is_attached_mark(layout.clusters[i].character)) continue;
    pieces.push_back({{start, i}, drift + start_x, x - start_x});
    start = i;
    start_x = x;
  }
  if (start != first) pieces.push_back({{start, end}, drift + start_x, x - start_x});
  return start != first;
}

}  // namespace

// A piece goes on for as long as its characters are all followed by no share, or all by one. The share after a space
// always begins a piece, so that a word is never cut from the space before it: its letters are shaped together.
void cut_justified_run(const tessel::Layout& layout, const tessel::GlyphRun& run, const JustifyPlan& plan,
                       std::vector<RunPiece>& pieces) {
  constexpr std::uint32_t kUndecided = UINT32_MAX;
  const auto [first, end] = run.cluster_range;
  const double share = plan.share();
  const auto lead = [&](std::uint32_t position) { return plan.is_cjk_start(position) ? share : 0; };
  std::span<const JustifyPlan::Opportunity> ahead = plan.opportunities_after(run.text_range.start);

  RunPiece piece{run.cluster_range, lead(run.text_range.start), layout.clusters[first].advance};
  std::uint32_t absorbed = kUndecided;
  double pen = piece.width;
  for (std::uint32_t i = first + 1; i < end; ++i) {
    const tessel::ClusterData& cluster = layout.clusters[i];
    std::uint32_t count = 0;
    if (!ahead.empty() && ahead.front().position == cluster.text_offset) {
      count = ahead.front().count;
      ahead = ahead.subspan(1);
    }
    const double gap = share * count;

    if (is_attached_mark(cluster.character)) {
      piece.width += cluster.advance;
    } else if (count < 2 && (absorbed == kUndecided || absorbed == count) && !plan.is_cjk_start(cluster.text_offset) &&
               !starts_repeated_dash(layout, i, end) && !(count > 0 && layout.clusters[i - 1].character == ' ')) {
      absorbed = count;
      piece.cluster_extra = gap;
      piece.width += gap + cluster.advance;
    } else {
      piece.clusters.end = i;
      pieces.push_back(piece);
      piece = {{i, end}, pen + gap + lead(cluster.text_offset), cluster.advance};
      absorbed = kUndecided;
    }
    pen += gap + cluster.advance;
  }
  pieces.push_back(piece);
}

void cut_run(const LineView& line, const tessel::GlyphRun& run, ClusterPiecer& piecer, std::vector<RunPiece>& pieces) {
  const tessel::Layout& layout = line.layout();
  if (cut_after_spaces(layout, run, pieces)) return;

  // An annotation is placed over a piece, and a shadow would fall across the piece before.
  const FlowItem& item = line.item_of(run);
  const bool stays_whole = item.ruby_head.has_value() || !item.style->paint.text_shadows.empty();
  if (!stays_whole && is_cjk_run(layout, run.cluster_range) && cut_where_off_grid(layout, run, piecer, pieces)) return;
  pieces.push_back({.clusters = run.cluster_range, .width = run.advance});
}

}  // namespace vesk::layout
