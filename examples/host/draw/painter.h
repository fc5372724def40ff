#pragma once

#include <map>
#include <string>

#include "host/draw/font_set.h"
#include "host/draw/image.h"

namespace vesk::host {

/// What a display list refers to.
struct Assets {
  FontSet fonts;
  std::map<std::string, Picture> images;  ///< By href. An image that is missing here is left out.
  std::string language;                   ///< The book's, as a BCP 47 tag.
};

/// Draws a display list into a context whose unit is the device pixel.
void paint(cairo_t* cr, const DisplayList& list, const Assets& assets);

}  // namespace vesk::host
