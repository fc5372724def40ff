// What the caller decides about the painting of a page.
#pragma once

#include <limits>
#include <optional>

#include "paint/vertical_column.h"
#include "render/family_stack.h"

namespace vesk::paint {

struct FragmentPaintContext {
  std::optional<VerticalColumn> vertical_column{};  // Present for a vertically written chapter.
  const render::PaintFamilyPolicy* family_policy = nullptr;
  double device_scale = 1;  // Device pixels per CSS px; baselines land on device pixels.
  // Where a horizontal page shows anything, in the coordinates of the commands. A line that never wraps can hold a
  // book's worth of text, and a run that lies wholly beyond these sides is not painted.
  double visible_left = -std::numeric_limits<double>::infinity();
  double visible_right = std::numeric_limits<double>::infinity();
  // The same down a vertical page, where a word that never breaks can run down the column for as long.
  double visible_top = -std::numeric_limits<double>::infinity();
  double visible_bottom = std::numeric_limits<double>::infinity();
};

}  // namespace vesk::paint
