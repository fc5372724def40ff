// The width that each line of a flow has, beside floats or clear of them.
#pragma once

#include <cmath>
#include <limits>

#include "layout/fragment/formatting_context.h"

namespace vesk::layout {

// Text that measures exactly its width must still fit after rounding, so lines are broken this much wider.
inline constexpr double kFitAllowance = 1.0 / 64;

class LineWidths {
 public:
  explicit LineWidths(const LayoutConstraints& constraints) : full_(constraints.inline_size) {
    const auto& floats = constraints.float_intrusion;
    if (floats && floats->until > 0 && (floats->left > 0 || floats->right > 0)) band_ = *floats;
  }

  // `top` is the engine's, which is all that is known of a line when it is broken. Asking with it again afterwards
  // keeps a line at the width that it was broken to.
  double left(double top) const { return is_beside_floats(top) ? band_.left : 0; }
  double width(double top) const {
    return is_beside_floats(top) ? std::fmax(full_ - band_.left - band_.right, 0) : full_;
  }
  double full_width() const { return full_; }

  bool is_beside_floats(double top) const { return static_cast<float>(top) < band_.until; }
  // Where a line that finds no room beside the floats goes instead: the first top that is not beside them, as
  // `is_beside_floats` reads a top in single precision.
  double below_floats() const {
    const float until = static_cast<float>(band_.until);
    return until < band_.until ? std::nextafter(until, std::numeric_limits<float>::infinity()) : band_.until;
  }

 private:
  double full_;
  FloatIntrusion band_;
};

}  // namespace vesk::layout
