// The outlines that boxes are clipped, filled and stroked with. All run clockwise from the top edge.
#pragma once

#include <span>

#include "render/primitive.h"

namespace vesk::render {

// The radii are used as they are: the caller sees to it that they fit.
Path corner_outline(const Rect& rect, const Corners<Radii>& radii);

// The radii, made smaller together until opposite corners no longer overlap (CSS Backgrounds 3 §4.5).
Radii fit_radii(const Rect& rect, Radii radii);

// The same radii at every corner, fitted to the rectangle; a plain rectangle when there are none.
Path rounded_rect(const Rect& rect, Radii radii);

// A circle of its own at each corner, all fitted to the rectangle together.
Path rounded_rect(const Rect& rect, const Corners<double>& radii);

// Each radius clamped on its own to half the rectangle: the inner edge of a border.
Path inner_elliptical_rect(const Rect& rect, const Corners<Radii>& radii);

// The same outline, run the other way, so that a path that holds it and one around it covers only what lies between.
Path reversed_inner_elliptical_rect(const Rect& rect, const Corners<Radii>& radii);

Path polygon(std::span<const Point> points);

}  // namespace vesk::render
