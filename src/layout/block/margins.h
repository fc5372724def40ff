// Collapsing vertical margins (CSS 2.1 §8.3.1).
#pragma once

#include "layout/fragment/flow_rules.h"
#include "layout/fragment/formatting_context.h"

namespace vesk::layout {

// The top margin of `node` together with those of its first descendants that touch it.
LayoutResult<CollapsedMargin> through_collapsed_top(const FormattingTree& tree, FormattingNodeId node,
                                                    double available);

}  // namespace vesk::layout
