#pragma once

#include <optional>
#include <utility>

#include "base/result.h"
#include "layout/block/measurements.h"

namespace vesk::layout {

// A float or a table row in one piece, laid out only when that cannot be avoided. One that does not fit may be asked
// for its height on page after page, and again for each of its ancestors that does not fit.
template <typename LayOut>
class UnbrokenBox {
 public:
  UnbrokenBox(Measurements& measurements, FormattingNodeId node, double inline_size, LayOut lay_out)
      : heights_(measurements.unbroken_heights), node_(node), inline_size_(inline_size), lay_out_(std::move(lay_out)) {}

  LayoutResult<double> height() {
    if (const auto known = heights_.find(node_, inline_size_)) return *known;
    VESK_ASSIGN(fragment_, take());
    return fragment_->height;
  }

  LayoutResult<BoxFragment> take() {
    if (fragment_) return *std::exchange(fragment_, std::nullopt);
    VESK_TRY(fragment, lay_out_());
    heights_.remember(node_, inline_size_, fragment.height);
    return std::move(fragment);
  }

 private:
  MeasuredAtWidth<double>& heights_;
  FormattingNodeId node_;
  double inline_size_;
  LayOut lay_out_;
  std::optional<BoxFragment> fragment_;
};

}  // namespace vesk::layout
