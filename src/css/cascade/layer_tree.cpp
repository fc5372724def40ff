#include "css/cascade/layer_tree.h"

namespace vesk::css {

std::size_t LayerTree::named(std::size_t parent, std::string_view name) {
  const auto [entry, is_new] = by_name_.try_emplace(std::pair(parent, name), parents_.size());
  if (is_new) parents_.push_back(parent);
  return entry->second;
}

std::size_t LayerTree::anonymous(std::size_t parent) {
  parents_.push_back(parent);
  return parents_.size() - 1;
}

// A post-order numbering without recursion, since a dotted name can be of any length.
std::vector<std::uint32_t> LayerTree::ranks() const {
  std::vector<std::uint32_t> sizes(parents_.size(), 1);
  for (std::size_t layer = parents_.size(); layer-- > kRootCount;) sizes[parents_[layer]] += sizes[layer];

  std::vector<std::uint32_t> ranks = sizes;
  std::vector<std::uint32_t> last_given(parents_.size(), 0);  // to the sublayers of each layer, so far
  for (std::size_t layer = kRootCount; layer < parents_.size(); ++layer) {
    std::uint32_t& of_parent = last_given[parents_[layer]];
    last_given[layer] = of_parent;
    of_parent += sizes[layer];
    ranks[layer] = of_parent;
  }
  return ranks;
}

}  // namespace vesk::css
