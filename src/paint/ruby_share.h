// Which part of a ruby annotation goes with one piece of its base.
#pragma once

#include <optional>

#include "paint/page_painter.h"

namespace vesk::paint {

// Where a piece lies in its base, as fractions of the base's characters. The last piece reaches to infinity.
struct RubyShare {
  double from = 0;
  double to = 0;
};

// Nothing when the item has no annotation, or no text.
std::optional<RubyShare> ruby_share(const Flow& flow, const layout::TextItem& item, const layout::TextFragment& run);

// Null when the annotation was never measured.
const layout::RubyMeasurement* ruby_measurement(const PagePainter& painter, const Flow& flow,
                                                const layout::TextFragment& run);

}  // namespace vesk::paint
