// A line of a vertically written chapter, set as a column: its text, the ruby to the right of it, and its images.
#pragma once

#include "layout/fragment/fragment.h"
#include "paint/page_painter.h"

namespace vesk::paint {

// `origin` is that of the line's box, in the coordinates of layout.
PaintResult<void> append_vertical_line_commands(PagePainter& painter, const layout::LineFragment& line, Point origin);

}  // namespace vesk::paint
