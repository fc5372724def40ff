// An image in a horizontal line, with the paint of its box, which a column paints as well.
#pragma once

#include "layout/fragment/fragment.h"
#include "paint/page_painter.h"

namespace vesk::paint {

// Layout gives the picture its rectangle `rect`, and the padding around it, which holds the border and lies outside it.
// Both are in the coordinates of layout, in either writing mode.
void append_image_box_commands(PagePainter& painter, const layout::ImageItem& item, const Rect& rect,
                               const Edges<double>& padding);

// `origin` is that of the line.
PaintResult<void> append_image_command(PagePainter& painter, const Flow& flow, const layout::ImageFragment& fragment,
                                       Point origin);

}  // namespace vesk::paint
