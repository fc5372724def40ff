// The cascade layers that sheets declare, and their order (CSS Cascade Level 5 §6.4).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "css/cascade/origin.h"

namespace vesk::css {

// Layers are numbered as they are first declared. The names must outlive the tree.
class LayerTree {
 public:
  // Where an origin's unlayered rules are.
  static constexpr std::size_t root_of(Origin origin) { return static_cast<std::size_t>(origin); }

  std::size_t named(std::size_t parent, std::string_view name);
  std::size_t anonymous(std::size_t parent);

  // For each layer its rank within its origin, from 1: after the layers declared before it, and after its own
  // sublayers.
  std::vector<std::uint32_t> ranks() const;

 private:
  static constexpr std::size_t kRootCount = 3;

  std::vector<std::size_t> parents_ = std::vector<std::size_t>(kRootCount);
  absl::flat_hash_map<std::pair<std::size_t, std::string_view>, std::size_t> by_name_;
};

}  // namespace vesk::css
