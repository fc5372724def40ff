/*
 * Reads the channels only after conversion to the painted colour; `none` and `space` keep their
 * defaults.
 */
#include "render/color.h"

namespace vesk::render {

ReaderColor css_color(const style::AbsoluteColor& color) {
  const style::AbsoluteColor painted = style::paint_color(color);
  const auto [red, green, blue] = painted.components();
  return ReaderColor{red, green, blue, painted.alpha()};
}

}  // namespace vesk::render
