#include "render/color.h"

#include <fmt/core.h>

#include "style/contract/debug_form.h"

namespace vesk::render {

PaintResult<ReaderColor> css_color(const style::AbsoluteColor& color) {
  const auto painted = style::paint_color(color);
  if (!painted) return std::unexpected(fmt::format("color: {} is not paintable yet", debug_form(painted.error())));
  const auto [red, green, blue] = painted->components();
  return ReaderColor{red, green, blue, painted->alpha()};
}

}  // namespace vesk::render
