// Widths that come from a box's content (CSS Sizing 3 §5).
#pragma once

#include "layout/block/layout_pass.h"
#include "layout/block/sizing.h"

namespace vesk::layout {

// With the node's own width and margins, except for a cell, whose table accounts for those.
LayoutResult<IntrinsicInlineSizes> intrinsic_contribution(const LayoutPass& pass, FormattingNodeId node);

// A float without a width shrinks to fit its content (CSS 2.1 §10.3.5), but never grows beyond its container.
LayoutResult<HorizontalBox> resolve_float_box(const LayoutPass& pass, FormattingNodeId node,
                                              const style::LayoutStyle& style, double available);

}  // namespace vesk::layout
