// Where a line stands in its width, and how it is stretched to fill it.
#pragma once

#include <optional>

#include "layout/inline/justify.h"
#include "layout/inline/line_view.h"
#include "layout/inline/traces.h"
#include "tessel/alignment.h"

namespace vesk::layout {

tessel::Alignment flow_alignment(const FlowItems& flow);

struct LineAlignment {
  double x = 0;
  std::optional<JustifyPlan> plan{};
};

// The engine has aligned the line already, taking `Justify` for `Start`.
LineAlignment align_line(const LineView& line, tessel::Alignment alignment, float width, const InlineTraces& traces);

}  // namespace vesk::layout
