// How far a face reaches above and below the baseline at a size, in px.
#pragma once

#include "layout/fragment/fragment.h"
#include "text/face.h"

namespace vesk::layout {

// The extent of a line of this face, each part rounded to whole pixels.
ContentMetrics platform_ascent_descent(const text::FaceMetrics& face, double size);

// The em box, split at the baseline as the typographic metrics split it. Both parts lie on the 1/64 px grid.
ContentMetrics normalized_typo_height(const text::FaceMetrics& face, double size);

}  // namespace vesk::layout
