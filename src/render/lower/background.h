// The colour and the image behind a box.
#pragma once

#include <optional>

#include "render/lower/image_sizes.h"
#include "render/primitive.h"

namespace vesk::render {

// The corners of a box, in px.
struct FillRadii {
  Radii uniform{};
  // None is negative. They take the place of `uniform` in backgrounds, but borders and shadows do not follow them.
  std::optional<Corners<double>> corners{};
};

// Fills `rect`, snapped to whole px. An opaque colour is marked as standing for `cover`.
void background_fill(Primitives& out, const Rect& rect, const FillRadii& radii, const ReaderColor& color,
                     const Rect& cover);

// The colour, and over it the image: always one primitive, with a plan of at most 4,096 tiles when it repeats.
void lower_background(Primitives& out, const Rect& box, const FillRadii& radii, const ReaderBackgroundPaint& background,
                      ImageSizeLookup image_size);

}  // namespace vesk::render
