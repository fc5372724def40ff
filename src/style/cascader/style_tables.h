// What styling makes of a chapter.
#pragma once

#include "style/contract/style_table.h"

namespace vesk::style {

// Both have a slot for every source node. It is empty for texts and for elements below `display: none`; an inline slot
// also for an element whose values the record cannot express.
struct StyleTables {
  LayoutStyleTable layout;
  InlineStyleTable inline_styles;
};

}  // namespace vesk::style
