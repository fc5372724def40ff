// How a run of inline content looks: the record that inline layout and painting read. Its values are resolved (px,
// absolute colours, family lists), and a default-constructed record holds the initial value of every property.
#pragma once

#include <cstdint>
#include <optional>

#include "style/contract/color.h"
#include "style/contract/decoration.h"
#include "style/contract/direction.h"
#include "style/contract/font.h"
#include "style/contract/length.h"

namespace vesk::style {

enum class UnicodeBidi : std::uint8_t { Normal, Embed, Isolate, BidiOverride, IsolateOverride, Plaintext };
enum class WritingMode : std::uint8_t { HorizontalTb, VerticalRl, VerticalLr };

// The last three are the legacy keywords -moz-center, -moz-left and -moz-right.
enum class TextAlign : std::uint8_t { Start, Left, Right, Center, Justify, End, MozCenter, MozLeft, MozRight };
enum class TextJustify : std::uint8_t { Auto, None, InterWord, InterCharacter };
enum class TextTransformCase : std::uint8_t { None, Uppercase, Lowercase, Capitalize };
enum class WhiteSpaceCollapse : std::uint8_t { Collapse, Preserve, PreserveBreaks, BreakSpaces };
enum class TextWrapMode : std::uint8_t { Wrap, Nowrap };
enum class WordBreak : std::uint8_t { Normal, BreakAll, KeepAll };
enum class LineBreak : std::uint8_t { Auto, Loose, Normal, Strict, Anywhere };
enum class OverflowWrap : std::uint8_t { Normal, BreakWord, Anywhere };
enum class RubyAlign : std::uint8_t { SpaceAround, Start, Center, SpaceBetween };

enum class AlignmentBaseline : std::uint8_t {
  Baseline,
  TextBottom,
  Alphabetic,
  Ideographic,
  Middle,
  Central,
  Mathematical,
  Hanging,
  TextTop,
};
enum class BaselineSource : std::uint8_t { Auto, First, Last };

struct BaselineShift {
  enum class Kind : std::uint8_t { Sub, Super, Top, Center, Bottom, Offset };

  Kind kind = Kind::Offset;
  LengthPercentage offset{};  // 0px unless the kind is `Offset`.

  bool operator==(const BaselineShift&) const = default;
};

struct InlineFontStyle {
  FontFamilies families{};
  bool family_is_system_font = false;
  bool family_is_initial = false;
  CssPx size = CssPx::clamped(16);  // Not negative.
  FontWeight weight{};
  FontSlant slant{};
  LineHeight line_height{};
  bool line_height_declared = false;  // A rule sets line-height on the element itself; it is not merely inherited.

  bool operator==(const InlineFontStyle&) const = default;
};

struct InlineTextStyle {
  TextAlign text_align = TextAlign::Start;
  TextJustify text_justify = TextJustify::Auto;
  TextTransformCase text_transform = TextTransformCase::None;
  bool full_width = false;
  bool full_size_kana = false;
  WhiteSpaceCollapse white_space_collapse = WhiteSpaceCollapse::Collapse;
  TextWrapMode text_wrap_mode = TextWrapMode::Wrap;
  WordBreak word_break = WordBreak::Normal;
  LineBreak line_break = LineBreak::Auto;
  OverflowWrap overflow_wrap = OverflowWrap::Normal;
  LengthPercentage letter_spacing{};
  LengthPercentage word_spacing{};
  LengthPercentage text_indent{};
  bool text_indent_hanging = false;
  bool text_indent_each_line = false;
  RubyAlign ruby_align = RubyAlign::SpaceAround;
  std::optional<LanguageTag> language{};

  bool operator==(const InlineTextStyle&) const = default;
};

// The element's own inline box.
struct InlineFragmentStyle {
  PhysicalSides<LengthPercentageOrAuto> margin = kZeroMargins;
  PhysicalSides<LengthPercentage> padding{};  // Not negative.
  PhysicalSides<BorderEdge> border{};
  BorderRadius border_radius{};
  AlignmentBaseline alignment_baseline = AlignmentBaseline::Baseline;
  BaselineSource baseline_source = BaselineSource::Auto;
  BaselineShift baseline_shift{};

  bool operator==(const InlineFragmentStyle&) const = default;
};

struct InlinePaintStyle {
  AbsoluteColor color{};  // What `currentcolor` stands for everywhere else in the record.
  UnitInterval opacity = UnitInterval::clamped(1);
  ComputedColor background_color{AbsoluteColor::transparent()};
  std::optional<BackgroundImage> background_image{};
  TransformList transform{};
  TextDecoration text_decoration{};
  SharedList<TextShadow> text_shadows{};
  SharedList<BoxShadow> box_shadows{};

  bool operator==(const InlinePaintStyle&) const = default;
};

// No length in this record is a calc() sum.
struct InlineFormattingStyle {
  InlineFontStyle font{};
  InlineTextStyle text{};
  Direction direction = Direction::Ltr;
  UnicodeBidi unicode_bidi = UnicodeBidi::Normal;
  WritingMode writing_mode = WritingMode::HorizontalTb;
  InlineFragmentStyle fragment{};
  InlinePaintStyle paint{};

  bool operator==(const InlineFormattingStyle&) const = default;
};

// A hash of the content, equal for equal records. It is seeded for each process: never store or show one.
std::uint64_t style_fingerprint(const InlineFormattingStyle& style);

}  // namespace vesk::style
