#include "layout/block/intrinsic_sizes.h"

#include <cmath>

#include "base/result.h"

namespace vesk::layout {
namespace {

LayoutResult<IntrinsicInlineSizes> content_sizes(const LayoutPass& pass, FormattingNodeId id) {
  const FormattingNode& node = pass.tree.node(id);
  if (node.is<InlineFlow>()) return pass.inline_context.intrinsic_inline_sizes(pass.tree, id);

  const auto combine = [side_by_side = node.is<TableRow>()](double total, double size) {
    return side_by_side ? total + size : std::fmax(total, size);
  };
  IntrinsicInlineSizes total;
  for (const FormattingNodeId child : node.children) {
    VESK_TRY(sizes, intrinsic_contribution(pass, child));
    total = {combine(total.min_content, sizes.min_content), combine(total.max_content, sizes.max_content)};
  }
  return total;
}

LayoutResult<IntrinsicInlineSizes> float_content_sizes(const LayoutPass& pass, FormattingNodeId node, double margins) {
  if (pass.tree.node(node).is<InlineFlow>()) return content_sizes(pass, node);
  VESK_TRY(outer, intrinsic_contribution(pass, node));
  return IntrinsicInlineSizes{non_negative(outer.min_content - margins), non_negative(outer.max_content - margins)};
}

}  // namespace

LayoutResult<IntrinsicInlineSizes> intrinsic_contribution(const LayoutPass& pass, FormattingNodeId node) {
  auto& known = pass.measurements.intrinsic_sizes;
  if (const auto found = known.find(node)) return *found;

  VESK_TRY(sizes, content_sizes(pass, node));
  if (const FormattingNode& box = pass.tree.node(node); box.is<BlockContainer>() || box.is<InlineFlow>()) {
    VESK_TRY(style, container_layout_style(pass.tree, node));
    sizes = own_width_contribution(*style, sizes);
  }
  known.remember(node, sizes);
  return sizes;
}

LayoutResult<HorizontalBox> resolve_float_box(const LayoutPass& pass, FormattingNodeId node,
                                              const style::LayoutStyle& style, double available) {
  HorizontalBox box = resolve_horizontal_box(style, available);
  if (style.width.as_value() || style.max_width) return box;

  const Edges<double> margin = exact_margins(style, available);
  const Edges<double> padding = exact_paddings(style, available);
  VESK_TRY(content, float_content_sizes(pass, node, margin.horizontal()));
  const double room = non_negative(available - margin.left - margin.right - padding.left - padding.right);
  box.margin_left = margin.left;
  box.padding_left = padding.left;
  box.content_width = std::fmin(std::fmax(content.min_content, content.max_content), room);
  box.border_box_width = padding.left + box.content_width + padding.right;
  return box;
}

}  // namespace vesk::layout
