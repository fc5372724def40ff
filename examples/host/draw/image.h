#pragma once

#include <optional>

#include "host/draw/handles.h"

namespace vesk::host {

struct Picture {
  Surface pixels;
  bool keeps_proportions = false;  ///< A drawing is fitted into its box, where a photograph is stretched (SVG 2 §8.7).
};

struct DrawnSize {
  double width = 0, height = 0;
};

/// Reads an image file of any format that gdk-pixbuf has a loader for. A drawing is rendered as large as fits into
/// `drawn`, in pixels, where that is given: the largest box that a spread draws it in.
Result<Picture> decode_image(ByteView file, std::optional<DrawnSize> drawn = std::nullopt);

void draw_image(cairo_t* cr, const Image& image, const Picture& picture);

}  // namespace vesk::host
