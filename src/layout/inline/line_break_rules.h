// The rules that CSS and CJK typography lay over the Unicode line-breaking algorithm.
#pragma once

#include <span>

#include "layout/inline/flow_items.h"
#include "tessel/break_overrides.h"

namespace vesk::layout {

// One hook serves a whole paragraph, so it is chosen from the `line-break` and `word-break` of all its text. Null
// leaves everything to UAX #14.
tessel::LineBreakOverride choose_break_override(std::span<const FlowItem> items);

}  // namespace vesk::layout
