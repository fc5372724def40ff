/*
 * Chooses the layout for a node by its kind and hands block containers, paragraphs and tables to
 * their own code. A block container is laid out with the role of a root. A paragraph goes to the
 * inline context with its paddings taken off, and they are put back around the lines afterwards.
 * Sized leaves, table rows and cells give an error, because they are laid out by what contains
 * them.
 */
#include "layout/block/formatting_root.h"

#include <utility>

#include "base/arithmetic.h"
#include "base/result.h"
#include "layout/block/block_flow.h"
#include "layout/block/sizing.h"
#include "layout/block/table_layout.h"

namespace vesk::layout {
namespace {

LayoutResult<LayoutOutcome> layout_root_table(const LayoutPass& pass, FormattingNodeId node, double inline_size) {
  // The grid is built for this inline size, and the rows are then laid out on it.
  VESK_TRY(grid, table_grid(pass, node, inline_size));
  VESK_TRY(table, layout_table(pass, *grid));
  return LayoutOutcome{std::move(table)};
}

// Such a paragraph is never split: the inline context refuses a token and a limit on the block size.
LayoutResult<LayoutOutcome> layout_root_paragraph(const LayoutPass& pass, FormattingNodeId node,
                                                  const LayoutConstraints& constraints, const BreakToken* token) {
  VESK_TRY(style, container_layout_style(pass.tree, node));
  const Edges<double> padding = exact_paddings(*style, constraints.inline_size);
  // Only the horizontal paddings are cut to the grid; the vertical ones stay exact in both the
  // offset and the height.
  const double left = trunc_to_grid(padding.left);
  const std::optional<double> fixed_height = resolve_fixed_height(*style, padding.vertical());

  LayoutConstraints inner = constraints;
  // `fixed_height` is that of the border box, so the paddings come off for the lines. A content
  // height of 100 with paddings of 10 and 10 is 120 here and 100 inside.
  inner.fixed_block_size = fixed_content_height(fixed_height, padding.top, padding.bottom);
  inner.inline_size = non_negative(constraints.inline_size - left - trunc_to_grid(padding.right));
  VESK_TRY(outcome, pass.inline_context.layout(pass.tree, node, inner, token, pass.cancel));

  BoxFragment& box = outcome.fragment;
  // The lines were placed from the corner of the content box, and the fragment returned is the
  // border box.
  translate_children(box, left, padding.top);
  box.width = constraints.inline_size;
  // A fixed height already holds the paddings and wins even over taller lines.
  box.height = fixed_height.value_or(padding.top + box.height + padding.bottom);
  return std::move(outcome);
}

}  // namespace

LayoutResult<LayoutOutcome> layout_formatting_root(const LayoutPass& pass, FormattingNodeId node,
                                                   const LayoutConstraints& constraints, const BreakToken* token) {
  const FormattingNode& root = pass.tree.node(node);
  if (root.is<BlockContainer>()) return layout_container(pass, node, constraints, token, ContainerRole::Root);
  if (root.is<InlineFlow>()) return layout_root_paragraph(pass, node, constraints, token);
  if (root.is<Table>()) return layout_root_table(pass, node, constraints.inline_size);
  if (root.is<SizedLeaf>()) {
    return invalid_layout("a sized leaf has no formatting context of its own; lay out its container");
  }
  return invalid_layout("table rows and cells lay out through their table");
}

}  // namespace vesk::layout
