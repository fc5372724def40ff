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
// The same for a box that is neither the body nor a table, such as that of an image.
void append_box_commands(PagePainter& painter, const Rect& rect, const layout::BoxPaintPlan& plan);

// The side borders of the columns of a table whose borders collapse, which lie over the backgrounds of its cells.
// `rect` is the table's border box.
void append_column_rules(PagePainter& painter, const layout::BoxFragment& table, const Rect& rect,
                         const layout::BoxPaintPlan& plan);

// The box of an inline-block, once around all of its lines and under them, as a line holds it whole. `origin` is that
// of the line.
void append_atomic_box_commands(PagePainter& painter, const layout::BoxFragment& box, Point origin);

}  // namespace vesk::paint
