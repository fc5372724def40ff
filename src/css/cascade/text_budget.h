// Values that depend on their element are worked through again for each distinct style, so a sheet could multiply its
// own size by the size of the document. This bounds the product; what the budget does not cover is `unset`.
#pragma once

#include <cstddef>

namespace vesk::css {

class TextBudget {
 public:
  // Takes nothing when there is not enough left.
  bool spend(std::size_t bytes) {
    if (bytes > remaining_) return false;
    remaining_ -= bytes;
    return true;
  }

 private:
  std::size_t remaining_ = std::size_t{32} << 20;
};

}  // namespace vesk::css
