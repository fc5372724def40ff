// Widens a ruby base until its annotation fits over it, less what the annotation may overhang the text on either
// side (JLReq §3.3.6 and §3.3.8).
#pragma once

#include "layout/inline/flow_items.h"
#include "layout/inline/spacing_edits.h"
#include "layout/inline/text_measurer.h"
#include "layout/inline/traces.h"

namespace vesk::layout {

// Sets the `annotation_advance` and `ruby_spread` of the flow's ruby bases.
void spread_ruby_bases(FlowItems& flow, SpacingEdits& edits, TextMeasurer& measurer, const InlineTraces& traces);

}  // namespace vesk::layout
