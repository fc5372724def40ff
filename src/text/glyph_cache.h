// HarfBuzz searches a font's character map anew for every character that it shapes.
#pragma once

#include "text/harfbuzz.h"

namespace vesk::text {

// A font of `face`, scaled to its units per em, that remembers the glyphs of recent characters. For one thread.
HbFont font_with_glyph_cache(hb_face_t* face);

}  // namespace vesk::text
