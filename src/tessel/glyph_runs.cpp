/*
 * Walks the items of a line in visual order and yields boxes and glyph runs with their positions.
 * `next` drains the text item under way through `take_glyph_run` before it fetches another, and
 * `leftmost_stretch` finds the next piece of equal style at that item's left side. `advance_` adds
 * up the widths yielded so far, so each position depends on the calls before it.
 */
#include "tessel/glyph_runs.h"

namespace vesk::tessel {
namespace {

// Restyling can leave neighbours with equal styles under different indices.
bool joins_glyph_run(const Layout& layout, const ClusterData& member, const ClusterData& other) {
  if (is_newline(other.character)) return false;
  return other.style_index == member.style_index ||
         layout.styles[other.style_index] == layout.styles[member.style_index];
}

// The leftmost stretch of `range` that has one style, or its leftmost character when that is a newline.
IndexRange leftmost_stretch(const Layout& layout, IndexRange range) {
  const std::vector<ClusterData>& clusters = layout.clusters;
  // `range` must not be empty and must have one direction, since its first cluster decides for
  // all. Right to left, the leftmost character is the last in text order: for clusters 4 to 8 with
  // a style change at 6, {6, 9} comes first and {4, 6} second.
  if (clusters[range.start].is_rtl()) {
    std::uint32_t start = range.end - 1;
    if (is_newline(clusters[start].character)) return {start, range.end};
    while (start > range.start && joins_glyph_run(layout, clusters[start], clusters[start - 1])) --start;
    return {start, range.end};
  }
  std::uint32_t end = range.start + 1;
  if (is_newline(clusters[range.start].character)) return {range.start, end};
  while (end < range.end && joins_glyph_run(layout, clusters[end - 1], clusters[end])) ++end;
  return {range.start, end};
}

}  // namespace

std::optional<PositionedItem> GlyphRunIter::next() {
  // Loops because a text item that holds only a newline yields no run.
  while (true) {
    if (const std::optional<GlyphRun> run = take_glyph_run()) return *run;
    if (next_item_ == line_->item_range.end) return std::nullopt;
    const LineItemData& item = layout_->line_items[next_item_++];
    if (item.kind == LineItemData::Kind::InlineBox) return take_box(item.index);
    remaining_ = item.cluster_range;
  }
}

PositionedInlineBox GlyphRunIter::take_box(std::uint32_t index) {
  const InlineBox& box = layout_->inline_boxes[index].box;
  // Read before `advance_` grows, because `x` is the left edge.
  const float x = position();
  advance_ += box.width;
  return {box.id, index, x, line_->baseline - box.height, box.width, box.height};
}

std::optional<GlyphRun> GlyphRunIter::take_glyph_run() {
  while (!remaining_.empty()) {
    const IndexRange range = leftmost_stretch(*layout_, remaining_);
    const ClusterData& first = layout_->clusters[range.start];
    // Shrinks `remaining_` before the newline check, so that a skipped newline is not met again.
    // Its advance is not added either.
    remaining_ = first.is_rtl() ? IndexRange{remaining_.start, range.start} : IndexRange{range.end, remaining_.end};
    if (is_newline(first.character)) continue;

    const GlyphRun run{.run = &layout_->runs[first.run_index],
                       .style = &layout_->styles[first.style_index],
                       .cluster_range = range,
                       .text_range = layout_->text_range(range),
                       .bidi_level = first.bidi_level,
                       .offset = position(),
                       .baseline = line_->baseline,
                       .advance = layout_->advance(range)};
    advance_ += run.advance;
    return run;
  }
  return std::nullopt;
}

}  // namespace vesk::tessel
