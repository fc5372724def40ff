// Places the lines of a broken paragraph inside the widths that they were given.
#pragma once

#include <cstdint>

#include "tessel/layout.h"

namespace vesk::tessel {

enum class Alignment : std::uint8_t { Start, End, Left, Center, Right, Justify };

// What becomes of a line that leaves no free space.
enum class OverflowingLines : std::uint8_t { KeepAtStart, Align };

// Sets every line's `offset`. `Justify` widens the spaces of every line that was wrapped; an earlier justification
// is undone first.
void align(Layout& layout, Alignment alignment, OverflowingLines overflowing = OverflowingLines::KeepAtStart);

// Takes back what justification added to the spaces, if anything.
void unjustify(Layout& layout);

}  // namespace vesk::tessel
