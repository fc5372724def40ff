#pragma once

#include "host/draw/handles.h"

namespace vesk::host {

struct Picture {
  Surface pixels;
  bool keeps_proportions = false;  ///< A drawing is fitted into its box, where a photograph is stretched (SVG 2 §8.7).
};

/// Reads an image file of any format that gdk-pixbuf has a loader for.
Result<Picture> decode_image(ByteView file);

void draw_image(cairo_t* cr, const Image& image, const Picture& picture);

}  // namespace vesk::host
