#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>

#include <absl/container/flat_hash_map.h>

#include "layout/fragment/formatting_context.h"

namespace vesk::layout {

// Remembers laid-out paragraphs within a byte budget, and forgets the least recently used first. The key holds all
// that a layout reads, so what the cache happens to contain never shows in a result.
class FragmentCache {
 public:
  static constexpr std::size_t kDefaultBudget = std::size_t{4} << 20;

  explicit FragmentCache(std::size_t budget_bytes = kDefaultBudget) : budget_bytes_(budget_bytes) {}

  // The box that `context` gives for the node from its start, shared with the cache. Failures are not remembered.
  LayoutResult<std::shared_ptr<const BoxFragment>> layout(FormattingContext& context, const FormattingTree& tree,
                                                          FormattingNodeId node, const LayoutConstraints& constraints,
                                                          const CancelFlag& cancel);

  // For when something outside the key, such as a font metric, has changed.
  void clear();

  std::size_t used_bytes() const { return used_bytes_; }

 private:
  // The tree, the node, which constraints are present, and the bit patterns of their values.
  using Key = std::array<std::uint64_t, 10>;

  struct Entry {
    Key key;
    std::shared_ptr<const BoxFragment> fragment;
    std::size_t cost = 0;
  };

  static Key key_of(const FormattingTree& tree, FormattingNodeId node, const LayoutConstraints& constraints);
  std::shared_ptr<const BoxFragment> find(const Key& key);
  void insert(Entry entry);

  std::size_t budget_bytes_;
  std::size_t used_bytes_ = 0;
  std::list<Entry> entries_;  // The most recently used first.
  absl::flat_hash_map<Key, std::list<Entry>::iterator> index_;
  // The latest result that alone exceeds the budget. A paragraph can be tried on page after page before it finds room,
  // and the longest are the dearest to lay out again.
  std::optional<Entry> oversized_;
};

}  // namespace vesk::layout
