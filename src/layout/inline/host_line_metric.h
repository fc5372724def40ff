#pragma once

#include <optional>

#include "layout/fragment/fragment.h"

namespace vesk::layout {

// What a host measured with its own text system for one family stack, font size and sample text, in px.
struct HostNormalLineMetric {
  std::optional<ContentMetrics> content{};
  std::optional<double> advance{};  // Of the character that an atom sample names.
  double line_height = 0;           // Under `line-height: normal`.
  double baseline = 0;              // From the top of that line.

  bool operator==(const HostNormalLineMetric&) const = default;
};

}  // namespace vesk::layout
