/*
 * Builds the text of a style value from the inside out: a record's overload calls those of its
 * fields, and these end at a table of names or at a number formatted by `vesk::debug_form`. The
 * enum overloads hand out views of string literals, while the others return a new string. Nothing
 * here keeps state, so calls may come in any order. The tables are tied to their enums by position
 * alone, so adding, removing or moving an enumerator means the same change here.
 */
#include "style/contract/debug_form.h"

#include <initializer_list>
#include <utility>

#include <fmt/core.h>

#include "base/debug_form.h"

namespace vesk::style {
namespace {

// `names` lists the enumerators in the order of their declaration.
template <class Enum>
std::string_view name_of(Enum value, std::initializer_list<std::string_view> names) {
  // The list dies with the caller's full expression, but the view copied out of it points at a
  // string literal, which lives as long as the program. A value past the end gives an empty view:
  // `Direction` has two names, so 1 gives "Rtl" and 2 gives "". A name left out in the middle is
  // not noticed; it shifts those after it.
  return std::to_underlying(value) < names.size() ? names.begin()[std::to_underlying(value)] : "";
}

std::string wrapped(std::string_view name, std::string_view payload) { return fmt::format("{}({})", name, payload); }

// The qualification is needed: the overloads in vesk::style hide the one in vesk, and a float
// brings no namespace of its own to the lookup.
std::string finite(float value) { return wrapped("FiniteF32", vesk::debug_form(value)); }

// Serves both height types, which must offer `Kind::Length` and `Kind::Percentage` with a field
// for each. Any other kind falls through to `unset`, so a new kind with a payload needs a line of
// its own here.
template <class Limit>
std::string height_limit(const Limit& limit, std::string_view unset) {
  if (limit.kind == Limit::Kind::Length) return wrapped("Length", debug_form(limit.length));
  if (limit.kind == Limit::Kind::Percentage) return wrapped("Percentage", debug_form(limit.percentage));
  return std::string(unset);
}

}  // namespace

std::string_view debug_form(AbsoluteColorSpace value) {
  return name_of(value, {"Srgb", "Hsl", "Hwb", "Lab", "Lch", "Oklab", "Oklch", "SrgbLinear", "DisplayP3",
                         "DisplayP3Linear", "A98Rgb", "ProphotoRgb", "Rec2020", "XyzD50", "XyzD65"});
}

std::string_view debug_form(AlignmentBaseline value) {
  return name_of(value, {"Baseline", "TextBottom", "Alphabetic", "Ideographic", "Middle", "Central", "Mathematical",
                         "Hanging", "TextTop"});
}

std::string_view debug_form(BackgroundPaintError value) {
  return name_of(value, {"NonPublicationUrl", "EmptyPublicationHref"});
}

std::string_view debug_form(BorderStyle value) {
  return name_of(value,
                 {"None", "Hidden", "Dotted", "Dashed", "Solid", "Double", "Groove", "Ridge", "Inset", "Outset"});
}

std::string_view debug_form(Direction value) { return name_of(value, {"Ltr", "Rtl"}); }

std::string_view debug_form(LayoutDisplayInside value) {
  return name_of(value,
                 {"None", "Contents", "Flow", "FlowRoot", "Flex", "Grid", "Table", "TableRowGroup", "TableColumn",
                  "TableColumnGroup", "TableHeaderGroup", "TableFooterGroup", "TableRow", "TableCell"});
}

std::string_view debug_form(LayoutDisplayOutside value) {
  return name_of(value, {"None", "Inline", "Block", "TableCaption", "InternalTable"});
}

std::string_view debug_form(LineBreak value) {
  return name_of(value, {"Auto", "Loose", "Normal", "Strict", "Anywhere"});
}

std::string_view debug_form(ObjectFit value) {
  return name_of(value, {"Fill", "Contain", "Cover", "None", "ScaleDown"});
}

std::string_view debug_form(TextJustify value) {
  return name_of(value, {"Auto", "None", "InterWord", "InterCharacter"});
}

std::string_view debug_form(UnicodeBidi value) {
  return name_of(value, {"Normal", "Embed", "Isolate", "BidiOverride", "IsolateOverride", "Plaintext"});
}

std::string_view debug_form(WhiteSpaceCollapse value) {
  return name_of(value, {"Collapse", "Preserve", "PreserveBreaks", "BreakSpaces"});
}

std::string_view debug_form(WritingMode value) { return name_of(value, {"HorizontalTb", "VerticalRl", "VerticalLr"}); }

std::string debug_form(CssPx value) { return wrapped("CssPx", finite(value.value())); }
std::string debug_form(NonNegativeCssPx value) { return wrapped("NonNegativeCssPx", finite(value.value())); }
std::string debug_form(Percentage value) { return wrapped("Percentage", finite(value.value())); }
std::string debug_form(UnitInterval value) { return wrapped("UnitInterval", finite(value.value())); }

std::string debug_form(const LengthPercentage& value) {
  // Both parts go through their scalar types so that the text carries the type names. They are
  // built before the kind is known because a sum needs the two together.
  const std::string length = debug_form(CssPx::clamped(value.length()));
  const std::string percentage = debug_form(Percentage::clamped(value.percentage()));
  if (value.is_length()) return wrapped("Length", length);
  if (value.is_percentage()) return wrapped("Percentage", percentage);
  return fmt::format("Linear {{ length: {}, percentage: {} }}", length, percentage);
}

std::string debug_form(const NonNegativeLengthPercentage& value) {
  return wrapped("NonNegativeLengthPercentage", debug_form(value.value));
}

std::string debug_form(const PreferredSize& value) {
  const std::string_view name = name_of(value.kind, {"Auto", "Value", "MaxContent", "MinContent", "FitContent",
                                                     "WebkitFillAvailable", "Stretch", "FitContentFunction"});
  // For the other kinds the argument is dropped, so two values that differ only in an unused
  // argument print alike.
  const bool has_argument =
      value.kind == PreferredSize::Kind::Value || value.kind == PreferredSize::Kind::FitContentFunction;
  return has_argument ? wrapped(name, debug_form(value.argument)) : std::string(name);
}

// In CSS the keyword for no limit is `auto` for min-height but `none` for max-height, hence two
// words for the same fall-through.
std::string debug_form(const MinimumHeight& value) { return height_limit(value, "Auto"); }
std::string debug_form(const MaximumHeight& value) { return height_limit(value, "None"); }

std::string debug_form(const BaselineShift& value) {
  const std::string_view name = name_of(value.kind, {"Sub", "Super", "Top", "Center", "Bottom", "Offset"});
  return value.kind == BaselineShift::Kind::Offset ? wrapped(name, debug_form(value.offset)) : std::string(name);
}

std::string debug_form(const AbsoluteColor& value) {
  const auto [first, second, third] = value.components();
  const ColorNoneFlags none = value.none();
  // Doubled braces come out as single ones. The flags are shown because a component written as
  // `none` is stored as zero and would otherwise look like a plain 0.
  return fmt::format(
      "AbsoluteColor {{ space: {}, components: [{}, {}, {}], alpha: {}, "
      "none: ColorNoneFlags {{ component_0: {}, component_1: {}, component_2: {}, alpha: {} }} }}",
      debug_form(value.space()), finite(first), finite(second), finite(third),
      debug_form(UnitInterval::clamped(value.alpha())), none.component_0, none.component_1, none.component_2,
      none.alpha);
}

std::string debug_form(const ComputedColor& value) {
  // The colour that `currentcolor` stands for is not known here, so only the keyword can be shown.
  return value.absolute ? wrapped("Absolute", debug_form(*value.absolute)) : "CurrentColor";
}

std::string debug_form(const LayoutDisplay& value) {
  return fmt::format("LayoutDisplay {{ outside: {}, inside: {}, is_list_item: {} }}", debug_form(value.outside),
                     debug_form(value.inside), value.is_list_item);
}

std::string debug_form(const PhysicalSides<NonNegativeLengthPercentage>& value) {
  return fmt::format("PhysicalSides {{ top: {}, right: {}, bottom: {}, left: {} }}", debug_form(value.top),
                     debug_form(value.right), debug_form(value.bottom), debug_form(value.left));
}

}  // namespace vesk::style
