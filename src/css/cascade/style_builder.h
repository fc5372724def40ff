// Computes one style from the declarations that apply to an element and from its parent's style.
#pragma once

#include <span>

#include "css/budget.h"
#include "css/cascade/cascaded_values.h"
#include "css/cascade/computed_style.h"
#include "css/cascade/custom_properties.h"
#include "css/values/device.h"

namespace vesk::css {

struct StyleInputs {
  std::span<const AppliedBlock> blocks;  // the strongest first
  const Device& device;
  const ComputedStyle& initial;
  const ComputedStyle& parent;  // the initial style for the root element
  const ComputedStyle* root;    // null for the root element
};

// The element's custom properties go into `custom`, which starts out as made for a child of its parent's.
ComputedStyle build_style(const StyleInputs& inputs, CustomProperties& custom, Budget& budget);

}  // namespace vesk::css
