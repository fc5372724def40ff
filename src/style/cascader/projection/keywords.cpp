/*
 * Maps each engine enumerator to the contract's by an explicit switch, so neither enum depends on
 * the order or the numbers of the other. The switches have no `default`, which lets a compiler
 * warn when the engine gains a keyword that is not handled. Behind each switch stands
 * `std::unreachable`, so a value outside the enum is undefined behaviour and not a fallback. Most
 * conversions look at one value alone; `clear` and `float` also need the direction to settle their
 * logical sides.
 */
#include "style/cascader/projection/keywords.h"

#include <utility>

namespace vesk::style::projection {

Direction keyword(css::Direction value) {
  switch (value) {
    case css::Direction::Ltr: return Direction::Ltr;
    case css::Direction::Rtl: return Direction::Rtl;
  }
  // Reached only by a value that is no enumerator, for instance one cast from a stray integer. The
  // callers must pass real enumerators, as nothing is checked at run time.
  std::unreachable();
}

// `IsolateOverride` is a keyword of its own in CSS, with the effects of `isolate` and
// `bidi-override` together, so it must not be folded into either.
UnicodeBidi keyword(css::UnicodeBidi value) {
  switch (value) {
    case css::UnicodeBidi::Normal: return UnicodeBidi::Normal;
    case css::UnicodeBidi::Embed: return UnicodeBidi::Embed;
    case css::UnicodeBidi::Isolate: return UnicodeBidi::Isolate;
    case css::UnicodeBidi::BidiOverride: return UnicodeBidi::BidiOverride;
    case css::UnicodeBidi::IsolateOverride: return UnicodeBidi::IsolateOverride;
    case css::UnicodeBidi::Plaintext: return UnicodeBidi::Plaintext;
  }
  std::unreachable();
}

WritingMode keyword(css::WritingMode value) {
  switch (value) {
    case css::WritingMode::HorizontalTb: return WritingMode::HorizontalTb;
    case css::WritingMode::VerticalRl: return WritingMode::VerticalRl;
    case css::WritingMode::VerticalLr: return WritingMode::VerticalLr;
  }
  std::unreachable();
}

// `font_family` in the inline projection returns this result directly as a `FontFamily`, which is
// how a generic family stays distinct from a named one.
GenericFontFamily keyword(css::GenericFamily value) {
  switch (value) {
    case css::GenericFamily::Serif: return GenericFontFamily::Serif;
    case css::GenericFamily::SansSerif: return GenericFontFamily::SansSerif;
    case css::GenericFamily::Monospace: return GenericFontFamily::Monospace;
    case css::GenericFamily::Cursive: return GenericFontFamily::Cursive;
    case css::GenericFamily::Fantasy: return GenericFontFamily::Fantasy;
    case css::GenericFamily::SystemUi: return GenericFontFamily::SystemUi;
  }
  std::unreachable();
}

TextAlign keyword(css::TextAlign value) {
  switch (value) {
    // `Start` and `End` stay logical, unlike the logical sides of `clear` and `float`. The record
    // carries the direction beside them, so they can be resolved later.
    case css::TextAlign::Start: return TextAlign::Start;
    case css::TextAlign::Left: return TextAlign::Left;
    case css::TextAlign::Right: return TextAlign::Right;
    case css::TextAlign::Center: return TextAlign::Center;
    case css::TextAlign::Justify: return TextAlign::Justify;
    case css::TextAlign::End: return TextAlign::End;
    // The legacy values are kept apart from `Center`, `Left` and `Right`. In browsers the `-moz-`
    // keywords also align block children, as the old `align` attribute does, while the plain ones
    // align just inline content.
    case css::TextAlign::LegacyCenter: return TextAlign::MozCenter;
    case css::TextAlign::LegacyLeft: return TextAlign::MozLeft;
    case css::TextAlign::LegacyRight: return TextAlign::MozRight;
  }
  std::unreachable();
}

TextJustify keyword(css::TextJustify value) {
  switch (value) {
    case css::TextJustify::Auto: return TextJustify::Auto;
    case css::TextJustify::None: return TextJustify::None;
    case css::TextJustify::InterWord: return TextJustify::InterWord;
    case css::TextJustify::InterCharacter: return TextJustify::InterCharacter;
  }
  std::unreachable();
}

// Covers only the case part of `text-transform`. `full-width` and `full-size-kana` can be combined
// with a case, so `project_text` carries them as separate flags.
TextTransformCase keyword(css::TextCase value) {
  switch (value) {
    case css::TextCase::None: return TextTransformCase::None;
    case css::TextCase::Uppercase: return TextTransformCase::Uppercase;
    case css::TextCase::Lowercase: return TextTransformCase::Lowercase;
    case css::TextCase::Capitalize: return TextTransformCase::Capitalize;
  }
  std::unreachable();
}

// This and the wrap mode are the two halves of the `white-space` shorthand: `pre` is `Preserve`
// with `Nowrap`, `pre-wrap` is `Preserve` with `Wrap`, and `pre-line` is `PreserveBreaks` with
// `Wrap`.
WhiteSpaceCollapse keyword(css::WhiteSpaceCollapse value) {
  switch (value) {
    case css::WhiteSpaceCollapse::Collapse: return WhiteSpaceCollapse::Collapse;
    case css::WhiteSpaceCollapse::Preserve: return WhiteSpaceCollapse::Preserve;
    case css::WhiteSpaceCollapse::PreserveBreaks: return WhiteSpaceCollapse::PreserveBreaks;
    case css::WhiteSpaceCollapse::BreakSpaces: return WhiteSpaceCollapse::BreakSpaces;
  }
  std::unreachable();
}

TextWrapMode keyword(css::TextWrapMode value) {
  switch (value) {
    case css::TextWrapMode::Wrap: return TextWrapMode::Wrap;
    case css::TextWrapMode::Nowrap: return TextWrapMode::Nowrap;
  }
  std::unreachable();
}

WordBreak keyword(css::WordBreak value) {
  switch (value) {
    case css::WordBreak::Normal:
    // This is half of the conversion. `project_text` supplies the other half by setting
    // `overflow_wrap` to `Anywhere`; a caller that uses this result alone would lose the
    // permission to break long words.
    case css::WordBreak::BreakWord: return WordBreak::Normal;
    case css::WordBreak::BreakAll: return WordBreak::BreakAll;
    case css::WordBreak::KeepAll: return WordBreak::KeepAll;
  }
  std::unreachable();
}

LineBreak keyword(css::LineBreak value) {
  switch (value) {
    case css::LineBreak::Auto: return LineBreak::Auto;
    case css::LineBreak::Loose: return LineBreak::Loose;
    case css::LineBreak::Normal: return LineBreak::Normal;
    case css::LineBreak::Strict: return LineBreak::Strict;
    // `Anywhere` is no degree of strictness like the three before it: it allows a break around
    // every typographic character unit, so it has no near substitute among them.
    case css::LineBreak::Anywhere: return LineBreak::Anywhere;
  }
  std::unreachable();
}

OverflowWrap keyword(css::OverflowWrap value) {
  switch (value) {
    case css::OverflowWrap::Normal: return OverflowWrap::Normal;
    // `BreakWord` and `Anywhere` break the same words, but only `Anywhere` lets those breaks
    // shrink the min-content width. Merging them would change the width of table cells and
    // shrink-to-fit boxes.
    case css::OverflowWrap::BreakWord: return OverflowWrap::BreakWord;
    case css::OverflowWrap::Anywhere: return OverflowWrap::Anywhere;
  }
  std::unreachable();
}

AlignmentBaseline keyword(css::AlignmentBaseline value) {
  switch (value) {
    case css::AlignmentBaseline::Baseline: return AlignmentBaseline::Baseline;
    case css::AlignmentBaseline::TextBottom: return AlignmentBaseline::TextBottom;
    case css::AlignmentBaseline::Middle: return AlignmentBaseline::Middle;
    case css::AlignmentBaseline::TextTop: return AlignmentBaseline::TextTop;
  }
  std::unreachable();
}

BaselineSource keyword(css::BaselineSource value) {
  switch (value) {
    case css::BaselineSource::Auto: return BaselineSource::Auto;
    case css::BaselineSource::First: return BaselineSource::First;
    case css::BaselineSource::Last: return BaselineSource::Last;
  }
  std::unreachable();
}

// Converts the kind alone. `project_fragment` stores the offset next to it for every kind, so a
// reader must look at the kind before using the length.
BaselineShift::Kind keyword(css::BaselineShift::Kind value) {
  switch (value) {
    case css::BaselineShift::Kind::Sub: return BaselineShift::Kind::Sub;
    case css::BaselineShift::Kind::Super: return BaselineShift::Kind::Super;
    case css::BaselineShift::Kind::Top: return BaselineShift::Kind::Top;
    case css::BaselineShift::Kind::Center: return BaselineShift::Kind::Center;
    case css::BaselineShift::Kind::Bottom: return BaselineShift::Kind::Bottom;
    case css::BaselineShift::Kind::Offset: return BaselineShift::Kind::Offset;
  }
  std::unreachable();
}

BorderStyle keyword(css::BorderStyle value) {
  switch (value) {
    case css::BorderStyle::None: return BorderStyle::None;
    // `project_fragment` gives both `None` and `Hidden` a zero width, yet they stay distinct:
    // where table borders collapse, `hidden` suppresses the borders that compete with it, while
    // `none` yields to them.
    case css::BorderStyle::Hidden: return BorderStyle::Hidden;
    case css::BorderStyle::Dotted: return BorderStyle::Dotted;
    case css::BorderStyle::Dashed: return BorderStyle::Dashed;
    case css::BorderStyle::Solid: return BorderStyle::Solid;
    case css::BorderStyle::Double: return BorderStyle::Double;
    case css::BorderStyle::Groove: return BorderStyle::Groove;
    case css::BorderStyle::Ridge: return BorderStyle::Ridge;
    case css::BorderStyle::Inset: return BorderStyle::Inset;
    case css::BorderStyle::Outset: return BorderStyle::Outset;
  }
  std::unreachable();
}

// There is no case for an absent line, because in CSS that is said by `text-decoration-line` and
// not by the style.
TextDecorationStyle keyword(css::TextDecorationStyle value) {
  switch (value) {
    case css::TextDecorationStyle::Solid: return TextDecorationStyle::Solid;
    case css::TextDecorationStyle::Double: return TextDecorationStyle::Double;
    case css::TextDecorationStyle::Dotted: return TextDecorationStyle::Dotted;
    case css::TextDecorationStyle::Dashed: return TextDecorationStyle::Dashed;
    case css::TextDecorationStyle::Wavy: return TextDecorationStyle::Wavy;
  }
  std::unreachable();
}

// The space decides how the components are read, and `absolute_color` passes those through
// unchanged. A wrong pairing would still compile but give another colour: lightness runs to 100 in
// Lab and to 1 in Oklab.
AbsoluteColorSpace keyword(css::ColorSpace value) {
  switch (value) {
    case css::ColorSpace::Srgb: return AbsoluteColorSpace::Srgb;
    case css::ColorSpace::Lab: return AbsoluteColorSpace::Lab;
    case css::ColorSpace::Lch: return AbsoluteColorSpace::Lch;
    case css::ColorSpace::Oklab: return AbsoluteColorSpace::Oklab;
    case css::ColorSpace::Oklch: return AbsoluteColorSpace::Oklch;
    case css::ColorSpace::SrgbLinear: return AbsoluteColorSpace::SrgbLinear;
    case css::ColorSpace::DisplayP3: return AbsoluteColorSpace::DisplayP3;
    case css::ColorSpace::DisplayP3Linear: return AbsoluteColorSpace::DisplayP3Linear;
    case css::ColorSpace::A98Rgb: return AbsoluteColorSpace::A98Rgb;
    case css::ColorSpace::ProphotoRgb: return AbsoluteColorSpace::ProphotoRgb;
    case css::ColorSpace::Rec2020: return AbsoluteColorSpace::Rec2020;
    case css::ColorSpace::XyzD50: return AbsoluteColorSpace::XyzD50;
    case css::ColorSpace::XyzD65: return AbsoluteColorSpace::XyzD65;
  }
  std::unreachable();
}

// One half of `display`, to be read together with the inside half below. In CSS `inline-block`,
// for instance, is an inline outside with a flow-root inside.
LayoutDisplayOutside keyword(css::DisplayOutside value) {
  switch (value) {
    case css::DisplayOutside::None: return LayoutDisplayOutside::None;
    case css::DisplayOutside::Inline: return LayoutDisplayOutside::Inline;
    case css::DisplayOutside::Block: return LayoutDisplayOutside::Block;
    case css::DisplayOutside::TableCaption: return LayoutDisplayOutside::TableCaption;
    case css::DisplayOutside::InternalTable: return LayoutDisplayOutside::InternalTable;
  }
  std::unreachable();
}

LayoutDisplayInside keyword(css::DisplayInside value) {
  switch (value) {
    case css::DisplayInside::None: return LayoutDisplayInside::None;
    // `Contents` differs from `None`: the element has no box of its own, but its children are
    // still laid out. Treating the two alike would drop the children.
    case css::DisplayInside::Contents: return LayoutDisplayInside::Contents;
    case css::DisplayInside::Flow: return LayoutDisplayInside::Flow;
    case css::DisplayInside::FlowRoot: return LayoutDisplayInside::FlowRoot;
    case css::DisplayInside::Flex: return LayoutDisplayInside::Flex;
    case css::DisplayInside::Grid: return LayoutDisplayInside::Grid;
    case css::DisplayInside::Table: return LayoutDisplayInside::Table;
    case css::DisplayInside::TableRowGroup: return LayoutDisplayInside::TableRowGroup;
    case css::DisplayInside::TableColumn: return LayoutDisplayInside::TableColumn;
    case css::DisplayInside::TableColumnGroup: return LayoutDisplayInside::TableColumnGroup;
    case css::DisplayInside::TableHeaderGroup: return LayoutDisplayInside::TableHeaderGroup;
    // Header and footer groups keep their own values, since CSS places them at the top and the
    // bottom of a table wherever they stand in the source.
    case css::DisplayInside::TableFooterGroup: return LayoutDisplayInside::TableFooterGroup;
    case css::DisplayInside::TableRow: return LayoutDisplayInside::TableRow;
    case css::DisplayInside::TableCell: return LayoutDisplayInside::TableCell;
  }
  std::unreachable();
}

BoxSizing keyword(css::BoxSizing value) {
  switch (value) {
    case css::BoxSizing::ContentBox: return BoxSizing::ContentBox;
    case css::BoxSizing::BorderBox: return BoxSizing::BorderBox;
  }
  std::unreachable();
}

ObjectFit keyword(css::ObjectFit value) {
  switch (value) {
    case css::ObjectFit::Fill: return ObjectFit::Fill;
    // `Contain` and `ScaleDown` part ways for small content: a 50 px image in a 100 px square
    // grows to fill it under `contain` and stays 50 px under `scale-down`.
    case css::ObjectFit::Contain: return ObjectFit::Contain;
    case css::ObjectFit::Cover: return ObjectFit::Cover;
    case css::ObjectFit::None: return ObjectFit::None;
    case css::ObjectFit::ScaleDown: return ObjectFit::ScaleDown;
  }
  std::unreachable();
}

// Gives the kind and nothing else, so for `Value` and `FitContentFunction` the caller has to
// convert the length itself.
std::optional<PreferredSize::Kind> keyword(css::Size::Kind value) {
  switch (value) {
    case css::Size::Kind::Auto: return PreferredSize::Kind::Auto;
    case css::Size::Kind::Value: return PreferredSize::Kind::Value;
    case css::Size::Kind::MaxContent: return PreferredSize::Kind::MaxContent;
    case css::Size::Kind::MinContent: return PreferredSize::Kind::MinContent;
    case css::Size::Kind::FitContent: return PreferredSize::Kind::FitContent;
    case css::Size::Kind::WebkitFillAvailable: return PreferredSize::Kind::WebkitFillAvailable;
    case css::Size::Kind::Stretch: return PreferredSize::Kind::Stretch;
    // `fit-content(...)` takes a length as its limit, whereas the bare `fit-content` keyword above
    // has none, hence two kinds.
    case css::Size::Kind::FitContentFunction: return PreferredSize::Kind::FitContentFunction;
    // `none` is the "no limit" of `max-width` and `max-height`, which a preferred size cannot say.
    // The caller has to handle the empty result and must not dereference it unchecked.
    case css::Size::Kind::None: return std::nullopt;
  }
  std::unreachable();
}

// Layout aligns no flex item otherwise, so what it cannot do is read as the default.
FlexAlignment keyword(css::Alignment value) {
  // Being a comparison and not a switch, this gives no compiler warning when the engine gains an
  // alignment: the new one is read as `Normal`.
  return value == css::Alignment::Center ? FlexAlignment::Center : FlexAlignment::Normal;
}

// The logical sides are the physical ones that the element's direction names.
Clear keyword(css::Clear value, css::Direction direction) {
  // Matters only to the two inline cases: under `rtl`, `inline-start` gives `Right` and
  // `inline-end` gives `Left`. The physical sides come out the same in both directions.
  const bool is_rtl = direction == css::Direction::Rtl;
  switch (value) {
    case css::Clear::None: return Clear::None;
    case css::Clear::Left: return Clear::Left;
    case css::Clear::Right: return Clear::Right;
    case css::Clear::Both: return Clear::Both;
    case css::Clear::InlineStart: return is_rtl ? Clear::Right : Clear::Left;
    case css::Clear::InlineEnd: return is_rtl ? Clear::Left : Clear::Right;
  }
  std::unreachable();
}

// Mirrors the conversion of `clear`. The two must agree on which side is the start, or `clear:
// inline-start` would no longer clear a box with `float: inline-start`.
Float keyword(css::Float value, css::Direction direction) {
  const bool is_rtl = direction == css::Direction::Rtl;
  switch (value) {
    case css::Float::None: return Float::None;
    case css::Float::Left: return Float::Left;
    case css::Float::Right: return Float::Right;
    case css::Float::InlineStart: return is_rtl ? Float::Right : Float::Left;
    case css::Float::InlineEnd: return is_rtl ? Float::Left : Float::Right;
  }
  std::unreachable();
}

// A page cannot scroll, so whatever does not show its overflow clips it.
Overflow keyword(css::Overflow value) { return value == css::Overflow::Visible ? Overflow::Visible : Overflow::Hidden; }

// On a page, which neither scrolls nor has a viewport of its own, a fixed box stands where its static position is and
// a sticky one is offset as a relative one is.
Position keyword(css::Position value) {
  switch (value) {
    case css::Position::Static:
    // Sharing the case of `Static`, and not that of `Absolute`, means that `top` or `left` on a
    // fixed box has no effect, as CSS ignores them on static boxes.
    case css::Position::Fixed: return Position::Static;
    case css::Position::Relative:
    case css::Position::Sticky: return Position::Relative;
    // The one position that keeps a box out of the normal flow after conversion.
    case css::Position::Absolute: return Position::Absolute;
  }
  std::unreachable();
}

}  // namespace vesk::style::projection
