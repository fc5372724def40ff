#include "layout/block/block_formatting_context.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include <fmt/core.h>

#include "layout/block/formatting_root.h"
#include "layout/block/intrinsic_sizes.h"

namespace vesk::layout {

LayoutResult<LayoutOutcome> BlockFormattingContext::layout(const FormattingTree& tree, FormattingNodeId node,
                                                           const LayoutConstraints& constraints,
                                                           const BreakToken* token, const CancelFlag& cancel) {
  const LayoutPass pass{tree, inline_context_, fragment_cache_, measurements_of(tree), cancel};
  auto outcome = layout_formatting_root(pass, node, constraints, token);
  if (outcome && token && outcome->break_token == *token) {
    return invalid_layout("layout made no progress: the page ends where it began");
  }
  return outcome;
}

LayoutResult<IntrinsicInlineSizes> BlockFormattingContext::intrinsic_inline_sizes(const FormattingTree& tree,
                                                                                  FormattingNodeId node) {
  if (!tree.contains(node)) {
    return invalid_layout(fmt::format("intrinsic-size query for out-of-bounds node {}", node.value));
  }
  const CancelFlag never_set;
  return intrinsic_contribution({tree, inline_context_, fragment_cache_, measurements_of(tree), never_set}, node);
}

std::shared_ptr<Measurements> BlockFormattingContext::keep_measurements(const FormattingTree& tree) {
  measurements_of(tree);
  std::erase_if(kept_, [](const std::weak_ptr<Measurements>& kept) { return kept.expired(); });
  const bool known =
      std::ranges::any_of(kept_, [&](const std::weak_ptr<Measurements>& kept) { return kept.lock() == measurements_; });
  if (!known) kept_.push_back(measurements_);
  return measurements_;
}

void BlockFormattingContext::clear_caches() {
  fragment_cache_.clear();
  measurements_ = std::make_shared<Measurements>();
  kept_.clear();
}

// Chapters are laid out one after the other, so beyond those that are kept, only the latest one's measurements are
// worth their memory.
Measurements& BlockFormattingContext::measurements_of(const FormattingTree& tree) {
  const std::uint64_t fingerprint = tree.fingerprint();
  if (measurements_->tree_fingerprint == fingerprint) return *measurements_;
  for (const std::weak_ptr<Measurements>& kept : kept_) {
    std::shared_ptr<Measurements> found = kept.lock();
    if (found && found->tree_fingerprint == fingerprint) {
      measurements_ = std::move(found);
      return *measurements_;
    }
  }
  measurements_ = std::make_shared<Measurements>(Measurements{.tree_fingerprint = fingerprint});
  return *measurements_;
}

}  // namespace vesk::layout
