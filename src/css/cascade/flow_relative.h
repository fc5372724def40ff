// How the flow-relative properties map to physical ones (CSS Logical Properties Level 1).
#pragma once

#include <cstdint>

#include "css/values/keywords.h"

namespace vesk::css {

// The corners name their block side first.
enum class FlowRelative : std::uint8_t {
  Physical,
  BlockStart,
  BlockEnd,
  InlineStart,
  InlineEnd,
  StartStart,
  StartEnd,
  EndStart,
  EndEnd,
  BlockAxis,
  InlineAxis
};

// Sides count clockwise from the top, corners clockwise from the top left, and axes from the horizontal one.
unsigned physical_position(FlowRelative relative, WritingMode mode, Direction direction);

}  // namespace vesk::css
