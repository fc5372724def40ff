/*
 * Walks the formatting tree from the leaves up and moves vertical margins from first and last
 * children to their parents, where no padding, height or formatting context keeps them apart. What
 * gathers at the root then goes into its padding. Nodes keep their places and only their style ids
 * change, each pointing to a new record in the style table. Since a parent takes over what its
 * children have already gathered, children must be folded before it.
 */
#include "layout/bridge/margin_folding.h"

#include <algorithm>
#include <optional>
#include <ranges>
#include <string_view>

#include <fmt/core.h>

#include "base/result.h"
#include "layout/bridge/intern.h"
#include "layout/fragment/flow_rules.h"

namespace vesk::layout {
namespace {

using publication::EpubResult;
using style::LayoutStyle;
using style::LengthPercentage;
using style::LengthPercentageOrAuto;

using MarginSide = LengthPercentageOrAuto style::PhysicalSides<LengthPercentageOrAuto>::*;
constexpr MarginSide kTop = &style::PhysicalSides<LengthPercentageOrAuto>::top;
constexpr MarginSide kBottom = &style::PhysicalSides<LengthPercentageOrAuto>::bottom;

double collapse(double a, double b) { return CollapsedMargin::of(a).joined(CollapsedMargin::of(b)).size(); }

// A length of kind Linear never counts as zero here, so as padding it keeps margins apart.
bool is_plain_zero(const LengthPercentage& length) {
  return length.kind() != LengthPercentage::Kind::Linear && length.is_zero();
}

// Nothing for a margin that depends on a width, which is not known yet.
std::optional<double> foldable(const LengthPercentageOrAuto& margin) {
  // An `auto` margin folds as 0. It is tested first because it has no value to read.
  if (margin.is_auto() || is_plain_zero(*margin.value)) return 0;
  return margin.as_length();
}

// Bottom padding, a set height or a minimum height would stand between the last child's bottom
// margin and the box's own.
bool is_open_at_bottom(const LayoutStyle& box) {
  return is_plain_zero(box.padding.bottom.value) && box.height.is_auto() &&
         box.min_height.kind == style::MinimumHeight::Kind::Auto;
}

template <class Scalar>
EpubResult<LengthPercentage> finite(float value, std::string_view what) {
  // Two finite floats can add up to infinity, which ends the folding with an error.
  const auto scalar = Scalar::make(value);
  if (!scalar) return publication::epub_error(fmt::format("{} is finite: {}", what, style::message(scalar.error())));
  return LengthPercentage(*scalar);
}

// A margin stays where it is when the sum would mix a length with a percentage, and one below zero is dropped. Gives
// what has moved.
EpubResult<LengthPercentage> move_into_padding(LengthPercentageOrAuto& margin, LengthPercentage& padding) {
  const LengthPercentage amount = margin.value.value_or(LengthPercentage());
  if (amount.is_length() && amount.length() > 0) {
    // With 20px of margin, padding of 10px becomes 30px, but padding of 5% is left alone and the
    // margin stays.
    if (!padding.is_length() && !is_plain_zero(padding)) return LengthPercentage();
    VESK_ASSIGN(padding, finite<style::CssPx>(padding.length() + amount.length(), "padding"));
  } else if (amount.is_percentage() && amount.percentage() > 0) {
    if (!padding.is_percentage() && !is_plain_zero(padding)) return LengthPercentage();
    VESK_ASSIGN(padding, finite<style::Percentage>(padding.percentage() + amount.percentage(), "padding ratio"));
  } else if (!amount.is_length()) {
    // Reached by a margin that is neither a length nor a percentage above zero; it stays a margin.
    return LengthPercentage();
  }
  margin.value = LengthPercentage();
  // A length of zero or less has been cleared from the margin without adding padding, so nothing
  // is reported as moved.
  return amount.is_length() && amount.length() <= 0 ? LengthPercentage() : amount;
}

class MarginFolder {
 public:
  MarginFolder(std::span<FormattingNode> nodes, style::LayoutStyleTable& styles) : nodes_(nodes), styles_(styles) {}

  EpubResult<FoldedRoot> fold_root(FormattingNode& root) {
    VESK_CHECK(fold_children(root));
    const auto kept_top = [&] {
      const LengthPercentageOrAuto& top = style_of(root).margin.top;
      return top.is_auto() ? LengthPercentage() : *top.value;
    };
    if (!shares_margins(root)) return FoldedRoot{.margins = {.top = kept_top()}};
    // For the root a float in first place stops the folding at the top, whereas
    // `take_leading_margins` would step over it. The root's bottom is not folded: its last child
    // keeps its margin.
    if (!is_floated(style_of(nodes_[root.children.front().value]))) VESK_CHECK(fold_top(root));

    LayoutStyle box = style_of(root);
    RootMargins moved;
    VESK_ASSIGN(moved.top, move_into_padding(box.margin.top, box.padding.top.value));
    VESK_ASSIGN(moved.bottom, move_into_padding(box.margin.bottom, box.padding.bottom.value));
    VESK_ASSIGN(moved.left, move_into_padding(box.margin.left, box.padding.left.value));
    VESK_ASSIGN(moved.right, move_into_padding(box.margin.right, box.padding.right.value));
    // Saved before `moved.top` may be replaced by a margin that did not go into the padding.
    const LengthPercentage in_padding = moved.top;
    // Must come before the restyling: `kept_top` reads the root's old style, so a top margin of
    // -10px is reported although `box` no longer has it.
    if (moved.top.is_zero()) moved.top = kept_top();
    VESK_CHECK(restyle(root, box));
    return FoldedRoot{moved, in_padding};
  }

 private:
  EpubResult<void> fold_children(const FormattingNode& parent) {
    for (const FormattingNodeId id : parent.children) {
      FormattingNode& child = nodes_[id.value];
      if (!child.is<BlockContainer>()) continue;
      // Depth first, so that a grandchild's margin has reached this child before the child passes
      // it on. Below anything but a block container nothing is folded.
      VESK_CHECK(fold_children(child));
      if (!shares_margins(child)) continue;
      VESK_CHECK(fold_top(child));
      VESK_CHECK(fold_bottom(child));
    }
    return {};
  }

  EpubResult<void> fold_top(FormattingNode& parent) {
    const std::optional<double> own = foldable(style_of(parent).margin.top);
    // A top margin of unknown size, or top padding, ends it here with the children untouched.
    if (!own || !is_plain_zero(style_of(parent).padding.top.value)) return {};
    VESK_TRY(taken, take_leading_margins(parent));
    return taken == 0 ? EpubResult<void>() : set_margin(parent, kTop, collapse(*own, taken));
  }

  // The first child's top margin, collapsed with those that it reaches through empty blocks.
  EpubResult<double> take_leading_margins(const FormattingNode& parent) {
    double taken = 0;
    bool after_float = false;
    for (const FormattingNodeId id : parent.children) {
      FormattingNode& child = nodes_[id.value];
      if (is_floated(style_of(child))) {
        after_float = true;
        continue;
      }
      // In an empty block the top and bottom margins touch, so both are taken and the walk goes on
      // to the next sibling. Margins of 10 and 15 on an empty block and 20 on the paragraph after
      // it leave 20 for the parent.
      const bool empty = is_empty_block(child);
      const std::optional<double> top = foldable(style_of(child).margin.top);
      // Stops before the child is changed, so it keeps its margin. An empty block with `clear`
      // after a float may be moved down by it, and its margins then stay its own.
      if (!top || (empty && after_float && style_of(child).clear != style::Clear::None)) break;
      VESK_CHECK(set_margin(child, kTop, 0));
      taken = collapse(taken, *top);

      // Looked up afresh, since setting the top margin may have interned a style.
      const std::optional<double> bottom = foldable(style_of(child).margin.bottom);
      if (!empty || !bottom) break;
      VESK_CHECK(set_margin(child, kBottom, 0));
      taken = collapse(taken, *bottom);
    }
    return taken;
  }

  // The line that brings a list item's marker stands at the item's top, not between its last box and its bottom.
  EpubResult<void> fold_bottom(FormattingNode& parent) {
    const auto boxes = parent.children | std::views::reverse;
    const auto found = std::ranges::find_if(boxes, [&](FormattingNodeId id) {
      const auto* flow = nodes_[id.value].as<InlineFlow>();
      return !flow || !flow->marker_only;
    });
    // All children are marker lines, so there is no box to take a margin from.
    if (found == boxes.end()) return {};
    FormattingNode& last = nodes_[found->value];
    if (!is_open_at_bottom(style_of(parent)) || is_floated(style_of(last))) return {};
    const std::optional<double> own = foldable(style_of(parent).margin.bottom);
    const std::optional<double> taken = foldable(style_of(last).margin.bottom);
    // The bottom margin of an empty only child may have gone to the top already, as `fold_top`
    // runs first; it then reads 0 here.
    if (!own || !taken || *taken == 0) return {};
    VESK_CHECK(set_margin(last, kBottom, 0));
    return set_margin(parent, kBottom, collapse(*own, *taken));
  }

  // `fold_root` relies on the check for children when it reads the first one.
  bool shares_margins(const FormattingNode& parent) const {
    return !parent.children.empty() && !establishes_formatting_context(style_of(parent));
  }

  bool is_empty_block(const FormattingNode& node) const {
    return node.is<BlockContainer>() && node.children.empty() && is_plain_zero(style_of(node).padding.top.value) &&
           is_open_at_bottom(style_of(node));
  }

  // A collapsed margin lies between the two it came from, so it always fits a float.
  EpubResult<void> set_margin(FormattingNode& node, MarginSide side, double px) {
    const LengthPercentageOrAuto margin{LengthPercentage::px(px)};
    if (style_of(node).margin.*side == margin) return {};
    // A copy, because interning the changed style may invalidate the reference into the table.
    LayoutStyle box = style_of(node);
    box.margin.*side = margin;
    return restyle(node, box);
  }

  EpubResult<void> restyle(FormattingNode& node, const LayoutStyle& box) {
    // Only this node moves to the new record; others that share the old style keep it.
    VESK_ASSIGN(node.layout_style, intern_derived(styles_, box, "folded style"));
    return {};
  }

  // Valid until the next style is interned.
  const LayoutStyle& style_of(const FormattingNode& node) const { return styles_[node.layout_style]; }

  std::span<FormattingNode> nodes_;
  style::LayoutStyleTable& styles_;
};

}  // namespace

EpubResult<FoldedRoot> fold_through_collapsing_margins(std::span<FormattingNode> nodes, FormattingNodeId root,
                                                       style::LayoutStyleTable& styles) {
  return MarginFolder(nodes, styles).fold_root(nodes[root.value]);
}

}  // namespace vesk::layout
