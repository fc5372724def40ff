#pragma once

#include "host/draw/handles.h"

namespace vesk::host {

/// Reads an image file of any format that gdk-pixbuf has a loader for.
Result<Surface> decode_image(ByteView file);

void draw_image(cairo_t* cr, const Image& image, cairo_surface_t* pixels);

}  // namespace vesk::host
