// The loop over a container's children: margins, clearance, forced breaks, and the container's own box.
#include "layout/block/block_flow.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

#include "base/result.h"
#include "layout/block/resume.h"

namespace vesk::layout {

LayoutResult<LayoutOutcome> layout_container(const LayoutPass& pass, FormattingNodeId node,
                                             const LayoutConstraints& constraints, const BreakToken* token,
                                             ContainerRole role) {
  VESK_TRY(style, container_layout_style(pass.tree, node));
  return BlockFlow(pass, node, *style, constraints, token, role).run();
}

BlockFlow::BlockFlow(const LayoutPass& pass, FormattingNodeId node, const style::LayoutStyle& style,
                     const LayoutConstraints& constraints, const BreakToken* token, ContainerRole role)
    : pass_(pass),
      id_(node),
      node_(pass.tree.node(node)),
      style_(style),
      constraints_(constraints),
      token_(token),
      role_(role),
      padding_(used_paddings(style, constraints.inline_size)),
      content_width_(non_negative(constraints.inline_size - padding_.left - padding_.right)),
      remaining_(constraints.available_block_size.value_or(std::numeric_limits<double>::infinity())),
      bands_(FloatBands::from_incoming(constraints.float_intrusion, content_width_)) {}

LayoutResult<LayoutOutcome> BlockFlow::run() {
  VESK_TRY(first, resume_point(node_.children, token_));
  if (token_) {
    for (const FloatBreak& cut : token_->floats) {
      if (cut.depth == 0) VESK_CHECK(resume_float(cut));
    }
  } else {
    enter();
    if (!node_.children.empty() && is_marker_line(node_.children.back())) VESK_CHECK(place_marker_line());
  }
  for (std::uint32_t index = first; index < node_.children.size(); ++index) {
    VESK_TRY(stop, place_child(index, token_ && index == first));
    if (stop) return outcome_of(*std::move(stop));
  }
  return finish();
}

// The top padding and margin belong to the container's first page only.
void BlockFlow::enter() {
  const double margin = role_ == ContainerRole::Root ? used_margins(style_, constraints_.inline_size).top : 0;
  cursor_ = padding_.top + non_negative(margin);
  remaining_ -= cursor_;
  if (role_ == ContainerRole::Root) {
    const double folded = pass_.tree.root_top_margin_in_padding().resolve(constraints_.inline_size);
    leading_margin_ = non_negative(margin) + std::clamp(folded, 0.0, padding_.top);
  }
  discard_top_margin_ = role_ == ContainerRole::ChildCollapsedThroughTop;
}

BlockFlow::Step BlockFlow::place_child(std::uint32_t index, bool resumed) {
  VESK_CHECK(pass_.cancel.check());
  const FormattingNodeId id = node_.children[index];
  VESK_TRY(style, container_layout_style(pass_.tree, id));
  const Child child{{id, index}, pass_.tree.node(id), *style, resumed};
  if (is_marker_line(id)) return kGoOn;
  return is_floated(*style) ? place_float(child) : place_in_flow(child);
}

bool BlockFlow::is_marker_line(FormattingNodeId id) const {
  const auto* flow = pass_.tree.node(id).as<InlineFlow>();
  return flow && flow->marker_only;
}

BlockFlow::Step BlockFlow::place_in_flow(const Child& child) {
  open_line_.reset();
  if (breaks_before(child)) return stop_before(child, sealed_height());
  VESK_TRY(in_flow, approach(child));
  const double leading = fragments_.empty() ? leading_margin_ : 0;
  if (!margin_may_give_way(in_flow, leading)) return place_approached(in_flow);

  // A margin at the top of a page may push all that follows it to the next page, where the margin is dropped. Content
  // that fits below a margin there is better off there, but content that takes a whole page or more, such as a
  // picture scaled to the page, would only leave this page blank: it starts here without the margin, and overflows
  // the page's end as it would anywhere.
  const Attempt before{cursor_, remaining_, fragments_.size(), placed_floats_.size(), cut_floats_.size()};
  InFlow without_margin = in_flow;
  VESK_TRY(moved_on, place_approached(in_flow));
  if (!left_blank(moved_on, before)) return moved_on;
  const auto first_new = [&] { return fragments_.begin() + static_cast<std::ptrdiff_t>(before.fragments); };
  const std::pair after_moving_on{cursor_, remaining_};
  std::vector<Fragment> blank(std::make_move_iterator(first_new()), std::make_move_iterator(fragments_.end()));
  fragments_.erase(first_new(), fragments_.end());

  cursor_ = before.cursor - leading;
  remaining_ = before.remaining + leading;
  without_margin.margin = 0;
  VESK_TRY(at_top, place_approached(without_margin));
  const bool fills_page = cursor_ + kLineTolerance >= before.cursor + before.remaining;
  const bool took_floats = placed_floats_.size() != before.placed_floats || cut_floats_.size() != before.cut_floats;
  if (fills_page || took_floats) {
    leading_margin_ = 0;
    return at_top;
  }
  std::tie(cursor_, remaining_) = after_moving_on;
  open_line_.reset();
  fragments_.erase(first_new(), fragments_.end());
  std::ranges::move(blank, std::back_inserter(fragments_));
  return moved_on;
}

BlockFlow::Step BlockFlow::place_approached(InFlow& child) {
  if (const auto* flow = child.node.as<InlineFlow>()) return place_paragraph(child, *flow);
  if (const auto* leaf = child.node.as<SizedLeaf>()) return place_leaf(child, *leaf);
  if (child.node.is<BlockContainer>()) return place_container(child);
  if (child.node.is<Table>()) return place_table(child);
  return invalid_layout("table rows and cells appear only inside a table");
}

// Only where the child would have the whole page without the margins above it.
bool BlockFlow::margin_may_give_way(const InFlow& child, double leading) const {
  const double margin = child.margin + leading;
  const auto& page = constraints_.fragmentainer_block_size;
  return margin > 0 && must_place(child) && page && remaining_ + leading + kLineTolerance >= *page;
}

// The child ended the page, and nothing with a size or a float came of it.
bool BlockFlow::left_blank(const Step& step, const Attempt& before) const {
  if (!*step || placed_floats_.size() != before.placed_floats || cut_floats_.size() != before.cut_floats) return false;
  return std::all_of(fragments_.begin() + static_cast<std::ptrdiff_t>(before.fragments), fragments_.end(),
                     [](const Fragment& fragment) { return !(fragment_height(fragment) > 0); });
}

bool BlockFlow::breaks_before(const Child& child) {
  const bool asked = std::exchange(break_after_previous_, child.style.break_after == style::BreakBetween::Column) ||
                     child.style.break_before == style::BreakBetween::Column;
  return asked && fragmented() && !child.resumed && !at_top_of_empty_page();
}

// Works out the gap above a child. A margin at a page break is dropped (CSS Fragmentation 3 §5.2).
LayoutResult<BlockFlow::InFlow> BlockFlow::approach(const Child& child) {
  InFlow next{child, resolve_horizontal_box(child.style, content_width_, placement_in(style_))};
  if (child.resumed && (child.node.is<BlockContainer>() || child.node.is<Table>())) {
    VESK_ASSIGN(next.token, descend_token(*token_));
  }
  if (!next.token) VESK_ASSIGN(next.top_margin, through_collapsed_top(pass_.tree, child.step.node, content_width_));
  next.uncleared_margin = non_negative(pending_margin_.joined(next.top_margin).size());
  if (std::exchange(discard_top_margin_, false)) next.top_margin = {};
  if (child.resumed) return next;

  next.margin = pending_margin_.joined(next.top_margin).size();
  clear_to(next, bands_.bottom_for(child.style.clear));
  if (applied_margin_ > 0) next.margin = non_negative(next.margin - applied_margin_);
  if (at_top_of_empty_page()) next.margin = std::fmin(next.margin, non_negative(remaining_));
  return next;
}

// Clearance takes the place of the child's margin (CSS 2.1 §9.5.2).
void BlockFlow::clear_to(InFlow& child, double offset) {
  if (!(offset > top_of(child))) return;
  remaining_ = non_negative(page_bottom() - offset);
  cursor_ = offset;
  child.margin = 0;
  child.cleared = true;
}

// For content that flows around floats, and begins `inset` below the child's top.
void BlockFlow::find_room(InFlow& child, InlineSpan span, double inset) {
  const double y = top_of(child) + inset;
  if (const double room = bands_.first_offset_with_room(span, y); room > y) clear_to(child, room);
}

// For a box that cannot flow around them (CSS 2.1 §9.5).
void BlockFlow::avoid_floats(InFlow& child, InlineSpan span) {
  clear_to(child, bands_.first_offset_without_overlap(span, top_of(child)));
}

BoxFragment BlockFlow::box_of(const InFlow& child, double y, double height) const {
  return {padding_.left + child.box.margin_left, y, child.box.border_box_width, height, child.step.node};
}

// An empty box takes no room, and the margins above and below it collapse.
void BlockFlow::place_empty(const InFlow& child) {
  fragments_.emplace_back(box_of(child, top_of(child), 0));
  collapse_through(child);
}

void BlockFlow::collapse_through(const InFlow& child) {
  const auto below = CollapsedMargin::of(used_margins(child.style, content_width_).bottom);
  pending_margin_ = child.cleared ? below : pending_margin_.joined(child.top_margin).joined(below);
  applied_margin_ = child.cleared ? child.uncleared_margin : 0;
}

void BlockFlow::advance_past(const InFlow& child, double height) {
  remaining_ = remaining_ - child.margin - height;
  pending_margin_ = CollapsedMargin::of(used_margins(child.style, content_width_).bottom);
  applied_margin_ = 0;
}

// Nothing of the child goes on this page, so one that earlier pages hold part of stays where it was.
BlockFlow::Stop BlockFlow::stop_before(const Child& child, double height) const {
  if (!child.resumed) return {height, token_before(child.step)};
  BreakToken token = *token_;
  std::erase_if(token.floats, [](const FloatBreak& cut) { return cut.depth == 0; });
  return {height, std::move(token)};
}

BlockFlow::Stop BlockFlow::stop_inside(const Child& child, BreakToken token) const {
  return {cursor_, lift_token(std::move(token), child.step)};
}

LayoutOutcome BlockFlow::finish() {
  // The last margin of a root would only add blank space to the end of a chapter.
  const bool keeps_tail = role_ == ContainerRole::Root && padding_.top == 0;
  const bool keeps_floats = keeps_tail || establishes_formatting_context(style_) || node_.is<TableCell>();

  if (marker_line_ && !fragments_.empty()) cursor_ = std::fmax(cursor_, marker_line_->second);
  double height = keeps_floats ? sealed_height() : cursor_;
  if (!keeps_tail) {
    height += std::fmin(pending_margin_.size(), non_negative(remaining_));
    remaining_ -= pending_margin_.size();
  }
  height += std::fmin(padding_.bottom, non_negative(remaining_));

  // A cell's height is the least that it takes: it grows to hold its content, where a block's content overflows.
  const std::optional<double> fixed = resolve_fixed_height(style_, padding_.vertical());
  if (fixed) height = node_.is<TableCell>() ? std::fmax(*fixed, height) : *fixed;
  LayoutOutcome outcome = outcome_of({height});
  if (!keeps_floats) {
    std::erase_if(placed_floats_, [&](const EscapedFloat& band) { return !(band.bottom > cursor_ + kFloatTolerance); });
    outcome.float_bands = std::move(placed_floats_);
  }
  return outcome;
}

LayoutOutcome BlockFlow::outcome_of(Stop stop) {
  if (!cut_floats_.empty()) {
    std::vector<FloatBreak>& floats = stop.token ? stop.token->floats : stop.token.emplace().floats;
    floats.insert(floats.begin(), std::move_iterator(cut_floats_.begin()), std::move_iterator(cut_floats_.end()));
  }
  if (marker_line_ && !fragments_.empty()) {
    stop.height = std::fmax(stop.height, marker_line_->second);
    fragments_.push_back(std::move(marker_line_->first));
  }
  // The fragment lives as long as its page is kept, and would keep the room that growing left over with it.
  fragments_.shrink_to_fit();
  return {{0, 0, constraints_.inline_size, stop.height, id_, std::move(fragments_)}, std::move(stop.token)};
}

}  // namespace vesk::layout
