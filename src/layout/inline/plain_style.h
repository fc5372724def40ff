#pragma once

#include "style/contract/inline_style.h"

namespace vesk::layout {

// Black text of normal weight, with every other property at its initial value.
inline style::InlineFormattingStyle plain_paragraph_style(style::FontFamilies families, float font_size, float indent) {
  style::InlineFormattingStyle plain;
  plain.font.families = std::move(families);
  plain.font.size = style::CssPx::clamped(font_size);
  plain.text.text_indent = style::LengthPercentage::px(indent);
  return plain;
}

}  // namespace vesk::layout
