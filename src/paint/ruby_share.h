// Which part of a ruby annotation goes with the pieces of its base on one line, and where they lie.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "layout/fragment/ruby_allocation.h"
#include "paint/page_painter.h"

namespace vesk::paint {

// Where the pieces lie in their base, as fractions of the base's characters. The last piece reaches to infinity.
struct RubyShare {
  double from = 0;
  double to = 0;
};

// A base may be made of several items, each with its own style, and may run over several lines. The annotation of a
// base of one item is shared out over its pieces; that of a base of several items is drawn once on each line, with the
// first of its pieces there.
struct BaseOnLine {
  std::size_t head = 0;  // The item that carries the annotation.
  const layout::TextItem* item = nullptr;
  RubyShare share;
  // Its pieces on the line reach from `offset` past the run's x for `span`, and the annotation may take `before` and
  // `after` beside them.
  double offset = 0;
  double span = 0;
  double before = 0;
  double after = 0;
};

// Nothing when the run is not part of a base, or does not draw the annotation.
std::optional<BaseOnLine> ruby_base_on_line(const Flow& flow, const layout::LineFragment& line,
                                            const layout::TextFragment& run);

// The clusters of a part of a measured annotation, as if that part had been measured alone.
struct ShapedShare {
  std::vector<layout::ClusterPosition> clusters;
  double advance = 0;
};

ShapedShare shaped_share(const layout::MeasuredRun& whole, layout::AnnotationRange range);

// Null when the annotation was never measured.
const layout::RubyMeasurement* ruby_measurement(const PagePainter& painter, const Flow& flow, std::size_t head);

}  // namespace vesk::paint
