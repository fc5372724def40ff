// The inline elements that dissolved around the blocks of one list. The text, images and inline elements that they
// left beside those blocks stand in the same list, and only their paths still tell which elements hold them.
#pragma once

#include <cstddef>
#include <limits>
#include <span>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "layout/bridge/block_source.h"

namespace vesk::layout {

// One of the elements of a shared list.
struct DissolvedWrapper {
  publication::DissolvedInlines owner;
  std::size_t index = 0;

  const publication::DissolvedInline& operator*() const { return (*owner)[index]; }
  const publication::DissolvedInline* operator->() const { return &(*owner)[index]; }
};

class DissolvedIndex {
 public:
  // The parent is not among them when it is itself an element that took its blocks back, or a dissolved caption.
  explicit DissolvedIndex(const BlockSource& parent);

  bool empty() const { return by_path_.empty(); }
  // Those that hold the node at that path, the outermost first.
  std::vector<DissolvedWrapper> around(const publication::SourcePlace& place) const;

 private:
  absl::flat_hash_map<publication::SourcePlace, DissolvedWrapper, publication::SourcePlaceHash,
                      publication::SourcePlaceEqual>
      by_path_;
  std::size_t shortest_ = std::numeric_limits<std::size_t>::max();
};

bool same_wrappers(std::span<const DissolvedWrapper> a, std::span<const DissolvedWrapper> b);

}  // namespace vesk::layout
