// What styling makes of a chapter.
#pragma once

#include "style/contract/inline_style.h"
#include "style/contract/style_table.h"

namespace vesk::style {

// Both have a slot for every source node. It is empty for texts and for elements below `display: none`; an inline slot
// also for an element whose values the record cannot express.
struct StyleTables {
  LayoutStyleTable layout;
  InlineStyleTable inline_styles;
  // The writing mode of the page that the boxes' sides were turned for. A vertical-rl page is laid out lying on its
  // side, and every box on it, whatever its own writing mode, is turned with it.
  WritingMode page_writing_mode = WritingMode::HorizontalTb;
};

}  // namespace vesk::style
