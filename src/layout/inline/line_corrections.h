// Breaks a paragraph into lines, and corrects what can only be seen once it is broken: a punctuation pair that a break
// has parted, a closing mark that nearly fitted, a ruby base that is cut in two.
#pragma once

#include "layout/fragment/formatting_context.h"
#include "layout/inline/font_book.h"
#include "layout/inline/line_widths.h"
#include "layout/inline/paragraph.h"

namespace vesk::layout {

// Takes time in proportion to the length of the paragraph.
LayoutResult<void> break_until_stable(ParagraphLayout& paragraph, const LineWidths& widths, FontBook& fonts,
                                      const CancelFlag& cancel);

}  // namespace vesk::layout
