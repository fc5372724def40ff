#pragma once

#include "layout/block/layout_pass.h"

namespace vesk::layout {

// Lays out a node that stands in no flow: a page's root, or a float. `constraints.inline_size` is its border box's.
LayoutResult<LayoutOutcome> layout_formatting_root(const LayoutPass& pass, FormattingNodeId node,
                                                   const LayoutConstraints& constraints, const BreakToken* token);

}  // namespace vesk::layout
