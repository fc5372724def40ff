// Style values as messages show them: a keyword by its name, a payload in parentheses after its variant's name, a
// record with its fields in braces. For example `Value(NonNegativeLengthPercentage(Length(CssPx(FiniteF32(1.5)))))`.
#pragma once

#include <string>
#include <string_view>

#include "style/contract/inline_style.h"
#include "style/contract/layout_style.h"

namespace vesk::style {

// The keyword overloads return views of string literals, which callers may keep without copying. A
// value outside the enum gives an empty view.
std::string_view debug_form(AbsoluteColorSpace value);
std::string_view debug_form(AlignmentBaseline value);
std::string_view debug_form(BackgroundPaintError value);
std::string_view debug_form(BorderStyle value);
std::string_view debug_form(Direction value);
std::string_view debug_form(LayoutDisplayInside value);
std::string_view debug_form(LayoutDisplayOutside value);
std::string_view debug_form(LineBreak value);
std::string_view debug_form(ObjectFit value);
std::string_view debug_form(TextJustify value);
std::string_view debug_form(UnicodeBidi value);
std::string_view debug_form(WhiteSpaceCollapse value);
std::string_view debug_form(WritingMode value);

// From here on each call builds a new string. The scalars show their inner type as well, as in
// `CssPx(FiniteF32(1.5))`.
std::string debug_form(CssPx value);
std::string debug_form(NonNegativeCssPx value);
std::string debug_form(Percentage value);
std::string debug_form(UnitInterval value);
// Prints `Length(...)` or `Percentage(...)` for a pure value, and `Linear { ... }` with both parts
// for a sum.
std::string debug_form(const LengthPercentage& value);
std::string debug_form(const NonNegativeLengthPercentage& value);
std::string debug_form(const PreferredSize& value);
std::string debug_form(const MinimumHeight& value);
std::string debug_form(const MaximumHeight& value);
std::string debug_form(const BaselineShift& value);
std::string debug_form(const AbsoluteColor& value);
// Prints `CurrentColor` when no absolute colour is present; the caller must resolve the value
// first to see the actual colour.
std::string debug_form(const ComputedColor& value);
std::string debug_form(const LayoutDisplay& value);
std::string debug_form(const PhysicalSides<NonNegativeLengthPercentage>& value);

}  // namespace vesk::style
