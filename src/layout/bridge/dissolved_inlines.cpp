#include "layout/bridge/dissolved_inlines.h"

#include <algorithm>

namespace vesk::layout {

DissolvedIndex::DissolvedIndex(const BlockSource& parent) {
  const publication::DissolvedInline* last_chain = nullptr;
  for (const publication::DocumentNode& child : parent.children) {
    const publication::ElementNode* block = child.block();
    // The blocks of one element share its list, and usually stand together.
    if (!block || !block->inline_wrapper || block->inline_wrapper->dissolved->data() == last_chain) continue;
    const publication::DissolvedInlines& chain = block->inline_wrapper->dissolved;
    last_chain = chain->data();
    for (std::size_t index = 0; index < chain->size(); ++index) {
      const DissolvedWrapper each{chain, index};
      if (each->source_node == parent.node) continue;
      shortest_ = std::min(shortest_, each->source_path.size());
      by_path_.try_emplace(each->source_path, each);
    }
  }
}

// An element holds the nodes whose paths begin with its own, and the outer ones have the shorter paths.
std::vector<DissolvedWrapper> DissolvedIndex::around(const publication::SourcePlace& place) const {
  std::vector<DissolvedWrapper> found;
  for (const publication::SourcePlace* outer = place.parent(); outer != nullptr && outer->size() >= shortest_;
       outer = outer->parent()) {
    if (const auto known = by_path_.find(*outer); known != by_path_.end()) found.push_back(known->second);
  }
  std::ranges::reverse(found);
  return found;
}

bool same_wrappers(std::span<const DissolvedWrapper> a, std::span<const DissolvedWrapper> b) {
  const auto node = [](const DissolvedWrapper& each) { return each->source_node; };
  return std::ranges::equal(a, b, {}, node, node);
}

}  // namespace vesk::layout
