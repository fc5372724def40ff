#pragma once

#include <functional>

#include "host/draw/handles.h"

namespace vesk::host {

/// Draws the shadow of whatever `ink` draws with the source that it is given. `offset` and `sigma`, the standard
/// deviation of the blur, are in the context's user space.
void draw_shadow(cairo_t* cr, Point offset, double sigma, const Color& color, const std::function<void(cairo_t*)>& ink);

}  // namespace vesk::host
