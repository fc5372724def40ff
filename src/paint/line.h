// A horizontal line: the disc of its list item, then its text, images and inline-blocks.
#pragma once

#include "layout/fragment/fragment.h"
#include "paint/page_painter.h"

namespace vesk::paint {

PaintResult<void> append_line_commands(PagePainter& painter, const layout::LineFragment& line, Placement parent);

// The disc of the list item `item` over `rect`, in the item's colour.
PaintResult<void> append_disc(PagePainter& painter, layout::FormattingNodeId item, const Rect& rect);

}  // namespace vesk::paint
