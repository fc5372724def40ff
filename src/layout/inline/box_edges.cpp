#include "layout/inline/box_edges.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <span>
#include <utility>
#include <vector>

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

  // The boxes that are open, with the item that opened each, so that each knows the text that it spans.
  std::vector<std::pair<const style::InlineFormattingStyle*, FlowItem*>> open;
  float leading_room = 0;
  FlowItem* previous = nullptr;
  for (FlowItem& item : flow.items) {
    if (item.range.empty()) continue;
    const float end = room_of(item.closed_boxes, end_room, inline_size, every);
    const float start = room_of(item.opened_boxes, start_room, inline_size, reads_along);
    item.start_box_end = item.range.end;
    for (const style::InlineFormattingStyle* box : item.opened_boxes) open.emplace_back(box, &item);
    item.end_box_start = item.range.start;
    for (const style::InlineFormattingStyle* box : item.closed_boxes) {
      const auto opened = std::ranges::find(open.rbegin(), open.rend(), box, &decltype(open)::value_type::first);
      if (opened == open.rend()) continue;
      FlowItem& first = *opened->second;
      first.start_box_end = std::max(first.start_box_end, item.range.end);
      item.end_box_start = std::min(item.end_box_start, first.range.start);
      open.erase(std::next(opened).base());
    }
    if (!item.closed_boxes.empty()) item.end_room_rtl = item.closed_boxes.front()->direction == style::Direction::Rtl;
    if (const auto along = std::ranges::find_if(item.opened_boxes, [&](const auto* box) { return reads_along(*box); });
        along != item.opened_boxes.end()) {
      item.start_room_rtl = (*along)->direction == style::Direction::Rtl;
    }
    item.end_room = end;
    item.start_room = start;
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

namespace {

// Moves the room of elements' sides on one line to where the sides are drawn. The room follows a character, and so
// stands beside the glyph of that character, which bidi order can take to the other end of the element's text on the
// line, or to another line: Latin that begins a right-to-left element lies to the left of the element's start.
class EdgeRoomMover {
 public:
  EdgeRoomMover(const LineView& line, std::vector<PlacedPart>& placed) : line_(line), placed_(placed) {
    for (const PlacedPart& part : placed_) line_end_ = std::max(line_end_, part.x + part.width);
  }

  void move() {
    const tessel::TextRange text = line_.data.text_range;
    for (const FlowItem& item : line_.flow().items_in(text)) {
      if (item.range.empty()) continue;
      if (item.start_room > 0) move_start_room(item);
      if (item.end_room > 0 && item.range.end > text.start && item.range.end <= text.end) {
        const std::optional<std::size_t> holder = part_at(item.range.end - 1);
        if (!holder) continue;
        const Gap gap = trailing_gap(*holder, item.end_room, false);
        const auto target = side_of(*holder, {item.end_box_start, item.range.end}, !item.end_room_rtl);
        move_gap(gap, item.end_room, target);
      }
    }
    // At a soft wrap the room after the last character is that of an element that begins the next line, and closes.
    if (text.empty() || text.end >= line_.flow().text.size()) return;
    const FlowItem& next = line_.flow().item_at(text.end);
    if (next.range.start != text.end || next.start_room <= 0 || line_.flow().text[text.end - 1] == '\n') return;
    if (const std::optional<std::size_t> holder = part_at(text.end - 1))
      close_gap(trailing_gap(*holder, next.start_room, true), next.start_room);
  }

 private:
  struct Span {
    double left = 0;
    double right = 0;
  };
  struct Gap {
    double left = 0;
  };

  void move_start_room(const FlowItem& item) {
    const tessel::TextRange text = line_.data.text_range;
    const std::uint32_t start = item.range.start;
    const bool after_text = start > 0 && line_.flow().text[start - 1] != '\n';
    if (start < text.start || start >= text.end) return;
    const std::optional<std::size_t> first = part_at(start);
    if (!first) return;
    const double target = side_of(*first, {start, item.start_box_end}, item.start_room_rtl);
    if (start == text.start) {
      // A line that starts with the element has the room at its start, on its right when it reads right to left.
      const double room = item.start_room;
      move_gap({line_.data.is_rtl ? line_end_ : -room}, room, target);
      return;
    }
    if (!after_text) return;
    if (const std::optional<std::size_t> holder = part_at(start - 1))
      move_gap(trailing_gap(*holder, item.start_room, true), item.start_room, target);
  }

  const tessel::GlyphRun* run_of(std::size_t part) const { return std::get_if<tessel::GlyphRun>(placed_[part].part); }

  // Where the glyphs of a part stand, without the room that their item makes for elements' sides.
  Span visible(std::size_t part) const {
    const PlacedPart& placed = placed_[part];
    const tessel::GlyphRun* run = run_of(part);
    if (run == nullptr) return {placed.x, placed.x + placed.width};
    const FlowItem& item = line_.item_of(*run);
    const double trailing = run->text_range.end == item.range.end ? item.edge_extent : 0;
    const double lead = run->text_range.start == item.range.start ? item.lead_room : 0;
    if (run->is_rtl()) return {placed.x + trailing, placed.x + placed.width - lead};
    return {placed.x + lead, placed.x + placed.width - trailing};
  }

  std::optional<std::size_t> part_at(std::uint32_t byte) const {
    for (std::size_t i = 0; i < placed_.size(); ++i) {
      const tessel::GlyphRun* run = run_of(i);
      if (run != nullptr && run->text_range.start <= byte && byte < run->text_range.end) return i;
    }
    return std::nullopt;
  }

  // The room after the last character of a part: `far` takes the part that lies beyond the rest of it.
  Gap trailing_gap(std::size_t part, double room, bool far) const {
    const PlacedPart& placed = placed_[part];
    const tessel::GlyphRun& run = *run_of(part);
    const double extent = line_.item_of(run).edge_extent;
    if (run.is_rtl()) return {far ? placed.x : placed.x + extent - room};
    return {far ? placed.x + placed.width - room : placed.x + placed.width - extent};
  }

  // The edge, on its left or right, of the glyphs of an element that stand side by side with those of a part.
  double side_of(std::size_t part, tessel::TextRange element, bool right) const {
    std::vector<std::size_t> order(placed_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::ranges::stable_sort(order, {}, [&](std::size_t i) { return visible(i).left; });
    const auto in_element = [&](std::size_t i) {
      const tessel::GlyphRun* run = run_of(i);
      return run != nullptr && run->text_range.start >= element.start && run->text_range.end <= element.end;
    };
    auto at = std::ranges::find(order, part);
    if (right) {
      while (std::next(at) != order.end() && in_element(*std::next(at))) ++at;
      return visible(*at).right;
    }
    while (at != order.begin() && in_element(*std::prev(at))) --at;
    return visible(*at).left;
  }

  // The parts between the gap and the target move over it, so that it comes to stand at the target.
  void move_gap(Gap gap, double room, double target) {
    constexpr double kSlack = 0.01;
    if (gap.left + room <= target + kSlack) {
      shift_parts({gap.left + room - kSlack, target + kSlack}, -room);
    } else if (gap.left >= target - kSlack) {
      shift_parts({target - kSlack, gap.left + kSlack}, room);
    }
  }

  // The parts past the gap, towards the end of the line, move over it.
  void close_gap(Gap gap, double room) {
    if (line_.data.is_rtl) {
      shift_parts({-std::numeric_limits<double>::infinity(), gap.left + 0.01}, room);
    } else {
      shift_parts({gap.left + room - 0.01, std::numeric_limits<double>::infinity()}, -room);
    }
  }

  void shift_parts(Span within, double by) {
    std::vector<std::size_t> moved;
    for (std::size_t i = 0; i < placed_.size(); ++i) {
      const Span span = visible(i);
      if (span.left >= within.left && span.right <= within.right) moved.push_back(i);
    }
    for (const std::size_t i : moved) placed_[i].x += by;
  }

  const LineView& line_;
  std::vector<PlacedPart>& placed_;
  double line_end_ = 0;
};

}  // namespace

void place_edge_rooms(const LineView& line, std::vector<PlacedPart>& placed) {
  // A left-to-right line of text that all reads left to right has each room beside the side that it is made for.
  const bool has_rtl = line.data.is_rtl || std::ranges::any_of(placed, [](const PlacedPart& part) {
                         const auto* run = std::get_if<tessel::GlyphRun>(part.part);
                         return run != nullptr && run->is_rtl();
                       });
  if (!has_rtl) return;
  EdgeRoomMover(line, placed).move();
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
