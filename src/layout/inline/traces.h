// Traces for developers, written to standard error a line at a time. A variable that exists switches its trace on.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "layout/inline/justify.h"
#include "tessel/layout.h"

namespace vesk::layout {

struct InlineTraces {
  static InlineTraces from_environment();

  bool lines = false;          // VESK_LINE_DEBUG
  bool line_ends = false;      // VESK_BRK_DEBUG
  bool justification = false;  // VESK_JUST_DEBUG
};

void trace_plan(std::string_view text, const JustifyPlan& plan);
void trace_justification(std::string_view line_text, const tessel::LineData& line, float width, float indent,
                         const std::optional<JustifyPlan>& plan);
void trace_line_end(char32_t last, double shaped_advance, double nominal_advance);
void trace_line(double baseline, double height, double max_rise, std::span<const std::string> misses);

}  // namespace vesk::layout
