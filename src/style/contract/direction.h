// The inline base direction, which both the inline and the layout records carry.
#pragma once

#include <cstdint>

namespace vesk::style {

enum class Direction : std::uint8_t { Ltr, Rtl };

}  // namespace vesk::style
