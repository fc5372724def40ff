#pragma once

#include <compare>
#include <cstdint>
#include <utility>

namespace vesk::layout {

// A node's index in its formatting tree.
struct FormattingNodeId {
  std::uint32_t value = 0;

  auto operator<=>(const FormattingNodeId&) const = default;

  template <typename Hash>
  friend Hash AbslHashValue(Hash hash, FormattingNodeId id) {
    return Hash::combine(std::move(hash), id.value);
  }
};

}  // namespace vesk::layout
