// What a line holds and how high it is, once it is known where it ends.
#pragma once

#include "tessel/layout.h"

namespace vesk::tessel {

// Appends a line to the layout, with its items. Of `line` the caller fills in the ranges of clusters and boxes, the
// advance, the horizontal extent, the indent, the top and the reason; the rest follows from them.
// Returns how far below its top the next line starts.
float commit_line(Layout& layout, LineData line);

}  // namespace vesk::tessel
