/*
 * Pushes a resolved inline style to the paragraph builder over one text range, and works out the
 * line height in px of styles that fix one. Families, size and weight go in every time, while
 * spacing, wrapping and line height are left out at their initial values, so the builder's own
 * defaults hold there. The fixed line height starts from the full font size, not the one cut for
 * shaping.
 */
#include "layout/inline/item_styles.h"

#include "base/arithmetic.h"

namespace vesk::layout {
namespace {

using LineHeightKind = style::LineHeight::Kind;

void push_font(tessel::RangedBuilder& builder, const TextStyle& style, tessel::TextRange range) {
  builder.push(style.families().engine_stack(), range);
  builder.push(tessel::FontSize{shaping_size(style.font_size())}, range);
  builder.push(tessel::FontWeight{style.weight()}, range);

  // An angle decides before the kind does, so italic is pushed only when no angle is given.
  if (const style::FontSlant& slant = style->font.slant; slant.angle) {
    builder.push(tessel::FontStyle{text::Slant::Oblique, slant.angle->value()}, range);
  } else if (slant.kind == style::FontSlant::Kind::Italic) {
    builder.push(tessel::FontStyle{text::Slant::Italic}, range);
  }

  if (const style::LineHeight& height = style->font.line_height; height.kind != LineHeightKind::Normal) {
    using enum tessel::LineHeight::Kind;
    const bool is_number = height.kind == LineHeightKind::Number;
    builder.push(tessel::LineHeight{is_number ? FontSizeRelative : Absolute, height.amount.value()}, range);
  }
}

void push_wrapping(tessel::RangedBuilder& builder, const style::InlineTextStyle& text, tessel::TextRange range) {
  if (text.word_break != style::WordBreak::Normal) {
    using enum tessel::WordBreak;
    builder.push(text.word_break == style::WordBreak::BreakAll ? BreakAll : KeepAll, range);
  }
  if (text.overflow_wrap != style::OverflowWrap::Normal) {
    using enum tessel::OverflowWrap;
    builder.push(text.overflow_wrap == style::OverflowWrap::BreakWord ? BreakWord : Anywhere, range);
  }
  if (text.text_wrap_mode == style::TextWrapMode::Nowrap) builder.push(tessel::TextWrapMode::NoWrap, range);
}

}  // namespace

std::optional<double> TextStyle::fixed_line_height() const {
  const style::LineHeight& height = style_->font.line_height;
  const double amount = height.amount.value();
  if (height.kind == LineHeightKind::Normal) return std::nullopt;
  if (height.kind == LineHeightKind::Length) return round_to_grid(amount);
  // A factor applies to the size on the grid and the product is rounded down: 16 px at 1.2 gives
  // 19.2, which becomes 1228/64 = 19.1875.
  return floor_to_grid(round_to_grid(double{font_size()}) * amount);
}

void push_item_styles(tessel::RangedBuilder& builder, const TextStyle& style, tessel::TextRange range) {
  push_font(builder, style, range);
  // A spacing that is not a length reads as 0, so it is left out too.
  if (style.letter_spacing() != 0) builder.push(tessel::LetterSpacing{style.letter_spacing()}, range);
  if (style.word_spacing() != 0) builder.push(tessel::WordSpacing{style.word_spacing()}, range);
  push_wrapping(builder, style->text, range);
}

}  // namespace vesk::layout
