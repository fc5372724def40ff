// A horizontal line: the disc of its list item, then its text, images and inline-blocks.
#pragma once

#include "layout/fragment/fragment.h"
#include "paint/page_painter.h"

namespace vesk::paint {

PaintResult<void> append_line_commands(PagePainter& painter, const layout::LineFragment& line, Placement parent);

// A list item's disc over `rect`, in the colour of the first text of `flow`.
PaintResult<void> append_disc(PagePainter& painter, const Flow& flow, const Rect& rect);

}  // namespace vesk::paint
