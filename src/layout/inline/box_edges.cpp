#include "layout/inline/box_edges.h"

#include "base/arithmetic.h"

namespace vesk::layout {
namespace {

float padding_width(const style::LengthPercentage& padding) { return padding.as_length().value_or(0); }
float border_width(const style::BorderEdge& border) { return border.is_visible() ? border.width.value() : 0; }

float margin_width(const style::LengthPercentageOrAuto& margin, std::optional<double> inline_size) {
  if (margin.value && margin.value->is_percentage())
    return margin.value->percentage() * static_cast<float>(inline_size.value_or(0));
  return margin.as_length().value_or(0);
}

}  // namespace

float make_room_for_edges(FlowItems& flow, SpacingEdits& edits, std::optional<double> inline_size) {
  const auto add_after = [&](FlowItem& item, float room) {
    item.edge_extent += room;
    edits.widen_last_character(flow.text, item.range, room,
                               [](CharacterSpacing& spacing, float part) { spacing.edge += part; });
  };

  float leading_room = 0;
  FlowItem* previous = nullptr;
  for (FlowItem& item : flow.items) {
    if (item.range.empty()) continue;
    const style::InlineFragmentStyle& box = item.style->fragment;
    const float end =
        padding_width(box.padding.right) + border_width(box.border.right) + margin_width(box.margin.right, inline_size);
    const float start =
        padding_width(box.padding.left) + border_width(box.border.left) + margin_width(box.margin.left, inline_size);

    if (end > 0) add_after(item, end);
    if (start > 0) {
      if (previous == nullptr) {
        leading_room = start;
      } else if (flow.text[item.range.start - 1] == '\n') {
        item.line_start_edge = start;
        flow.has_line_start_edges = true;
      } else {
        add_after(*previous, start);
      }
    }
    previous = &item;
  }
  return leading_room;
}

std::optional<InlineBoxMetrics> item_box_snap(const style::InlineFormattingStyle& style, ContentMetrics content) {
  const style::InlineFragmentStyle& box = style.fragment;
  if (!box.padding.any([](const auto& side) { return padding_width(side) > 0; }) &&
      !box.border.any([](const auto& side) { return side.is_visible(); }))
    return std::nullopt;
  return InlineBoxMetrics{
      .ascent = content.ascent,
      .descent = content.descent,
      .top_inset = border_width(box.border.top) + round_to_grid<double>(padding_width(box.padding.top)),
      .bottom_inset = border_width(box.border.bottom) + round_to_grid<double>(padding_width(box.padding.bottom))};
}

}  // namespace vesk::layout
