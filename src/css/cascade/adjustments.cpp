/*
 * Settles display, overflow and text alignment once an element's own values are known, changing
 * the style in place. Display depends on the parent box as well; the other two steps read nothing
 * but the style itself.
 */
#include "css/cascade/adjustments.h"

namespace vesk::css {
namespace {

// CSS Display Level 3 §2.7.
void blockify(Display& display) {
  if (display.outside == DisplayOutside::None) return;
  const bool is_inline_block = display.outside == DisplayOutside::Inline && display.inside == DisplayInside::FlowRoot;
  // Other inner types survive, so an inline flex container becomes a block one, while an
  // inline-block becomes a plain block.
  if (is_inline_block || display.outside == DisplayOutside::InternalTable) display.inside = DisplayInside::Flow;
  display.outside = DisplayOutside::Block;
}

bool blockifies_children(const ComputedStyle& style) {
  return style.display.inside == DisplayInside::Flex || style.display.inside == DisplayInside::Grid;
}

void adjust_display(ComputedStyle& style, const ComputedStyle* box_parent) {
  // CSS 2.1 §9.7.
  const bool is_out_of_flow = style.position == Position::Absolute || style.position == Position::Fixed;
  if (is_out_of_flow) style.float_side = Float::None;

  // The root has no parent box to leave its children to, so it falls back to the default display
  // before being blockified below.
  if (!box_parent && style.display.inside == DisplayInside::Contents) style.display = Display{};
  // A child of a flex or grid container is blockified even when it is in flow and does not float.
  if (!box_parent || is_out_of_flow || style.float_side != Float::None || blockifies_children(*box_parent)) {
    blockify(style.display);
  } else if (style.display == Display{} && style.writing_mode != box_parent->writing_mode) {
    // CSS Writing Modes Level 3 §3.2.
    style.display.inside = DisplayInside::FlowRoot;
  }
}

// CSS Overflow Level 3 §3.1: a box scrolls in both axes or in neither.
void adjust_overflow(ComputedStyle& style) {
  const auto scrolls = [](Overflow overflow) { return overflow != Overflow::Visible && overflow != Overflow::Clip; };
  if (scrolls(style.overflow_x) == scrolls(style.overflow_y)) return;
  Overflow& other = scrolls(style.overflow_x) ? style.overflow_y : style.overflow_x;
  // Exactly one axis scrolls here, so `other` is either visible or clip. With `scroll` on x and
  // `visible` on y, y becomes `auto`; `clip` would become `hidden`.
  other = other == Overflow::Visible ? Overflow::Auto : Overflow::Hidden;
}

// Legacy alignment places a table, and does not reach into its cells.
void adjust_table_alignment(ComputedStyle& style) {
  const bool is_legacy = style.text_align == TextAlign::LegacyCenter || style.text_align == TextAlign::LegacyLeft ||
                         style.text_align == TextAlign::LegacyRight;
  if (is_legacy && style.display.inside == DisplayInside::Table) style.text_align = TextAlign::Start;
}

}  // namespace

void adjust_style(ComputedStyle& style, const ComputedStyle* box_parent) {
  adjust_display(style, box_parent);
  adjust_overflow(style);
  adjust_table_alignment(style);
}

}  // namespace vesk::css
