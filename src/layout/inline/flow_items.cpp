/*
 * Resolves an inline flow node into its joined text and a list of styled items, and finds the
 * items that hold given bytes. FlowItems::of lists the items in the order of the node's content,
 * then ties the items of each ruby base together, and last picks the strut style that text_indent
 * and base_direction read. The lookups rest on index_at, a binary search that needs the item
 * ranges to ascend through the text.
 */
#include "layout/inline/flow_items.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/arithmetic.h"
#include "base/invariant.h"
#include "base/utf8.h"

namespace vesk::layout {

LayoutResult<FlowItems> FlowItems::of(const FormattingTree& tree, FormattingNodeId node, FontBook& fonts) {
  const FormattingNode& box = tree.node(node);
  const auto* content = box.as<InlineFlow>();
  if (content == nullptr)
    return invalid_layout(
        fmt::format("tessel inline context requires an inline flow, got {}", debug_form(box.content)));

  const FormattingTreeStyles& styles = tree.styles();
  const FlowText joined = tree.flow_text(node);
  FlowItems flow;
  flow.node = node;
  flow.layout_style = styles.layout.style(box.layout_style).value_or(nullptr);
  flow.text = joined.text;
  flow.bidi_spans = content->bidi_spans;
  flow.items.reserve(content->items.size());
  for (const InlineItem& item : content->items) {
    const std::size_t index = flow.items.size();
    flow.items.push_back({.source = &item,
                          .style = TextStyle(styles.inline_styles[item_style(item)], fonts),
                          .range = {joined.item_start(index), joined.item_end(index)},
                          .baseline_shift = item_baseline_shift(item)});
    if (const auto* text = std::get_if<TextItem>(&item)) {
      for (const style::StyleId opened : text->opened_boxes)
        flow.items.back().opened_boxes.push_back(&styles.inline_styles[opened]);
      for (const style::StyleId closed : text->closed_boxes)
        flow.items.back().closed_boxes.push_back(&styles.inline_styles[closed]);
    }
  }

  // Each ruby base, with all the items that it is made of.
  for (std::size_t first = 0; first < flow.items.size(); ++first) {
    const RubyAnnotation* annotation = flow.items[first].annotation();
    if (annotation == nullptr) continue;
    // A count of 0 is taken as 1, and a count that runs past the last item is cut short there. An
    // annotation on item 2 with a count of 3 gives items 2, 3 and 4 the head 2.
    const std::size_t end = std::min(first + std::max<std::size_t>(annotation->base_items, 1), flow.items.size());
    FlowItem& head = flow.items[first];
    head.ruby_range = head.range;
    for (std::size_t index = first; index < end; ++index) {
      flow.items[index].ruby_head = static_cast<std::uint32_t>(first);
      head.ruby_range.end = std::max(head.ruby_range.end, flow.items[index].range.end);
    }
    // The loop's own step then lands on the first item after the base, so an annotation on a later
    // item of the same base is passed over.
    first = end - 1;
  }

  if (const std::optional<style::StyleId> id = tree.strut_style(node)) {
    const auto strut = styles.inline_styles.style(*id);
    if (!strut) return invalid_layout(strut.error().message);
    flow.strut_style.emplace(**strut, fonts);
    flow.is_vertical = (*strut)->writing_mode == style::WritingMode::VerticalRl;
  } else if (!flow.items.empty()) {
    // Here is_vertical stays false, whatever the first item's writing mode. A flow with no items
    // and no strut of its own keeps no strut style, which makes its indent 0 and its direction
    // left to right.
    flow.strut_style = flow.items.front().style;
  }
  return flow;
}

tessel::TextRange FlowItems::character_range(std::uint32_t offset) const {
  return {offset, static_cast<std::uint32_t>(char_at(text, offset).end())};
}

std::span<const FlowItem> FlowItems::items_in(tessel::TextRange range) const {
  if (range.empty()) return {};
  // The range's end is exclusive and may already belong to the next item, so the last byte inside
  // is looked up instead.
  return {&item_at(range.start), &item_at(range.end - 1) + 1};
}

std::uint32_t FlowItems::index_at(std::uint32_t byte) const {
  // Empty items are skipped along with those that end at or before the byte: with ranges 0-3, 3-3
  // and 3-6, byte 3 gives index 2.
  const auto found =
      std::partition_point(items.begin(), items.end(), [&](const FlowItem& item) { return item.range.end <= byte; });
  invariant(found != items.end(), "a byte is inside the text of its flow");
  return static_cast<std::uint32_t>(found - items.begin());
}

double FlowItems::line_start_edge_at(std::uint32_t byte) const {
  // The end of the text belongs to no item, and index_at would fail its invariant there.
  if (!has_line_start_edges || byte >= text.size()) return 0;
  const FlowItem& item = item_at(byte);
  return item.range.start == byte ? item.line_start_edge : 0;
}

float FlowItems::text_indent() const {
  if (!strut_style) return 0;
  return static_cast<float>(trunc_to_grid<double>((*strut_style)->text.text_indent.as_length().value_or(0)));
}

tessel::BaseDirection FlowItems::base_direction() const {
  if (!strut_style) return tessel::BaseDirection::LeftToRight;
  const style::InlineFormattingStyle& block = **strut_style;
  if (block.unicode_bidi == style::UnicodeBidi::Plaintext) return tessel::BaseDirection::FirstStrong;
  return block.direction == style::Direction::Rtl ? tessel::BaseDirection::RightToLeft
                                                  : tessel::BaseDirection::LeftToRight;
}

}  // namespace vesk::layout
