// Questions about the features of a GSUB or GPOS table.
#pragma once

#include <cstdint>

#include "text/font_attributes.h"
#include "text/font_table.h"

namespace vesk::text {

bool lists_feature(FontTable gsub_or_gpos, Tag feature);

// False only when it is certain that the feature leaves the glyph where it is: it has positioning lookups, they are
// all readable single adjustments, and none of them covers the glyph.
bool may_adjust_glyph(FontTable gpos, Tag feature, std::uint32_t glyph);

}  // namespace vesk::text
