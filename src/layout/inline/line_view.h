#pragma once

#include <cstddef>
#include <span>

#include "layout/inline/paragraph.h"
#include "tessel/glyph_runs.h"

namespace vesk::layout {

// One line of a paragraph that is broken for good.
struct LineView {
  const ParagraphLayout& paragraph;
  std::size_t index;
  const tessel::LineData& data;
  std::span<const tessel::PositionedItem> parts;  // Its glyph runs and boxes, from left to right.

  const FlowItems& flow() const { return paragraph.flow; }
  const tessel::Layout& layout() const { return paragraph.layout; }
  bool has_text() const { return parts.size() > data.box_range.size(); }
  std::span<const tessel::InlineBoxData> boxes() const {
    return std::span(layout().inline_boxes).subspan(data.box_range.start, data.box_range.size());
  }

  const FlowItem& item_of(const tessel::GlyphRun& run) const { return flow().items[run.style->brush]; }
  const FlowItem& item_of(const tessel::PositionedInlineBox& box) const { return flow().items[box.id]; }
  const FlowItem& item_of(const tessel::PositionedItem& part) const {
    return std::visit([this](const auto& run_or_box) -> const FlowItem& { return item_of(run_or_box); }, part);
  }
};

}  // namespace vesk::layout
