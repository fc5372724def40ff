// Collapsing vertical margins (CSS 2.1 §8.3.1).
#pragma once

#include <cmath>

#include "layout/fragment/formatting_context.h"

namespace vesk::layout {

// Margins that meet at one edge: the largest positive and the most negative of them.
struct CollapsedMargin {
  double positive = 0;
  double negative = 0;

  static CollapsedMargin of(double margin) { return {std::fmax(margin, 0.0), std::fmin(margin, 0.0)}; }

  CollapsedMargin joined(CollapsedMargin other) const {
    return {std::fmax(positive, other.positive), std::fmin(negative, other.negative)};
  }
  double size() const { return positive + negative; }
};

// The top margin of `node` together with those of its first descendants that touch it.
LayoutResult<CollapsedMargin> through_collapsed_top(const FormattingTree& tree, FormattingNodeId node,
                                                    double available);

}  // namespace vesk::layout
