// What a box paints behind its content. `rect` is its border box in the coordinates of layout; in a vertical chapter
// its sides and corners turn with it.
#pragma once

#include "layout/bridge/node_paint.h"
#include "layout/fragment/fragment.h"
#include "paint/page_painter.h"

namespace vesk::paint {

void append_rule_command(PagePainter& painter, const Rect& rect, const layout::RulePaint& rule);

// All of the plan but its transform.
void append_box_commands(PagePainter& painter, const layout::BoxFragment& box, const Rect& rect,
                         const layout::BoxPaintPlan& plan);

}  // namespace vesk::paint
