// The text of ruby annotations.
#pragma once

#include <string>
#include <string_view>

#include "layout/bridge/flow_item_source.h"

namespace vesk::layout {

// The text of an `rt` element with its markup flattened away.
std::string annotation_text(const publication::ElementNode& annotation);

// Without white space at its ends, and with one space for each run of it inside.
std::string collapse_annotation_text(std::string_view text);

}  // namespace vesk::layout
