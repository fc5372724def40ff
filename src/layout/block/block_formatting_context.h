#pragma once

#include <cstddef>
#include <memory>

#include "layout/block/measurements.h"
#include "layout/fragment/formatting_context.h"
#include "layout/fragment/fragment_cache.h"

namespace vesk::layout {

// Lays out blocks, floats and tables, and splits them between pages. A chapter is paginated by laying its root out once
// for each page, with the token of the page before, until none comes back. One context serves a whole document.
class BlockFormattingContext final : public FormattingContext {
 public:
  // `inline_context` lays out the paragraphs, and has to outlive this context.
  explicit BlockFormattingContext(FormattingContext& inline_context,
                                  std::size_t cache_budget = FragmentCache::kDefaultBudget)
      : inline_context_(inline_context), fragment_cache_(cache_budget) {}

  // Takes a block container, a table or an inline flow; only a block container is ever split. Returning `token` itself
  // would make pagination endless, so that is an error.
  LayoutResult<LayoutOutcome> layout(const FormattingTree& tree, FormattingNodeId node,
                                     const LayoutConstraints& constraints, const BreakToken* token,
                                     const CancelFlag& cancel) override;

  LayoutResult<IntrinsicInlineSizes> intrinsic_inline_sizes(const FormattingTree& tree, FormattingNodeId node) override;

  // What measuring `tree` has found and will find, for whoever lays it out again later, perhaps after other trees.
  std::shared_ptr<Measurements> keep_measurements(const FormattingTree& tree);
  // Goes on with measurements that `keep_measurements` gave, which hold for the tree they were taken of, and were
  // taken with the inline context as it was when that tree's pages were laid out.
  void resume_measurements(std::shared_ptr<Measurements> measurements);
  // Lets go of what measuring the latest tree found, which only a layout of that tree again would use.
  void forget_measurements();

  // Forgets every paragraph and measurement, for when the inline context would no longer give the same.
  void clear_caches();

 private:
  Measurements& measurements_of(const FormattingTree& tree);

  FormattingContext& inline_context_;
  FragmentCache fragment_cache_;
  std::shared_ptr<Measurements> measurements_ = std::make_shared<Measurements>();
};

}  // namespace vesk::layout
