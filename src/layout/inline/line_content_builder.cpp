#include "layout/inline/line_content_builder.h"

#include <cmath>
#include <iterator>
#include <utility>

#include "base/arithmetic.h"
#include "layout/inline/box_edges.h"

namespace vesk::layout {

LineContent LineContentBuilder::build(const LineView& line, const std::optional<JustifyPlan>& plan,
                                      const LineMetrics& metrics) {
  piecer_.measure(line.data.cluster_range);
  place_parts(line, plan, piecer_, placed_);
  place_edge_rooms(line, placed_);
  children_.clear();
  clusters_.clear();
  handed_on_.reset();

  for (const PlacedPart& placed : placed_) {
    const auto* run = std::get_if<tessel::GlyphRun>(placed.part);
    if (run == nullptr) {
      add_box(std::get<tessel::PositionedInlineBox>(*placed.part), placed.x, plan.has_value(), metrics);
      continue;
    }
    pieces_.clear();
    if (plan) {
      cut_justified_run(paragraph_.layout, *run, *plan, pieces_);
    } else {
      cut_run(line, *run, piecer_, pieces_);
    }
    add_run(line, *run, placed, metrics);
  }

  // Lines are kept for as long as their pages are, so they get lists of just their size.
  content_.children.assign(std::make_move_iterator(children_.begin()), std::make_move_iterator(children_.end()));
  content_.clusters.assign(clusters_.begin(), clusters_.end());
  return std::exchange(content_, {});
}

void LineContentBuilder::add_box(const tessel::PositionedInlineBox& box, double x, bool is_justified,
                                 const LineMetrics& metrics) {
  const AtomicBox& atomic = paragraph_.boxes[box.index];
  const FlowItem& item = paragraph_.flow.items[box.id];
  const double left = is_justified ? ceil_to_grid(x + atomic.inset.left) : x + atomic.inset.left;
  const double baseline = metrics.baseline - item.baseline_shift;

  if (atomic.inline_block) {
    const BoxFragment& block = *atomic.inline_block;
    // The text of a column is centred on its axis, whatever its baseline (CSS Writing Modes 3 §4.2).
    const double top = paragraph_.flow.is_vertical
                           ? (metrics.excess + metrics.height - box.height - atomic.depth) / 2 + atomic.inset.top
                           : baseline - box.height + atomic.inset.top;
    children_.emplace_back(BoxFragment{left, top, block.width, block.height, block.node, block.children});
    return;
  }
  const double box_top = std::get<ImageItem>(*item.source).align_top ? 0 - item.baseline_shift : baseline - box.height;
  children_.emplace_back(ImageFragment{.x = left,
                                       .y = box_top + atomic.inset.top,
                                       .width = box.width - atomic.inset.horizontal(),
                                       .height = box.height - atomic.inset.vertical(),
                                       .item = static_cast<std::uint32_t>(box.id),
                                       .padding = atomic.inset});
}

void LineContentBuilder::add_run(const LineView& line, const tessel::GlyphRun& run, const PlacedPart& placed,
                                 const LineMetrics& metrics) {
  const FlowItem& item = paragraph_.flow.items[run.style->brush];
  const TextDetails details = details_of(line, item, run);
  if (run.text_range.end == item.range.end) pieces_.back().width -= item.edge_extent;
  // The room before the item's first glyph lies outside its text, on its right when it reads right to left.
  const bool has_lead = run.text_range.start == item.range.start && item.lead_room > 0;
  if (has_lead) pieces_.front().width -= item.lead_room;

  // Whether the clusters on either side of this one were shaped in one piece.
  const auto shaped_across = [&](std::uint32_t cluster) {
    return cluster > 0 && cluster < paragraph_.layout.clusters.size() &&
           !paragraph_.layout.clusters[cluster].starts_run;
  };
  std::vector<ClusterPosition>& clusters = clusters_;
  for (const RunPiece& piece : pieces_) {
    const tessel::TextRange range = paragraph_.layout.text_range(piece.clusters);
    const auto first_cluster = static_cast<std::uint32_t>(clusters.size());
    const double lead = has_lead && &piece == &pieces_.front() ? item.lead_room : 0;
    const auto extent =
        piecer_.piece_clusters(piece.clusters, {piece.cluster_extra, details.leading_trim, lead}, clusters);
    if (run.is_rtl()) piecer_.mirror(piece.clusters, piece.width, std::span(clusters).subspan(first_cluster));
    const double offset = run.is_rtl() ? placed.width - piece.offset - piece.width - lead : piece.offset + lead;
    TextFragment text{.x = placed.x + offset,
                      .y = metrics.max_rise - item.baseline_shift + metrics.excess,
                      .width = piece.width,
                      .height = metrics.content_height,
                      .cluster_extra = piece.cluster_extra,
                      .item = run.style->brush,
                      .start = range.start,
                      .end = range.end,
                      .first_cluster = first_cluster,
                      .cluster_count = piece.clusters.size(),
                      .snap_glyphs = extent.snap_glyphs,
                      .shaped_with_previous = shaped_across(piece.clusters.start),
                      .shaped_with_next = shaped_across(piece.clusters.end)};
    if (&piece == &pieces_.front()) draw_with_grapheme_start(text, piece.clusters, details);
    add_text(text, details);
  }
}

// A host shapes each piece of text on its own, and a mark shaped without its base lands wherever its outline lies,
// often before its origin. So a piece that begins inside a grapheme hands the clusters of that grapheme's characters
// to the piece that holds its start. It keeps its bytes and its room, which the page's text and hit areas need.
void LineContentBuilder::draw_with_grapheme_start(TextFragment& text, tessel::IndexRange clusters,
                                                  const TextDetails& details) {
  const auto continues_grapheme = [&](std::uint32_t cluster) {
    const tessel::ClusterData& data = paragraph_.layout.clusters[cluster];
    return data.is_ligature_component && !data.starts_grapheme;
  };
  std::uint32_t continued = 0;
  while (continued < text.cluster_count && continues_grapheme(clusters.start + continued)) ++continued;
  if (continued == 0) return;
  const std::optional<std::size_t> held_by = grapheme_start_holder(text);
  if (!held_by) return;
  auto& holder = std::get<TextFragment>(children_[*held_by]);

  const double shift = text.x + details.glyph_offset - (holder.x + content_.details_of(holder).glyph_offset);
  for (ClusterPosition& position : std::span(clusters_).subspan(text.first_cluster, continued)) {
    position.x += shift;
  }
  holder.cluster_count += continued;
  text.first_cluster += continued;
  text.cluster_count -= continued;
  if (text.cluster_count == 0) handed_on_ = HandedOn{.holder = *held_by, .end = text.end};
}

// The piece before `text` whose clusters lie just before its own, passing over pieces that have handed theirs on.
// A letter with a mark in each of many elements hands them all to one piece, which is remembered, so that finding it
// does not take longer with each mark.
std::optional<std::size_t> LineContentBuilder::grapheme_start_holder(const TextFragment& text) const {
  const auto holds_up_to = [&](std::size_t index) {
    const auto* before = std::get_if<TextFragment>(&children_[index]);
    return before != nullptr && before->first_cluster + before->cluster_count == text.first_cluster;
  };
  if (handed_on_ && handed_on_->end == text.start && handed_on_->holder < children_.size() &&
      holds_up_to(handed_on_->holder)) {
    return handed_on_->holder;
  }
  std::uint32_t start = text.start;
  for (std::size_t index = children_.size(); index-- > 0;) {
    const auto* before = std::get_if<TextFragment>(&children_[index]);
    if (before == nullptr || before->end != start) return std::nullopt;
    if (before->cluster_count > 0) return holds_up_to(index) ? std::optional(index) : std::nullopt;
    start = before->start;
  }
  return std::nullopt;
}

void LineContentBuilder::add_text(TextFragment text, const TextDetails& details) {
  if (paragraph_.flow.items[text.item].ruby_spread && merge_into_spread_base(text)) return;
  content_.set_details(text, details);
  children_.emplace_back(text);
}

// Spreading cuts a base into many runs, but its annotation has to be placed over all of them together.
bool LineContentBuilder::merge_into_spread_base(const TextFragment& text) {
  auto* base = children_.empty() ? nullptr : std::get_if<TextFragment>(&children_.back());
  if (base == nullptr || base->item != text.item || base->end != text.start ||
      !(std::fabs(text.x - (base->x + base->width)) < 0.5))
    return false;
  for (ClusterPosition& cluster : std::span(clusters_).subspan(text.first_cluster)) cluster.x += text.x - base->x;
  base->width = text.x + text.width - base->x;
  base->end = text.end;
  base->cluster_count += text.cluster_count;
  return true;
}

TextDetails LineContentBuilder::details_of(const LineView& line, const FlowItem& item,
                                           const tessel::GlyphRun& run) const {
  TextDetails details;
  if (const auto host = resources_.host_metrics.peek_normal_line(item.style.host_font()); host && host->content) {
    details.content_metrics = host->content;
    details.box_metrics = item_box_snap(*item.style, *host->content);
  }
  // Every piece of a base that is made of several items is spread, and moved, as the base is.
  if (const FlowItem* base = paragraph_.flow.ruby_base_of(item); base != nullptr && base->ruby_spread) {
    const RubySpread spread = base->ruby_spread->on_line(base->ruby_range, line.data.text_range);
    details.ruby_gap = spread.gap;
    details.ruby_spread_before = spread.start_overhang;
    details.ruby_spread_after = spread.end_overhang;
    details.glyph_offset = spread.base_shift;
  }
  // The host draws the full-width glyph, whose blank half has to go before the origin. Mirrored, it has none there.
  if (run.style->font_features == resources_.fonts.features().half_width && !run.is_rtl())
    details.leading_trim = 0.5F * item.style.font_size();
  return details;
}

}  // namespace vesk::layout
