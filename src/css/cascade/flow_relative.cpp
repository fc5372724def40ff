/*
 * Finds the physical sides where the block and inline directions start, and derives the other
 * sides, the corners and the axes from those two.
 */
#include "css/cascade/flow_relative.h"

namespace vesk::css {
namespace {

// The arithmetic below relies on this clockwise order from 0.
enum Side : unsigned { Top, Right, Bottom, Left };

constexpr unsigned opposite(unsigned side) { return (side + 2) % 4; }

// A corner has the number of the side that follows it clockwise.
constexpr unsigned corner_between(unsigned a, unsigned b) { return (a + 1) % 4 == b ? b : a; }

}  // namespace

unsigned physical_position(FlowRelative relative, WritingMode mode, Direction direction) {
  const bool is_vertical = mode != WritingMode::HorizontalTb;
  const unsigned block_start = !is_vertical ? Top : mode == WritingMode::VerticalRl ? Right : Left;
  const unsigned line_left = is_vertical ? Top : Left;
  // Right-to-left flips the line: inline-start is Right in horizontal text and Bottom in vertical
  // text.
  const unsigned inline_start = direction == Direction::Ltr ? line_left : opposite(line_left);
  switch (relative) {
    case FlowRelative::Physical: return 0;
    case FlowRelative::BlockStart: return block_start;
    case FlowRelative::BlockEnd: return opposite(block_start);
    case FlowRelative::InlineStart: return inline_start;
    case FlowRelative::InlineEnd: return opposite(inline_start);
    // One side is of the block axis and the other of the inline axis, so they always meet in a
    // corner. In vertical-rl, ltr, they are Right (1) and Top (0), which gives 1, the top right.
    case FlowRelative::StartStart: return corner_between(block_start, inline_start);
    case FlowRelative::StartEnd: return corner_between(block_start, opposite(inline_start));
    case FlowRelative::EndStart: return corner_between(opposite(block_start), inline_start);
    case FlowRelative::EndEnd: return corner_between(opposite(block_start), opposite(inline_start));
    case FlowRelative::BlockAxis: return is_vertical ? 0 : 1;
    case FlowRelative::InlineAxis: return is_vertical ? 1 : 0;
  }
  return 0;
}

}  // namespace vesk::css
