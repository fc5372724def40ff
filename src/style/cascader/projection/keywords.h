// The engine's keywords as the contract's. The two sets belong to different layers, so each is converted by name.
// A result is absent where the contract has no such keyword.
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
std::optional<FlexAlignment> keyword(css::Alignment value);
std::optional<Clear> keyword(css::Clear value);
std::optional<Float> keyword(css::Float value);
std::optional<Overflow> keyword(css::Overflow value);
std::optional<Position> keyword(css::Position value);

}  // namespace vesk::style::projection
