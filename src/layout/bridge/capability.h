// Layout implements a subset of CSS. Each check names the first feature of a style that lies outside it.
#pragma once

#include <optional>
#include <string>

#include "style/contract/inline_style.h"
#include "style/contract/layout_style.h"

namespace vesk::layout {

using CapabilityViolation = std::optional<std::string>;

// What neither blocks nor images can do.
CapabilityViolation shared_box_capability_violation(const style::LayoutStyle& box);
CapabilityViolation block_capability_violation(const style::LayoutStyle& box);
CapabilityViolation inline_box_capability_violation(const style::InlineFormattingStyle& box);
CapabilityViolation inline_text_capability_violation(const style::InlineFormattingStyle& run);

}  // namespace vesk::layout
