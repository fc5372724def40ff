// A font of under 2 KiB, without outlines, that has every table and feature that the engine reads. It maps ASCII,
// U+0300 to U+030F, U+3000 to U+301F and U+3041 to U+3060; it has a ligature, a kerning pair and half-width brackets.
#pragma once

#include "base/bytes.h"
#include "runtime/fonts/pinned_font_policy.h"

namespace vesk::fuzz {

const Bytes& small_font();
// The same twice over, as a font collection.
Bytes small_font_collection();

// Any bytes as a face to pin, with their true digest.
runtime::RuntimePinnedFontFaceInput face_input(Bytes font, runtime::GenericRole role = runtime::GenericRole::Serif);
const runtime::RuntimePinnedFontPolicy& small_font_policy();

}  // namespace vesk::fuzz
