// The engine's keywords as the contract's. The two sets belong to different layers, so each is converted by name.
// Where the contract lacks a keyword, the result is the nearest that it has; it is absent only for a size's `none`.
#pragma once

#include <optional>

#include "css/cascade/computed_style.h"
#include "style/contract/inline_style.h"
#include "style/contract/layout_style.h"

namespace vesk::style::projection {

Direction keyword(css::Direction value);
UnicodeBidi keyword(css::UnicodeBidi value);
WritingMode keyword(css::WritingMode value);
GenericFontFamily keyword(css::GenericFamily value);
TextAlign keyword(css::TextAlign value);
TextJustify keyword(css::TextJustify value);
TextTransformCase keyword(css::TextCase value);
WhiteSpaceCollapse keyword(css::WhiteSpaceCollapse value);
TextWrapMode keyword(css::TextWrapMode value);
WordBreak keyword(css::WordBreak value);
LineBreak keyword(css::LineBreak value);
OverflowWrap keyword(css::OverflowWrap value);
AlignmentBaseline keyword(css::AlignmentBaseline value);
BaselineSource keyword(css::BaselineSource value);
BaselineShift::Kind keyword(css::BaselineShift::Kind value);
BorderStyle keyword(css::BorderStyle value);
TextDecorationStyle keyword(css::TextDecorationStyle value);
AbsoluteColorSpace keyword(css::ColorSpace value);
LayoutDisplayOutside keyword(css::DisplayOutside value);
LayoutDisplayInside keyword(css::DisplayInside value);
BoxSizing keyword(css::BoxSizing value);
ObjectFit keyword(css::ObjectFit value);
std::optional<PreferredSize::Kind> keyword(css::Size::Kind value);
FlexAlignment keyword(css::Alignment value);
Clear keyword(css::Clear value, css::Direction direction);
Float keyword(css::Float value, css::Direction direction);
Overflow keyword(css::Overflow value);
Position keyword(css::Position value);

}  // namespace vesk::style::projection
