// A sheet can make the work of styling grow with its own size times the document's. A budget bounds that product.
#pragma once

#include <cstdint>
#include <limits>

namespace vesk::css {

class Budget {
 public:
  // One without a limit.
  Budget() = default;
  explicit Budget(std::uint64_t limit) : remaining_(limit) {}

  // Once it has failed, it always does.
  bool spend(std::uint64_t amount) {
    is_exhausted_ = is_exhausted_ || amount > remaining_;
    if (!is_exhausted_) remaining_ -= amount;
    return !is_exhausted_;
  }

  bool is_exhausted() const { return is_exhausted_; }

 private:
  std::uint64_t remaining_ = std::numeric_limits<std::uint64_t>::max();
  bool is_exhausted_ = false;
};

}  // namespace vesk::css
