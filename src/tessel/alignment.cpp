/*
 * Turns each line's free space into an offset or, for justified lines, into wider spaces.
 * Justification changes only cluster advances, never the line's own figures, so the same amount
 * can be computed again later to take it back.
 */
#include "tessel/alignment.h"

namespace vesk::tessel {
namespace {

// Trailing white space hangs past the edge. Justification leaves the line's advance, and so this, as it is.
float free_space(const LineData& line) {
  return (line.max_advance - line.x_offset) - line.indent - line.advance + line.trailing_whitespace;
}

bool can_justify(const LineData& line) { return line.is_wrapped() && line.num_spaces > 0 && free_space(line) > 0; }

// Needs at least one space in the line, which `can_justify` ensures. An amount of 12 over 3 spaces
// adds 4 to each; a negative amount narrows them.
void share_among_spaces(Layout& layout, const LineData& line, float amount) {
  const float share = amount / static_cast<float>(line.num_spaces);
  std::uint32_t left = line.num_spaces;
  for (std::uint32_t i = line.cluster_range.start; i < line.cluster_range.end && left > 0; ++i) {
    if (!is_space(layout.clusters[i].character)) continue;
    layout.clusters[i].advance += share;
    --left;
  }
}

// How much of the free space lies to the left of the line.
float space_on_left(Alignment alignment, bool is_rtl, float free) {
  switch (alignment) {
    case Alignment::Start: return is_rtl ? free : 0;
    case Alignment::End: return is_rtl ? 0 : free;
    case Alignment::Center: return free * 0.5F;
    case Alignment::Right: return free;
    case Alignment::Left:
    case Alignment::Justify: break;
  }
  return 0;
}

}  // namespace

void align(Layout& layout, Alignment alignment, OverflowingLines overflowing) {
  unjustify(layout);
  for (LineData& line : layout.lines) {
    const float free = free_space(line);
    Alignment used = alignment;
    if (alignment == Alignment::Justify && can_justify(line)) {
      share_among_spaces(layout, line, free);
      layout.justified = true;
    } else if (free > 0 ? alignment == Alignment::Justify : overflowing == OverflowingLines::KeepAtStart) {
      used = Alignment::Start;
    }
    // In a right-to-left line the trailing space lies at the left. With width 100, advance 75,
    // trailing space 5 and no indent, 30 is free; `Start` gives -5 + 30 = 25, so the line ends at
    // 100.
    line.offset = (line.is_rtl ? -line.trailing_whitespace : line.indent) + space_on_left(used, line.is_rtl, free);
  }
}

void unjustify(Layout& layout) {
  if (!layout.justified) return;
  // Relies on the lines being as they were when justified.
  for (const LineData& line : layout.lines) {
    if (can_justify(line)) share_among_spaces(layout, line, -free_space(line));
  }
  layout.justified = false;
}

}  // namespace vesk::tessel
