// The walk over one line of a layout from left to right.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "tessel/layout.h"

namespace vesk::tessel {

// Characters of one run that have one style and follow each other on a line. Every character but a newline lies in
// a glyph run. Positions count the line's `x_offset` and `offset`.
struct GlyphRun {
  const RunData* run = nullptr;
  const ResolvedStyle* style = nullptr;
  IndexRange cluster_range;  // in text order, and never empty
  TextRange text_range;
  std::uint8_t bidi_level = 0;
  float offset = 0;  // of its left edge
  float baseline = 0;
  float advance = 0;  // the sum of its clusters'

  bool is_rtl() const { return bidi_level % 2 == 1; }
};

struct PositionedInlineBox {
  std::uint64_t id = 0;
  std::uint32_t index = 0;  // into the layout's inline boxes
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};

using PositionedItem = std::variant<GlyphRun, PositionedInlineBox>;

// Valid until the layout is changed or broken again.
class GlyphRunIter {
 public:
  GlyphRunIter(const Layout& layout, const LineData& line)
      : layout_(&layout), line_(&line), next_item_(line.item_range.start) {}

  std::optional<PositionedItem> next();

 private:
  PositionedInlineBox take_box(std::uint32_t index);
  std::optional<GlyphRun> take_glyph_run();
  float position() const { return advance_ + line_->x_offset + line_->offset; }

  const Layout* layout_;
  const LineData* line_;
  std::uint32_t next_item_;
  IndexRange remaining_;  // of the text item under way
  float advance_ = 0;
};

}  // namespace vesk::tessel
