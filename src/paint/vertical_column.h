// A vertically written chapter is laid out as if it were horizontal, and then turned a quarter turn clockwise: its
// lines become columns that run downwards and follow each other from right to left.
#pragma once

#include "base/geometry.h"

namespace vesk::paint {

// The top-right corner of the content area, where the origin of layout comes to lie.
struct VerticalColumn {
  double right = 0;
  double top = 0;

  // Where a rectangle of layout stands on the page. All that is painted or hit goes through here.
  constexpr Rect to_page(const Rect& laid_out) const {
    return {right - laid_out.bottom(), top + laid_out.x, laid_out.height, laid_out.width};
  }
};

}  // namespace vesk::paint
