// A vertically written chapter is laid out as if it were horizontal and then turned a quarter turn clockwise, so that
// its lines become columns that follow each other from right to left. Layout therefore has to see each box's physical
// sides turned the other way: the right side starts the block axis and the top starts the inline axis, as CSS Writing
// Modes 3 §6 has it for vertical-rl.
#pragma once

#include "css/cascade/computed_style.h"

namespace vesk::style::projection {

enum class ReplacedSize : bool { Physical, Turned };

// Whether the page lies on its side for layout, and with it the sides of every box on it.
enum class PageFrame : bool { Upright, Turned };

// The computed values as the horizontal frame of layout sees them: margins, paddings, borders, corners and insets
// turned, and widths and heights exchanged. An image keeps its physical width and height when `sizes` says so, for it
// is sized as it stands on the page and turned afterwards.
css::ComputedStyle in_line_frame(const css::ComputedStyle& style, ReplacedSize sizes);

}  // namespace vesk::style::projection
