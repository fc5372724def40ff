// From the style of a box to the plan by which it is painted.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "layout/bridge/node_paint.h"
#include "publication/epub_error.h"
#include "style/contract/inline_style.h"

namespace vesk::layout {

struct PlannedBoxPaint {
  SharedBoxPaint plan{};                // Null when there is nothing to paint.
  std::vector<std::string> messages{};  // What is left out or simplified.
};

PlannedBoxPaint block_box_paint(const style::InlineFormattingStyle& box);

// Nothing for a transparent background, and for a colour that cannot be painted.
std::optional<render::ReaderColor> painted_background_color(const style::InlinePaintStyle& paint);

// An `hr` is drawn as its top border, or as a thin inset line when it has none.
RulePaint rule_paint(const style::InlineFormattingStyle& rule);

}  // namespace vesk::layout
