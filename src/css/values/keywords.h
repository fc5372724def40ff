// The values that are one keyword out of a fixed set. `keywords_of` spells an enumeration's members, in their order.
#pragma once

#include <cstdint>
#include <string_view>

namespace vesk::css {

// Pairs each enumeration with an overload of `keywords_of` that lists its CSS spellings in one
// string, separated by spaces. The position of a word is the numeric value of its member, so an
// index found in the string converts to the member and back. An enumeration and its string must
// therefore change together: a word added, removed or moved on one side alone shifts the meaning
// of those after it.
enum class Direction : std::uint8_t { Ltr, Rtl };
// The parameter has no name because its value does not matter: its type picks the overload, and
// `Ltr` and `Rtl` both give the whole list.
constexpr std::string_view keywords_of(Direction) { return "ltr rtl"; }

enum class WritingMode : std::uint8_t { HorizontalTb, VerticalRl, VerticalLr };
// `vertical-lr` is the word at index 2, counted from 0, and `VerticalLr` has the value 2.
constexpr std::string_view keywords_of(WritingMode) { return "horizontal-tb vertical-rl vertical-lr"; }

enum class UnicodeBidi : std::uint8_t { Normal, Embed, Isolate, BidiOverride, IsolateOverride, Plaintext };
constexpr std::string_view keywords_of(UnicodeBidi) {
  return "normal embed isolate bidi-override isolate-override plaintext";
}

enum class BoxSizing : std::uint8_t { ContentBox, BorderBox };
constexpr std::string_view keywords_of(BoxSizing) { return "content-box border-box"; }

enum class Position : std::uint8_t { Static, Relative, Absolute, Fixed, Sticky };
constexpr std::string_view keywords_of(Position) { return "static relative absolute fixed sticky"; }

enum class Float : std::uint8_t { None, Left, Right, InlineStart, InlineEnd };
constexpr std::string_view keywords_of(Float) { return "none left right inline-start inline-end"; }

// Not interchangeable with `Float` by number: `Both` pushes the logical sides back, so
// `InlineStart` is 4 here and 3 there.
enum class Clear : std::uint8_t { None, Left, Right, Both, InlineStart, InlineEnd };
constexpr std::string_view keywords_of(Clear) { return "none left right both inline-start inline-end"; }

// In CSS `hidden` still makes a scroll container, which scripts can scroll, while `clip` does not.
enum class Overflow : std::uint8_t { Visible, Hidden, Scroll, Auto, Clip };
constexpr std::string_view keywords_of(Overflow) { return "visible hidden scroll auto clip"; }

// `None` is not the zero value here, as it is in `Float` and `Clear`; a value-initialized
// `ObjectFit` is `Fill`.
enum class ObjectFit : std::uint8_t { Fill, Contain, Cover, None, ScaleDown };
constexpr std::string_view keywords_of(ObjectFit) { return "fill contain cover none scale-down"; }

enum class FlexDirection : std::uint8_t { Row, RowReverse, Column, ColumnReverse };
constexpr std::string_view keywords_of(FlexDirection) { return "row row-reverse column column-reverse"; }

// `Nowrap` is 0 here but 1 in `TextWrapMode`, so the two must not be cast into each other.
enum class FlexWrap : std::uint8_t { Nowrap, Wrap, WrapReverse };
constexpr std::string_view keywords_of(FlexWrap) { return "nowrap wrap wrap-reverse"; }

// `None` and `Hidden` both draw nothing, but CSS keeps them apart where table borders collapse:
// `hidden` wins over every other style there and `none` loses to them.
enum class BorderStyle : std::uint8_t { None, Hidden, Dotted, Dashed, Solid, Double, Groove, Ridge, Inset, Outset };
constexpr std::string_view keywords_of(BorderStyle) {
  return "none hidden dotted dashed solid double groove ridge inset outset";
}

enum class TextJustify : std::uint8_t { Auto, None, InterWord, InterCharacter };
constexpr std::string_view keywords_of(TextJustify) { return "auto none inter-word inter-character"; }

// These exclude one another. The other keywords of `text-transform`, such as `full-width`, can be
// combined with a case and so do not belong in this set.
enum class TextCase : std::uint8_t { None, Uppercase, Lowercase, Capitalize };
constexpr std::string_view keywords_of(TextCase) { return "none uppercase lowercase capitalize"; }

// One half of what the `white-space` shorthand sets; `TextWrapMode` is the other.
enum class WhiteSpaceCollapse : std::uint8_t { Collapse, Preserve, PreserveBreaks, BreakSpaces };
constexpr std::string_view keywords_of(WhiteSpaceCollapse) { return "collapse preserve preserve-breaks break-spaces"; }

enum class TextWrapMode : std::uint8_t { Wrap, Nowrap };
constexpr std::string_view keywords_of(TextWrapMode) { return "wrap nowrap"; }

// `break-word` is the legacy spelling of `normal` with `overflow-wrap: anywhere`, whatever that property says.
enum class WordBreak : std::uint8_t { Normal, BreakAll, KeepAll, BreakWord };
constexpr std::string_view keywords_of(WordBreak) { return "normal break-all keep-all break-word"; }

// `Normal` is 2 here, not the zero value it is in `WordBreak` and `OverflowWrap`.
enum class LineBreak : std::uint8_t { Auto, Loose, Normal, Strict, Anywhere };
constexpr std::string_view keywords_of(LineBreak) { return "auto loose normal strict anywhere"; }

// Both of the last two allow a break inside a word that would overflow, but in CSS the breaks of
// `anywhere` alone count towards the min-content size.
enum class OverflowWrap : std::uint8_t { Normal, BreakWord, Anywhere };
constexpr std::string_view keywords_of(OverflowWrap) { return "normal break-word anywhere"; }

// Shares words with `BorderStyle` at other positions: `Solid` is 0 here and 4 there.
enum class TextDecorationStyle : std::uint8_t { Solid, Double, Dotted, Dashed, Wavy };
constexpr std::string_view keywords_of(TextDecorationStyle) { return "solid double dotted dashed wavy"; }

enum class AlignmentBaseline : std::uint8_t { Baseline, TextBottom, Middle, TextTop };
constexpr std::string_view keywords_of(AlignmentBaseline) { return "baseline text-bottom middle text-top"; }

enum class BaselineSource : std::uint8_t { Auto, First, Last };
constexpr std::string_view keywords_of(BaselineSource) { return "auto first last"; }

// The order also matters for output, as font families are serialized by indexing this list with
// the member's value.
enum class GenericFamily : std::uint8_t { Serif, SansSerif, Monospace, Cursive, Fantasy, SystemUi };
constexpr std::string_view keywords_of(GenericFamily) { return "serif sans-serif monospace cursive fantasy system-ui"; }

// `repeat-x` and `repeat-y` have no member, because in CSS each stands for a pair of these, one
// for each axis.
enum class RepeatStyle : std::uint8_t { Repeat, NoRepeat, Space, Round };
constexpr std::string_view keywords_of(RepeatStyle) { return "repeat no-repeat space round"; }

enum class BackgroundAttachment : std::uint8_t { Scroll, Fixed, Local };
constexpr std::string_view keywords_of(BackgroundAttachment) { return "scroll fixed local"; }

// The zero value is the initial value of `background-clip` but not of `background-origin`, which
// starts as `padding-box`.
enum class BackgroundBox : std::uint8_t { BorderBox, PaddingBox, ContentBox, Text };
constexpr std::string_view keywords_of(BackgroundBox) { return "border-box padding-box content-box text"; }

enum class BlendMode : std::uint8_t {
  Normal,
  Multiply,
  Screen,
  Overlay,
  Darken,
  Lighten,
  ColorDodge,
  ColorBurn,
  HardLight,
  SoftLight,
  Difference,
  Exclusion,
  Hue,
  Saturation,
  Color,
  Luminosity
};
constexpr std::string_view keywords_of(BlendMode) {
  // The space at the end is needed: adjacent literals are joined as they stand, so without it
  // `difference` and `exclusion` would merge into one word and the modes after them would move
  // down by one.
  return "normal multiply screen overlay darken lighten color-dodge color-burn hard-light soft-light difference "
         "exclusion hue saturation color luminosity";
}

}  // namespace vesk::css
