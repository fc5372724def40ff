// The computed values that depend on an element's other values, or on the box that it lies in.
#pragma once

#include "css/cascade/computed_style.h"

namespace vesk::css {

// `box_parent` is the style of the nearest ancestor that is not `display: contents`; null for the root element.
void adjust_style(ComputedStyle& style, const ComputedStyle* box_parent);

}  // namespace vesk::css
