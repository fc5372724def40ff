/*
 * Bundles the tree, the inline context, both stores of earlier results and a cancel flag into a
 * pass, and hands it to the block layout or the intrinsic sizing. Measurements belong to one tree,
 * known by its fingerprint. Each pass fetches them through measurements_of, which starts a new set
 * when the tree changes, so a caller that alternates between trees has to hold on to a set and
 * give it back.
 */
#include "layout/block/block_formatting_context.h"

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
  // Without an incoming token there is nothing to compare, so a first page cannot fail here.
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
  // Called for its effect: it makes the current set belong to `tree` before the pointer is shared.
  measurements_of(tree);
  return measurements_;
}

void BlockFormattingContext::resume_measurements(std::shared_ptr<Measurements> measurements) {
  // Null leaves the current set in place.
  if (measurements) measurements_ = std::move(measurements);
}

// Replaces the set instead of emptying it, so one handed out by keep_measurements stays intact.
void BlockFormattingContext::forget_measurements() { measurements_ = std::make_shared<Measurements>(); }

void BlockFormattingContext::clear_caches() {
  fragment_cache_.clear();
  forget_measurements();
}

// Chapters are laid out one after the other, so only the latest one's measurements are worth their memory here; a
// chapter that will be laid out again keeps its own.
Measurements& BlockFormattingContext::measurements_of(const FormattingTree& tree) {
  if (measurements_->tree_fingerprint != tree.fingerprint()) {
    measurements_ = std::make_shared<Measurements>(Measurements{.tree_fingerprint = tree.fingerprint()});
  }
  return *measurements_;
}

}  // namespace vesk::layout
