// The rules of block flow that the tree builder and block layout have to agree on.
#pragma once

#include <cmath>

#include "style/contract/layout_style.h"

namespace vesk::layout {

inline bool is_floated(const style::LayoutStyle& style) { return style.float_side != style::Float::None; }

// Whether a box keeps its floats in, others' floats out, and its margins apart from its children's (CSS 2.1 §9.4.1).
inline bool establishes_formatting_context(const style::LayoutStyle& style) {
  return is_floated(style) || style.overflow != style::Overflow::Visible ||
         style.display.inside == style::LayoutDisplayInside::FlowRoot;
}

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

}  // namespace vesk::layout
