// Containers, leaves and tables as children of a flow.
#include <limits>
#include <utility>

#include "base/arithmetic.h"
#include "base/result.h"
#include "layout/block/block_flow.h"
#include "layout/block/resume.h"
#include "layout/block/table_layout.h"

namespace vesk::layout {

BlockFlow::Step BlockFlow::place_container(InFlow& child) {
  VESK_TRY(outcome, lay_out_container(child));
  auto& [content, rest, escaped_floats] = outcome;
  // A box of nothing but floats and empty boxes takes no room either: its margins collapse through it, and its floats
  // stand where its top would be if it had a bottom border.
  const bool empty = !rest && content.height <= 0;
  if (content.children.empty()) {
    if (empty) {
      place_empty(child);
      return kGoOn;
    }
    // A box of nothing but padding is not worth starting.
    if (rest && content.height > 0 && !child.resumed && !must_place(child)) return stop_before(child, sealed_height());
  }

  const double height = content.height;
  BoxFragment box = box_of(child, round_to_grid(top_of(child)), height);
  box.children = std::move(content.children);
  adopt_floats(escaped_floats, child.box, box.y);
  if (empty) {
    fragments_.emplace_back(std::move(box));
    collapse_through(child);
    return kGoOn;
  }
  cursor_ = box.y + height;
  fragments_.emplace_back(std::move(box));
  if (rest) return stop_inside(child, *std::move(rest));
  advance_past(child, height);
  return kGoOn;
}

LayoutResult<LayoutOutcome> BlockFlow::lay_out_container(InFlow& child) {
  const HorizontalBox& box = child.box;
  const bool own_context = establishes_formatting_context(child.style);
  LayoutConstraints inner{.fragmentainer_block_size = constraints_.fragmentainer_block_size,
                          .inline_size = box.border_box_width};
  if (own_context) {
    avoid_floats(child, box.border_span());
  } else {
    find_room(child, box.content_span());
    auto& insets = inner.float_intrusion = bands_.band_at(top_of(child));
    // The child takes the insets as if its content began at ours. That errs on the side of more distance, but must not
    // leave a column that stands clear of the floats without any room.
    if (insets && insets->left + insets->right >= box.content_width) {
      insets = intrusion_within(insets, content_width_, box.content_left(), box.content_width);
    }
  }
  if (fragmented()) inner.available_block_size = space_for(child);

  const bool collapsed_through = !child.resumed && !own_context && box.padding_top == 0;
  return layout_container(pass_, child.step.node, inner, child.token ? &*child.token : nullptr,
                          collapsed_through ? ContainerRole::ChildCollapsedThroughTop : ContainerRole::Child);
}

// The child's floats reach in from the edges of its content box, which its margins and paddings hold away from ours.
void BlockFlow::adopt_floats(std::span<const EscapedFloat> floats, const HorizontalBox& box, double top) {
  const double left_gap = box.content_left();
  const double right_gap = content_width_ - box.content_left() - box.content_width;
  for (EscapedFloat band : floats) {
    band.inline_extent += band.right ? right_gap : left_gap;
    band.top += top;
    band.bottom += top;
    bands_.adopt(band);
    placed_floats_.push_back(band);
  }
}

BlockFlow::Step BlockFlow::place_leaf(InFlow& child, const SizedLeaf& leaf) {
  find_room(child, child.box.border_span());
  const double size = leaf.block_size - (child.resumed ? token_->offset.value_or(0) : 0);
  const double space = space_for(child);
  const auto place = [&](double height) {
    fragments_.emplace_back(box_of(child, top_of(child), height));
    cursor_ = top_of(child) + height;
  };

  if (size <= space) {
    place(size);
    advance_past(child, size);
    return kGoOn;
  }
  if (leaf.breakable && space > 0) {
    place(space);
    return stop_inside(child, {.offset = leaf.block_size - (size - space)});
  }
  const double page = constraints_.fragmentainer_block_size.value_or(std::numeric_limits<double>::infinity());
  if (must_place(child) && (size > page || space >= page)) return overflow_with_leaf(child, size);
  return stop_before(child, cursor_);
}

// A leaf that fits on no page gets this one to itself.
BlockFlow::Stop BlockFlow::overflow_with_leaf(const InFlow& child, double size) {
  fragments_.emplace_back(BoxFragment{padding_.left, top_of(child), content_width_, size, child.step.node});
  cursor_ = top_of(child) + size;
  const std::uint32_t next = child.step.child_index + 1;
  if (next == node_.children.size()) return {cursor_};
  return {cursor_, token_before({node_.children[next], next})};
}

BlockFlow::Step BlockFlow::place_table(InFlow& child) {
  const HorizontalBox& box = child.box;
  VESK_TRY(grid, table_grid(pass_, child.step.node, box.content_width));
  // Automatic margins go by the width that the columns came to.
  const double padding_right = non_negative(box.border_box_width - box.padding_left - box.content_width);
  const double width = box.padding_left + grid->table_width + padding_right;
  const double x = resolve_left_margin(child.style, content_width_, content_width_ - width, placement_in(style_));
  avoid_floats(child, {x, x + width});

  const double padding_top = child.token ? 0 : box.padding_top;
  std::optional<LayoutOutcome> outcome;
  if (fragmented()) {
    const TableSpace space{non_negative(space_for(child) - padding_top), constraints_.fragmentainer_block_size,
                           must_place(child)};
    VESK_ASSIGN(outcome, layout_table_in_fragmentainer(pass_, *grid, space, child.token ? &*child.token : nullptr));
    if (!outcome) return stop_before(child, sealed_height());
  } else {
    VESK_ASSIGN(outcome.emplace().fragment, layout_table(pass_, *grid));
  }

  auto& [table, rest, escaped_floats] = *outcome;
  translate_children(table, box.padding_left, padding_top);
  const double height = padding_top + table.height + (rest ? 0 : box.padding_bottom);
  fragments_.emplace_back(
      BoxFragment{padding_.left + x, top_of(child), width, height, child.step.node, std::move(table.children)});
  cursor_ = top_of(child) + height;
  if (rest) return stop_inside(child, *std::move(rest));
  advance_past(child, height);
  return kGoOn;
}

}  // namespace vesk::layout
