// The four border edges of a box, and how they meet at its corners.
#pragma once

#include "render/lower/stroke.h"
#include "render/primitive.h"

namespace vesk::render {

// `rect` is the border box, which is snapped to whole px here. An edge that is not drawn must be the default one.
void lower_borders(Primitives& out, const Rect& rect, const Edges<EdgeStroke>& edges, Radii radii);

}  // namespace vesk::render
