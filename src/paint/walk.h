// Painting a page: its fragments, in the layers that CSS paints them in, become display commands in CSS px.
#pragma once

#include "base/geometry.h"
#include "layout/bridge/chapter_formatting_tree.h"
#include "layout/fragment/fragment.h"
#include "paint/paint_context.h"
#include "render/display_command.h"

namespace vesk::paint {

// `origin` is where the fragments' own origin lies: the top-left corner of the content area for a horizontal chapter,
// and (0, 0) for a vertical one, which its column places. After an error the list is incomplete, and of no use.
render::PaintResult<void> append_fragment_display_commands(render::DisplayCommands& commands,
                                                           const layout::ChapterFormattingTree& chapter,
                                                           const layout::BoxFragment& page,
                                                           const FragmentPaintContext& context, Point origin);

}  // namespace vesk::paint
