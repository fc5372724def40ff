#include "layout/inline/part_placement.h"

#include <algorithm>
#include <utility>

#include "base/arithmetic.h"
#include "base/overloaded.h"
#include "base/white_space.h"

namespace vesk::layout {
namespace {

// Follows the items of a line from left to right, and says how far snapping has moved the current one: each item
// starts after the advance of the one before it, rounded up. A justified line counts its width that way, so rounding
// its starts instead, which the shares take off the grid, would carry the line past its margin. A box keeps its own
// width, but it still comes after the text before it.
class ItemChain {
 public:
  double shift_by_advance(const FlowItem& item, double advance) {
    if (std::exchange(item_, &item) != &item) {
      const double padding = snap_up_to_grid(item_advance_) - item_advance_;
      if (padding > 1.0 / 1024) shift_ += padding;
      item_advance_ = 0;
    }
    item_advance_ += advance;
    return shift_;
  }

 private:
  const FlowItem* item_ = nullptr;
  double item_advance_ = 0;
  double shift_ = 0;
};

void place_plainly(const LineView& line, std::vector<PlacedPart>& placed) {
  const double origin = line.data.offset;
  ItemChain chain;
  for (const tessel::PositionedItem& part : line.parts) {
    placed.push_back(match(
        part,
        [&](const tessel::GlyphRun& run) {
          return PlacedPart{&part, run.offset - origin + chain.shift_by_advance(line.item_of(run), run.advance),
                            run.advance};
        },
        [&](const tessel::PositionedInlineBox& box) {
          return PlacedPart{&part, box.x - origin + chain.shift_by_advance(line.item_of(box), 0), box.width};
        }));
  }
}

void place_justified(const LineView& line, const JustifyPlan& plan, ClusterPiecer& piecer,
                     std::vector<PlacedPart>& placed) {
  // Words are painted from origins of their own, so the drift of fixed point only builds up before the first space.
  std::uint32_t first_space = line.data.cluster_range.start;
  while (first_space < line.data.cluster_range.end && !is_white_space(line.layout().clusters[first_space].character))
    ++first_space;

  const double origin = line.data.offset;
  ItemChain chain;
  std::uint32_t shares = 0;
  for (const tessel::PositionedItem& part : line.parts) {
    const double stretch = plan.share() * shares;
    if (const auto* box = std::get_if<tessel::PositionedInlineBox>(&part)) {
      placed.push_back({&part, box->x - origin + stretch + chain.shift_by_advance(line.item_of(*box), 0), box->width});
      continue;
    }
    const auto& run = std::get<tessel::GlyphRun>(part);
    const double drift = run.cluster_range.start <= first_space ? piecer.drift_before(run.cluster_range.start) : 0;
    const double x = run.offset - origin + drift + stretch;
    const std::uint32_t own_shares = plan.shares_before(run.text_range.end) - plan.shares_before(run.text_range.start);
    placed.push_back(
        {&part, x + chain.shift_by_advance(line.item_of(run), run.advance), run.advance + plan.share() * own_shares});
    shares += own_shares;
  }
}

// Items are numbered in logical order.
std::pair<std::uint64_t, std::uint32_t> logical_place(const PlacedPart& placed) {
  if (const auto* run = std::get_if<tessel::GlyphRun>(placed.part))
    return {run->style->brush, run->cluster_range.start};
  return {std::get<tessel::PositionedInlineBox>(*placed.part).id, 0};
}

}  // namespace

void place_parts(const LineView& line, const std::optional<JustifyPlan>& plan, ClusterPiecer& piecer,
                 std::vector<PlacedPart>& placed) {
  placed.clear();
  if (plan) {
    place_justified(line, *plan, piecer, placed);
  } else {
    place_plainly(line, placed);
  }
  const auto is_earlier = [](const PlacedPart& a, const PlacedPart& b) { return logical_place(a) < logical_place(b); };
  if (!std::is_sorted(placed.begin(), placed.end(), is_earlier)) std::sort(placed.begin(), placed.end(), is_earlier);
}

}  // namespace vesk::layout
