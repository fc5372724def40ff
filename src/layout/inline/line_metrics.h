// How tall a line is and where its baseline lies, with the room that ruby needs above it.
#pragma once

#include <optional>

#include "layout/inline/line_view.h"

namespace vesk::layout {

struct LineMetrics {
  double max_rise = 0;        // The largest baseline shift on the line.
  double content_height = 0;  // Without that and the excess.
  double height = 0;
  double baseline = 0;  // From the top.
  double excess = 0;    // Room for ruby, which the height and the baseline include.
};

// `previous` is the line before, if there is one: an annotation may reach into the space below its text.
LineMetrics measure_line(const LineView& line, std::optional<double> strut_height,
                         const std::optional<LineMetrics>& previous);

}  // namespace vesk::layout
