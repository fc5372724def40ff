// Arithmetic on the ranges by which one text stands for parts of another.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "layout/bridge/flow_item_source.h"

namespace vesk::layout {

// From ranges of a text A in a text B, and of B in a text C, to the ranges of A in C.
SourceTextRanges compose_ranges(std::span<const SourceTextRange> a_in_b, std::span<const SourceTextRange> b_in_c);

// The ranges of character data in the text that the document model made of it, where each run of white space is one
// space. The first character of a run stands for that space, and the others for nothing.
std::vector<SourceTextRange> ranges_in_collapsed_text(std::string_view character_data);

}  // namespace vesk::layout
