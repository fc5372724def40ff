// The inline elements of a flow that paint a box, and the texts of a line that stand in one of those boxes together.
// CSS draws an element's box once on each line that it reaches, around all of its content there, and cut open where
// the element goes on to another line (CSS Fragmentation 3 §5.4, `box-decoration-break: slice`).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "layout/fragment/formatting_node.h"
#include "layout/fragment/formatting_tree.h"
#include "layout/fragment/fragment.h"
#include "style/contract/style_table.h"

namespace vesk::paint {

// An inline element with a background, padding or borders, from the item of its first text to that of its last.
struct InlineBox {
  static constexpr std::uint32_t kNone = UINT32_MAX;

  style::StyleId style;
  std::uint32_t first_item = 0;
  std::uint32_t last_item = 0;
  std::uint32_t parent = kNone;  // The box of the nearest element around it that has one.
};

// The boxes of one flow, and for each item the innermost of them that holds it. Elements are known by the texts that
// open and close them, as the formatting tree records them. A text whose own style paints a box that no element there
// accounts for is a box of its own.
class FlowBoxes {
 public:
  FlowBoxes(std::span<const layout::InlineItem> items, const style::InlineStyleTable& styles);

  const InlineBox& operator[](std::uint32_t box) const { return boxes_[box]; }
  // `InlineBox::kNone` for an item that stands in no box, and for one that is not text.
  std::uint32_t innermost(std::uint32_t item) const;

 private:
  std::vector<InlineBox> boxes_;
  std::vector<std::uint32_t> box_of_item_;
};

// The box that texts standing side by side on a line share. The first of them in paint order paints it, before any of
// their glyphs.
struct SharedBox {
  style::StyleId style;
  bool has_left = false;   // The element begins on the line,
  bool has_right = false;  // and it ends there.
  // Where the rectangles of the texts begin and end, on the page.
  double left = 0;
  double right = 0;
  bool spans_others = false;  // There are texts besides the one that paints it.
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
