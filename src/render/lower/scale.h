// From CSS px to device pixels.
#pragma once

#include "render/primitive.h"

namespace vesk::render {

// Multiplies every length, except those of text, which the host scales itself, and those in an image's own pixels.
void scale_primitive(Primitive& primitive, double scale);

}  // namespace vesk::render
