// An inline flow as one shaped paragraph of the engine, with all that was added to its text on the way. The brush of
// every character is the index of its item.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "layout/inline/atomic_boxes.h"
#include "layout/inline/flow_items.h"
#include "layout/inline/inline_resources.h"
#include "layout/inline/punctuation.h"
#include "layout/inline/spacing_edits.h"
#include "layout/inline/traces.h"
#include "tessel/layout.h"

namespace vesk::layout {

struct ParagraphLayout {
  FlowItems flow;
  std::vector<AtomicBox> boxes;  // In the order of the layout's inline boxes.
  SpacingEdits spacing{};
  std::vector<PunctuationTrim> punctuation_pairs{};
  tessel::Layout layout{};

  float indent_of_line(std::size_t line) const { return line == 0 ? layout.indent.amount : 0; }

  // These bring the layout up to date with an edit, and leave its lines stale from there on.
  void apply_spacing(tessel::TextRange range, FontBook& fonts);
  void apply_suppression(const PunctuationTrim& pair, FontBook& fonts);
};

// `inline_size` is what percentage margins refer to.
ParagraphLayout build_layout(FlowItems flow, std::vector<AtomicBox> boxes, std::optional<double> inline_size,
                             InlineResources& resources, const InlineTraces& traces);

}  // namespace vesk::layout
