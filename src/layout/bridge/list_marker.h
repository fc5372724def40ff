#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "style/contract/layout_style.h"

namespace vesk::layout {

// A bare bullet, or a number and a full stop, for the item of that ordinal (from 1). Nothing for the style `none`.
std::optional<std::string> list_marker_text(style::ListStyleType type, std::uint32_t ordinal);

}  // namespace vesk::layout
