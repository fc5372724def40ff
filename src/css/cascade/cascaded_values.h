// Picks the declaration that wins for each property, out of those that apply to an element (CSS Cascade Level 5 §6).
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <span>
#include <vector>

#include "css/cascade/declaration_block.h"
#include "css/cascade/origin.h"

namespace vesk::css {

struct AppliedBlock {
  const DeclarationBlock* block = nullptr;
  CascadeLevel level;
};

class CascadedValues {
 public:
  // A declaration, and which of its property's targets is meant. It is never `revert` or `revert-layer`.
  struct Winner {
    const Declaration* declaration = nullptr;  // null when nothing is declared, or all is reverted
    std::size_t target = 0;
  };

  struct Longhands {
    std::array<Winner, kMaxLonghands> winners;
    std::bitset<kMaxLonghands> declared;
  };

  // The blocks are ordered as their normal declarations rank, the strongest first.
  explicit CascadedValues(std::span<const AppliedBlock> blocks);

  // Flow-relative properties compete with the physical ones that they mean in this writing mode and direction.
  Longhands longhands(WritingMode mode, Direction direction) const;
  std::vector<const Declaration*> custom_properties() const;

 private:
  struct Candidate {
    const Declaration* declaration = nullptr;
    CascadeLevel level;
  };

  std::vector<Candidate> candidates_;  // the strongest first
};

}  // namespace vesk::css
