#include "layout/block/margins.h"

#include <optional>

#include "base/result.h"
#include "layout/block/sizing.h"
#include "layout/fragment/formatting_tree.h"

namespace vesk::layout {
namespace {

// The first child in the flow, unless its clearance of the floats before it keeps it off the parent's top.
LayoutResult<std::optional<FormattingNodeId>> adjoining_child(const FormattingTree& tree,
                                                              const FormattingNode& parent) {
  bool follows_float = false;
  for (const FormattingNodeId child : parent.children) {
    VESK_TRY(style, container_layout_style(tree, child));
    if (!is_floated(*style)) {
      return follows_float && style->clear != style::Clear::None ? std::nullopt : std::optional(child);
    }
    follows_float = true;
  }
  return std::nullopt;
}

}  // namespace

LayoutResult<CollapsedMargin> through_collapsed_top(const FormattingTree& tree, FormattingNodeId node,
                                                    double available) {
  CollapsedMargin margin;
  for (std::optional<FormattingNodeId> current = node; current;) {
    VESK_TRY(style, container_layout_style(tree, *current));
    margin = margin.joined(CollapsedMargin::of(used_margins(*style, available).top));

    const FormattingNode& parent = tree.node(*current);
    if (!parent.is<BlockContainer>() || establishes_formatting_context(*style)) break;
    // Only the paddings and the width are read, and the direction moves neither.
    const HorizontalBox box = resolve_horizontal_box(*style, available, {});
    if (box.padding_top != 0) break;
    available = box.content_width;
    VESK_ASSIGN(current, adjoining_child(tree, parent));
  }
  return margin;
}

}  // namespace vesk::layout
