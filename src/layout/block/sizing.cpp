/*
 * Turns styles into used edges, widths and heights, without looking at content or keeping state.
 * `resolve_horizontal_box` is the main path: it takes snapped edges, asks `imposed_width` whether
 * the style sets a width, and then either places that box through `resolve_left_margin` or fills
 * the line. The `exact_` functions keep the resolved values, while the `used_` ones cut them to
 * the grid. Fixed heights are passed around as border-box heights, so the same paddings must be
 * given to `resolve_fixed_height` and `fixed_content_height`.
 */
#include "layout/block/sizing.h"

#include "base/arithmetic.h"
#include "layout/fragment/formatting_tree.h"

namespace vesk::layout {
namespace {

template <typename Side, typename Resolve>
Edges<double> resolve_sides(const style::PhysicalSides<Side>& sides, const Resolve& resolve) {
  return {resolve(sides.top), resolve(sides.right), resolve(sides.bottom), resolve(sides.left)};
}

// Each edge is cut by itself, so two snapped paddings can add up to less than their sum cut once.
Edges<double> snapped(const Edges<double>& edges) {
  return {trunc_to_grid(edges.top), trunc_to_grid(edges.right), trunc_to_grid(edges.bottom), trunc_to_grid(edges.left)};
}

bool sizes_border_box(const style::LayoutStyle& style) { return style.box_sizing == style::BoxSizing::BorderBox; }

// The width that `width` and `max-width` impose, in terms of the box's `box-sizing`. None when the box fills its line.
std::optional<double> imposed_width(const style::LayoutStyle& style, double available, double filling_width,
                                    const Edges<double>& padding) {
  std::optional<double> width;
  if (const auto value = style.width.as_value()) width = non_negative(value->resolve(available));
  if (!style.max_width) return width;

  const double max_width = non_negative(style.max_width->resolve(available));
  // Both values refer to the same box, so they compare without the paddings.
  if (width) return std::fmin(*width, max_width);
  const double limit = sizes_border_box(style) ? max_width : max_width + padding.left + padding.right;
  // The filling width is that of the border box, so a content-box limit needs the paddings first.
  // With paddings of 10 and 10, a `max-width` of 250 caps at 270: a line of 300 gives a content
  // width of 250, while a line of 260 returns none and is simply filled.
  return filling_width > limit ? std::optional(max_width) : std::nullopt;
}

}  // namespace

LayoutResult<const style::LayoutStyle*> container_layout_style(const FormattingTree& tree, FormattingNodeId node) {
  const auto found = tree.styles().layout.style(tree.node(node).layout_style);
  // A failed lookup becomes a layout error with its own message, which callers hand on.
  if (!found) return invalid_layout(found.error().message);
  return *found;
}

Edges<double> exact_margins(const style::LayoutStyle& style, double basis) {
  // An `auto` margin has no value and counts as 0 here; `resolve_left_margin` later gives it its
  // share.
  return resolve_sides(style.margin, [&](const auto& side) { return side.value ? side.value->resolve(basis) : 0; });
}

Edges<double> used_margins(const style::LayoutStyle& style, double basis) {
  return snapped(exact_margins(style, basis));
}

Edges<double> exact_paddings(const style::LayoutStyle& style, double basis) {
  // Paddings are held at 0 or more, while margins may stay negative.
  return resolve_sides(style.padding, [&](const auto& side) { return non_negative(side.value.resolve(basis)); });
}

Edges<double> used_paddings(const style::LayoutStyle& style, double basis) {
  return snapped(exact_paddings(style, basis));
}

// A percentage has nothing to refer to yet and counts as nothing, but the border that a padding holds still counts.
double definite_horizontal_padding(const style::LayoutStyle& style) {
  return snapped(resolve_sides(style.padding, [](const auto& side) { return non_negative(side.value.resolve(0)); }))
      .horizontal();
}

Placement placement_in(const style::LayoutStyle& container) {
  return {.direction = container.direction, .alignment = container.legacy_alignment};
}

HorizontalBox resolve_horizontal_box(const style::LayoutStyle& style, double available, Placement container) {
  const Edges<double> padding = used_paddings(style, available);
  const Edges<double> margin = used_margins(style, available);
  const double filling_width = available - margin.left - margin.right;

  HorizontalBox box{.padding_left = padding.left, .padding_top = padding.top, .padding_bottom = padding.bottom};
  if (const auto width = imposed_width(style, available, filling_width, padding)) {
    // A border-box width smaller than the paddings leaves no content, and adding them back widens
    // the box: a width of 10 with paddings of 8 and 8 ends as content 0 and border box 16.
    box.content_width = sizes_border_box(style) ? non_negative(*width - padding.left - padding.right) : *width;
    box.border_box_width = padding.left + box.content_width + padding.right;
    box.margin_left = resolve_left_margin(style, available, available - box.border_box_width, container);
  } else {
    // Margins can use up the whole line, and the box still keeps its paddings.
    box.border_box_width = std::fmax(filling_width, padding.horizontal());
    box.content_width = non_negative(box.border_box_width - padding.left - padding.right);
    box.margin_left = margin.left;
  }
  return box;
}

// `free_space` is what the border box leaves of the line, with the margins still in it, and is
// negative when the box is too wide. The order of the cases matters: a legacy alignment comes
// before the direction, and both apply only when neither margin is `auto`.
double resolve_left_margin(const style::LayoutStyle& style, double available, double free_space, Placement container) {
  const Edges<double> margin = used_margins(style, available);
  const bool auto_left = style.margin.left.is_auto();
  const bool auto_right = style.margin.right.is_auto();
  if (!auto_left && !auto_right) {
    // A legacy alignment shares out only room that is left over; a box too wide overflows as it would without it.
    const double room = free_space - margin.left - margin.right;
    using enum style::LegacyAlignment;
    if (container.alignment != None && room > 0) {
      // With 100 free and margins of 10 and 30, the room is 60: `Left` gives 10, `Center` 40 and
      // the remaining case 70.
      return margin.left + (container.alignment == Left ? 0 : container.alignment == Center ? room * 0.5 : room);
    }
  }
  // From right to left it is the left margin that gives way, so a box too wide sticks out on the
  // left: -20 free and no right margin give -20.
  if (!auto_left && !auto_right && container.direction == style::Direction::Rtl) return free_space - margin.right;
  if (!auto_left) return margin.left;
  // Two `auto` margins halve the space, and a left one alone takes what the right margin leaves.
  // Neither goes below 0, so a box too wide starts at the line's left edge.
  return non_negative(auto_right ? free_space * 0.5 : free_space - margin.right);
}

std::optional<double> resolve_fixed_height(const style::LayoutStyle& style, double vertical_padding) {
  const auto height = style.height.as_length();
  // Only a height given as a length is fixed; otherwise the caller gets none.
  if (!height) return std::nullopt;
  return non_negative(*height) + (sizes_border_box(style) ? 0 : vertical_padding);
}

std::optional<double> fixed_content_height(std::optional<double> fixed_height, double padding_top,
                                           double padding_bottom) {
  if (!fixed_height) return std::nullopt;
  // A border-box height can be less than its paddings, which leaves 0 for the content.
  return non_negative(*fixed_height - padding_top - padding_bottom);
}

// CSS Sizing 3 §5.1: the contribution is the margin box.
IntrinsicInlineSizes own_width_contribution(const style::LayoutStyle& style, IntrinsicInlineSizes content) {
  const double padding = definite_horizontal_padding(style);
  // Only a length replaces the content's sizes, and it makes both the same; any other width leaves
  // them to the content. A content-box width of 100 with paddings of 5 and 5 and one margin of 10
  // contributes 120.
  if (const auto width = style.width.as_length()) {
    const double border_box = double{*width} + (sizes_border_box(style) ? 0 : padding);
    content = {border_box, border_box};
  } else {
    content = {content.min_content + padding, content.max_content + padding};
  }
  // Margins that are not lengths count as 0, and a negative one makes the contribution smaller.
  const double margins =
      resolve_sides(style.margin, [](const auto& side) { return side.as_length().value_or(0); }).horizontal();
  return {content.min_content + margins, content.max_content + margins};
}

}  // namespace vesk::layout
