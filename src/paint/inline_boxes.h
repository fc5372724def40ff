// The texts of a line that stand in one inline box together.
// CSS draws an element's box once on each line that it reaches, around all of its content there, and cut open where
// the element goes on to another line (CSS Fragmentation 3 §5.4, `box-decoration-break: slice`).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "layout/bridge/flow_boxes.h"
#include "layout/fragment/formatting_tree.h"
#include "layout/fragment/fragment.h"

namespace vesk::paint {

using layout::FlowBoxes;
using layout::InlineBox;

// The box that texts standing side by side on a line share. The first of them in paint order paints it, before any of
// their glyphs.
struct SharedBox {
  style::StyleId style;
  // The sides where the element begins or ends on the line: its start is on the left, or in right-to-left text on the
  // right.
  bool has_left = false;
  bool has_right = false;
  // Where the rectangles of the texts begin and end, on the page.
  double left = 0;
  double right = 0;
  bool spans_others = false;  // There are texts besides the one that paints it.
  double baseline_shift = 0;  // Of the element's own baseline, above the line's.
};

// What a text of a line does about the box that it stands in. By default, it paints the box of its own style.
struct BoxPart {
  const SharedBox* paints = nullptr;
  bool shares = false;  // Another text paints its box.
};

// The same, with the box as its place among those of the line.
struct LinePart {
  std::uint32_t paints = InlineBox::kNone;
  bool shares = false;
};

// Where the rectangle of a line's text begins across the page and how wide it is; only read for text runs.
struct TextSpan {
  double left = 0;
  double width = 0;
};

// The parts, one for each child of the line, or none when no text of the line stands in a box. Each run of texts in
// one box that nothing else stands between, in the order of the page, shares it; an image or an inline-block breaks
// the run.
struct LineBoxes {
  std::vector<SharedBox> shared;
  std::vector<LinePart> parts;

  BoxPart part(std::size_t child) const {
    if (parts.empty()) return {};
    const LinePart& part = parts[child];
    return {part.paints == InlineBox::kNone ? nullptr : &shared[part.paints], part.shares};
  }
};

LineBoxes share_line_boxes(const FlowBoxes& boxes, std::span<const layout::InlineItem> items,
                           const layout::FlowText& text, std::span<const layout::InlineFragment> children,
                           std::span<const TextSpan> spans);

}  // namespace vesk::paint
