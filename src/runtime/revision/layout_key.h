// A short text that identifies what a revision was laid out for.
#pragma once

#include <string>

#include "runtime/fonts/pinned_font_policy.h"
#include "runtime/layout_config.h"

namespace vesk::runtime {

// The configuration as compact JSON, absent members left out.
std::string layout_json(const LayoutConfig& layout);

// 16 hex digits of a digest over that JSON and the pinned faces.
std::string layout_key(const LayoutConfig& layout, const RuntimePinnedFontPolicy& policy);

}  // namespace vesk::runtime
