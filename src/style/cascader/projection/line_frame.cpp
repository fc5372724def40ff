#include "style/cascader/projection/line_frame.h"

#include <utility>

namespace vesk::style::projection {
namespace {

// The sides of the frame, from the physical ones: its top is the right side, its right the bottom, its bottom the left
// and its left the top.
template <typename T>
void turn_sides(T& top, T& right, T& bottom, T& left) {
  T physical_top = std::move(top);
  top = std::move(right);
  right = std::move(bottom);
  bottom = std::move(left);
  left = std::move(physical_top);
}

css::CornerRadius across(const css::CornerRadius& radius) { return {radius.vertical, radius.horizontal}; }

}  // namespace

css::ComputedStyle in_line_frame(const css::ComputedStyle& style, ReplacedSize sizes) {
  css::ComputedStyle frame = style;
  turn_sides(frame.margin_top, frame.margin_right, frame.margin_bottom, frame.margin_left);
  turn_sides(frame.padding_top, frame.padding_right, frame.padding_bottom, frame.padding_left);
  turn_sides(frame.border_top_width, frame.border_right_width, frame.border_bottom_width, frame.border_left_width);
  turn_sides(frame.border_top_style, frame.border_right_style, frame.border_bottom_style, frame.border_left_style);
  turn_sides(frame.border_top_color, frame.border_right_color, frame.border_bottom_color, frame.border_left_color);
  turn_sides(frame.top, frame.right, frame.bottom, frame.left);

  // The frame's top-left corner is the page's top-right one, and each radius runs along the other axis.
  frame.border_top_left_radius = across(style.border_top_right_radius);
  frame.border_top_right_radius = across(style.border_bottom_right_radius);
  frame.border_bottom_right_radius = across(style.border_bottom_left_radius);
  frame.border_bottom_left_radius = across(style.border_top_left_radius);

  if (sizes == ReplacedSize::Turned) {
    std::swap(frame.width, frame.height);
    std::swap(frame.min_width, frame.min_height);
    std::swap(frame.max_width, frame.max_height);
  }
  return frame;
}

}  // namespace vesk::style::projection
