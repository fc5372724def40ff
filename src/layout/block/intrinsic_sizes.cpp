/*
 * Measures the least and the greatest width that content asks for, and shrinks floats to fit with
 * them. `intrinsic_contribution` and `content_sizes` call each other down the tree: the first adds
 * a node's own width, padding and margins, the second looks inside the node. Contributions are
 * kept in `pass.measurements`, so a node is measured once however many ancestors or pages ask.
 */
#include "layout/block/intrinsic_sizes.h"

#include <cmath>

#include "base/result.h"
#include "layout/block/table_grid.h"

namespace vesk::layout {
namespace {

// Without the node's own width, padding and margins.
LayoutResult<IntrinsicInlineSizes> content_sizes(const LayoutPass& pass, FormattingNodeId id) {
  const FormattingNode& node = pass.tree.node(id);
  if (node.is<InlineFlow>()) return pass.inline_context.intrinsic_inline_sizes(pass.tree, id);
  if (node.is<Table>()) return table_content_sizes(pass, id);

  IntrinsicInlineSizes widest;
  for (const FormattingNodeId child : node.children) {
    VESK_TRY(sizes, intrinsic_contribution(pass, child));
    // Children stand below one another, so the widest one counts, separately for each of the two
    // sizes.
    widest = {std::fmax(widest.min_content, sizes.min_content), std::fmax(widest.max_content, sizes.max_content)};
  }
  return widest;
}

bool has_own_box(const FormattingNode& node) { return !node.is<TableRow>() && !node.is<TableCell>(); }

}  // namespace

LayoutResult<IntrinsicInlineSizes> intrinsic_contribution(const LayoutPass& pass, FormattingNodeId node) {
  auto& known = pass.measurements.intrinsic_sizes;
  if (const auto found = known.find(node)) return *found;

  VESK_TRY(sizes, content_sizes(pass, node));
  if (has_own_box(pass.tree.node(node))) {
    VESK_TRY(style, container_layout_style(pass.tree, node));
    sizes = own_width_contribution(*style, sizes);
  }
  // Only reached on success, so a failed measurement is tried again.
  known.remember(node, sizes);
  return sizes;
}

LayoutResult<HorizontalBox> resolve_float_box(const LayoutPass& pass, FormattingNodeId node,
                                              const style::LayoutStyle& style, double available) {
  // A float keeps both its margins, whatever the direction around it.
  HorizontalBox box = resolve_horizontal_box(style, available, {});
  if (style.width.as_value() || style.max_width) return box;

  // These exact edges replace the snapped ones from `resolve_horizontal_box`, so that position,
  // padding and width all rest on the same values.
  const Edges<double> margin = exact_margins(style, available);
  const Edges<double> padding = exact_paddings(style, available);
  VESK_TRY(content, content_sizes(pass, node));
  const double room = non_negative(available - margin.left - margin.right - padding.left - padding.right);
  box.margin_left = margin.left;
  box.padding_left = padding.left;
  // With 200 of room, content that prefers 120 gets 120 and content that prefers 250 gets 200.
  // Even a least width of 220 is held to 200, and the content then overflows.
  box.content_width = std::fmin(std::fmax(content.min_content, content.max_content), room);
  box.border_box_width = padding.left + box.content_width + padding.right;
  return box;
}

}  // namespace vesk::layout
