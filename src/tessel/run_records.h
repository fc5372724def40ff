// Writes what the shaper made of a run into the cluster records of its characters.
#pragma once

#include <span>

#include "tessel/font_selector.h"
#include "tessel/layout.h"
#include "text/shaper.h"

namespace vesk::tessel {

// `glyphs` count their clusters from the start of `range`. The size and the spacing are those of `style`.
void push_run(Layout& layout, IndexRange range, const SelectedFont& font, const ResolvedStyle& style,
              std::span<const text::ShapedGlyph> glyphs);

}  // namespace vesk::tessel
