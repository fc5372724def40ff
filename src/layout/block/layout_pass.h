#pragma once

#include "layout/block/measurements.h"
#include "layout/fragment/formatting_context.h"
#include "layout/fragment/formatting_tree.h"
#include "layout/fragment/fragment_cache.h"

namespace vesk::layout {

// What every step of one call into block layout works with.
struct LayoutPass {
  const FormattingTree& tree;
  FormattingContext& inline_context;
  FragmentCache& fragment_cache;
  Measurements& measurements;
  const CancelFlag& cancel;
};

}  // namespace vesk::layout
