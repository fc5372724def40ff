// An inline style as the paragraph engine takes it.
#pragma once

#include <cmath>
#include <optional>

#include "layout/inline/font_book.h"
#include "layout/inline/host_metric_store.h"
#include "style/contract/inline_style.h"
#include "tessel/layout_context.h"

namespace vesk::layout {

// An inline style with its families resolved. It borrows both.
class TextStyle {
 public:
  TextStyle(const style::InlineFormattingStyle& style, FontBook& fonts)
      : style_(&style), families_(&fonts.stack(style.font.families)) {}

  const style::InlineFormattingStyle* operator->() const { return style_; }
  const style::InlineFormattingStyle& operator*() const { return *style_; }
  const FamilyStack& families() const { return *families_; }

  float font_size() const { return style_->font.size.value(); }
  float weight() const { return style_->font.weight.value(); }
  float letter_spacing() const { return style_->text.letter_spacing.as_length().value_or(0); }
  float word_spacing() const { return style_->text.word_spacing.as_length().value_or(0); }
  // On the 1/64 px grid; none for `normal`.
  std::optional<double> fixed_line_height() const;
  HostFont host_font() const { return {families_->key(), font_size()}; }

  bool operator==(const TextStyle&) const = default;

 private:
  const style::InlineFormattingStyle* style_;
  const FamilyStack* families_;
};

// Text is shaped at whole hundredths of a px.
inline float shaping_size(float font_size) {
  const float hundredths = std::trunc(font_size * 100);
  return std::isfinite(hundredths) ? hundredths / 100 : font_size;
}

void push_item_styles(tessel::RangedBuilder& builder, const TextStyle& style, tessel::TextRange range);

}  // namespace vesk::layout
