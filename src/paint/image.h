// An image in a horizontal line, with the paint of its box.
#pragma once

#include "layout/fragment/fragment.h"
#include "paint/page_painter.h"

namespace vesk::paint {

// `origin` is that of the line.
PaintResult<void> append_image_command(PagePainter& painter, const Flow& flow, const layout::ImageFragment& fragment,
                                       Point origin);

}  // namespace vesk::paint
