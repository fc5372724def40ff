// The two tones that make inset, outset, groove and ridge borders look carved. CSS leaves the tones to us (CSS
// Backgrounds 3 §3.2); the light falls from the top left.
#pragma once

#include "render/color.h"

namespace vesk::layout {

// The opaque colour of a face that is turned away from the light.
render::ReaderColor shaded_tone(const render::ReaderColor& base);

// The opaque colour of a lit face: `base` itself, or a lighter one where that is too close to its shade.
render::ReaderColor lit_tone(const render::ReaderColor& base);

}  // namespace vesk::layout
