// The bullet or number that stands outside a list item, beside its first line.
#pragma once

#include "layout/fragment/fragment.h"
#include "paint/page_painter.h"

namespace vesk::paint {

// Paints nothing unless `box` is the part of a list item that holds its first line. `inside` is the box's own place.
PaintResult<void> append_list_marker_commands(PagePainter& painter, const layout::BoxFragment& box, Placement inside);

}  // namespace vesk::paint
