// How far `vertical-align` raises an inline box above its parent's baseline, in px. No font is at hand when the tree
// is built, so these work from font sizes and line heights alone.
#pragma once

#include "style/contract/inline_style.h"

namespace vesk::layout {

// `sub` and `super`, which are all that moves an image.
double script_shift(const style::InlineFormattingStyle& box, const style::InlineFormattingStyle& parent);

// Those, `top` and `bottom`.
double resolved_baseline_shift(const style::InlineFormattingStyle& box, const style::InlineFormattingStyle& parent);

}  // namespace vesk::layout
