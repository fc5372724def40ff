#pragma once

#include "layout/fragment/fragment.h"
#include "layout/inline/inline_resources.h"
#include "layout/inline/line_widths.h"
#include "layout/inline/paragraph.h"
#include "layout/inline/traces.h"

namespace vesk::layout {

// Aligns and measures the lines of a broken paragraph, and stacks their fragments in a box of the full width.
BoxFragment stack_lines(ParagraphLayout& paragraph, const LineWidths& widths, InlineResources& resources,
                        const InlineTraces& traces);

}  // namespace vesk::layout
