/*
 * Builds a viewport from a content box; `fmax` turns a NaN side into 1 too.
 */
#include "style/chapter/options.h"

#include <cmath>

namespace vesk::style {

StyleViewport StyleViewport::of_content_box(double content_width, double content_height) {
  return {.width = std::fmax(content_width, 1), .height = std::fmax(content_height, 1)};
}

}  // namespace vesk::style
