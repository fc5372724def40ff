// What the caller decides about the painting of a page.
#pragma once

#include <optional>

#include "paint/vertical_column.h"
#include "render/family_stack.h"

namespace vesk::paint {

struct FragmentPaintContext {
  std::optional<VerticalColumn> vertical_column{};  // Present for a vertically written chapter.
  const render::PaintFamilyPolicy* family_policy = nullptr;
  double device_scale = 1;  // Device pixels per CSS px; baselines land on device pixels.
};

}  // namespace vesk::paint
