// Margins that collapse through a parent (CSS 2.1 §8.3.1) are combined before layout: the parent takes the collapsed
// value and the child keeps zero, so that layout is left with siblings only. Borders are part of the padding by now.
#pragma once

#include <span>

#include "layout/fragment/formatting_node.h"
#include "publication/epub_error.h"
#include "style/contract/style_table.h"

namespace vesk::layout {

// The root's margins that lie inside its box once it is laid out.
using RootMargins = style::PhysicalSides<style::LengthPercentage>;

struct FoldedRoot {
  RootMargins margins;
  // How much of the root's top padding was a margin before, its own or its first child's.
  style::LengthPercentage top_margin_in_padding;
};

// Points the nodes at rewritten styles. The root's own margins become padding: it has nothing to collapse with. Gives
// what they were, and the top one where it stays a margin, which the root applies inside its box as well.
publication::EpubResult<FoldedRoot> fold_through_collapsing_margins(std::span<FormattingNode> nodes,
                                                                    FormattingNodeId root,
                                                                    style::LayoutStyleTable& styles);

}  // namespace vesk::layout
