#include "layout/inline/box_edges.h"

#include <span>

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

float left_room(const style::InlineFragmentStyle& box, std::optional<double> inline_size) {
  return padding_width(box.padding.left) + border_width(box.border.left) + margin_width(box.margin.left, inline_size);
}

float right_room(const style::InlineFragmentStyle& box, std::optional<double> inline_size) {
  return padding_width(box.padding.right) + border_width(box.border.right) +
         margin_width(box.margin.right, inline_size);
}

// The sides stay where they are, and the element's direction says which of them comes first (CSS 2.1 §8.3).
float start_room(const style::InlineFormattingStyle& box, std::optional<double> inline_size) {
  return box.direction == style::Direction::Rtl ? right_room(box.fragment, inline_size)
                                                : left_room(box.fragment, inline_size);
}

float end_room(const style::InlineFormattingStyle& box, std::optional<double> inline_size) {
  return box.direction == style::Direction::Rtl ? left_room(box.fragment, inline_size)
                                                : right_room(box.fragment, inline_size);
}

// Of the boxes that `counts` picks.
float room_of(std::span<const style::InlineFormattingStyle* const> boxes,
              float (*side)(const style::InlineFormattingStyle&, std::optional<double>),
              std::optional<double> inline_size, auto counts) {
  float room = 0;
  for (const style::InlineFormattingStyle* box : boxes) {
    if (counts(*box)) room += side(*box, inline_size);
  }
  return room;
}

// The direction of the paragraph, unless its text decides it.
std::optional<style::Direction> paragraph_direction(const FlowItems& flow) {
  switch (flow.base_direction()) {
    case tessel::BaseDirection::LeftToRight: return style::Direction::Ltr;
    case tessel::BaseDirection::RightToLeft: return style::Direction::Rtl;
    case tessel::BaseDirection::FirstStrong: return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

bool takes_inline_room(const style::InlineFragmentStyle& box) {
  // A percentage of any width counts as room.
  constexpr std::optional<double> kSomeWidth = 1.0;
  return left_room(box, kSomeWidth) != 0 || right_room(box, kSomeWidth) != 0;
}

float make_room_for_edges(FlowItems& flow, SpacingEdits& edits, std::optional<double> inline_size) {
  const auto add_after = [&](FlowItem& item, float room) {
    item.edge_extent += room;
    edits.widen_last_character(flow.text, item.range, room,
                               [](CharacterSpacing& spacing, float part) { spacing.edge += part; });
  };

  // The start of an element that reads against the paragraph lies on the far side of its first character from the
  // text before it, and its room is made there, before that character's glyph.
  const std::optional<style::Direction> direction = paragraph_direction(flow);
  const auto reads_against = [&](const style::InlineFormattingStyle& box) {
    return direction && box.direction != *direction;
  };
  const auto reads_along = [&](const style::InlineFormattingStyle& box) { return !reads_against(box); };
  const auto every = [](const style::InlineFormattingStyle&) { return true; };

  float leading_room = 0;
  FlowItem* previous = nullptr;
  for (FlowItem& item : flow.items) {
    if (item.range.empty()) continue;
    const float end = room_of(item.closed_boxes, end_room, inline_size, every);
    const float start = room_of(item.opened_boxes, start_room, inline_size, reads_along);
    if (const float lead = room_of(item.opened_boxes, start_room, inline_size, reads_against); lead > 0) {
      item.lead_room = lead;
      edits.widen_first_character(flow.text, item.range, lead,
                                  [](CharacterSpacing& spacing, float part) { spacing.lead += part; });
    }

    if (end > 0) add_after(item, end);
    if (start > 0) {
      if (previous == nullptr) {
        leading_room = start;
      } else {
        // Where a line starts with the element, the room goes with its text; where it does not, it follows the text
        // before, which at a soft wrap hangs at the end of the line before when it is a space.
        item.line_start_edge = start;
        flow.has_line_start_edges = true;
        if (flow.text[item.range.start - 1] != '\n') add_after(*previous, start);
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
