/*
 * Reads the tokens of text properties into their computed values, giving nothing when they do not
 * fit. Single keywords are looked up in an enum or in the tables below. Values whose parts come in
 * any order loop over `fill` and `flag` until neither takes another token. Whatever follows a
 * value stays in the stream, as nothing here checks that it is at its end.
 */
#include "css/values/text.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "css/values/numeric.h"

namespace vesk::css {
namespace {

// Spacing is added after every letter, so a larger one makes the advance of a long line overflow a float.
constexpr float kLargestSpacing = 1e6F;

constexpr std::pair<std::string_view, TextAlign> kTextAligns[] = {
    {"start", TextAlign::Start},
    {"left", TextAlign::Left},
    {"right", TextAlign::Right},
    {"center", TextAlign::Center},
    {"justify", TextAlign::Justify},
    {"end", TextAlign::End},
    {"-moz-center -webkit-center", TextAlign::LegacyCenter},
    {"-moz-left -webkit-left", TextAlign::LegacyLeft},
    {"-moz-right -webkit-right", TextAlign::LegacyRight},
};

constexpr std::pair<std::string_view, TextCase> kTextCases[] = {
    {"uppercase", TextCase::Uppercase}, {"lowercase", TextCase::Lowercase}, {"capitalize", TextCase::Capitalize}};

constexpr std::pair<std::string_view, BaselineShift::Kind> kBaselineShifts[] = {
    {"sub", BaselineShift::Kind::Sub},       {"super", BaselineShift::Kind::Super},   {"top", BaselineShift::Kind::Top},
    {"center", BaselineShift::Kind::Center}, {"bottom", BaselineShift::Kind::Bottom},
};

// CSS Writing Modes Level 3 §3.2.1.
constexpr std::pair<std::string_view, WritingMode> kObsoleteWritingModes[] = {
    {"lr lr-tb rl rl-tb", WritingMode::HorizontalTb}, {"tb tb-rl", WritingMode::VerticalRl}};

TextAlign match_parent(const Environment& environment) {
  // Values other than `Start` and `End` name no side that depends on direction, so they are
  // inherited as they are.
  const TextAlign inherited = environment.text_align;
  if (inherited != TextAlign::Start && inherited != TextAlign::End) return inherited;
  // For a right-to-left parent, `Start` gives true == false, hence right, and `End` gives false ==
  // false, hence left.
  const bool is_left = (inherited == TextAlign::Start) == (environment.parent_direction == Direction::Ltr);
  return is_left ? TextAlign::Left : TextAlign::Right;
}

}  // namespace

std::optional<TextAlign> parse_text_align(ValueParser& parser) {
  // The environment is read after the keyword has matched, because reading it marks the value as
  // one to be parsed again for each style.
  return parser.take_keyword("match-parent") ? match_parent(parser.environment()) : parse_from<kTextAligns>(parser);
}

std::optional<TextJustify> parse_text_justify(ValueParser& parser) {
  return parser.take_keyword("distribute") ? TextJustify::InterCharacter : parse_keyword<TextJustify>(parser);
}

std::optional<TextIndent> parse_text_indent(ValueParser& parser) {
  TextIndent indent;
  std::optional<LengthPercentage> amount;
  // For `hanging 2em`, the first round sets the flag, the second fills the amount and the third
  // stops. A repeated part also stops the loop and stays unread.
  while (parser.fill(amount, parse_length_percentage<>) || parser.flag(indent.hanging, "hanging") ||
         parser.flag(indent.each_line, "each-line")) {
  }
  // The keywords alone are no indent.
  if (!amount) return std::nullopt;
  indent.amount = *amount;
  return indent;
}

std::optional<TextTransform> parse_text_transform(ValueParser& parser) {
  TextTransform transform;
  if (parser.take_keyword("none")) return transform;
  // Being optional, it lets `fill` refuse a second case: `uppercase lowercase` leaves `lowercase`
  // unread.
  std::optional<TextCase> text_case;
  while (parser.fill(text_case, parse_from<kTextCases>) || parser.flag(transform.full_width, "full-width") ||
         parser.flag(transform.full_size_kana, "full-size-kana")) {
  }
  transform.text_case = text_case.value_or(TextCase::None);
  // Each part that matches changes a field, so a transform still equal to the default means that
  // nothing matched.
  return transform == TextTransform{} ? std::nullopt : std::optional(transform);
}

std::optional<TextDecorationLine> parse_text_decoration_line(ValueParser& parser) {
  TextDecorationLine line;
  if (parser.take_keyword("none")) return line;
  while (parser.flag(line.underline, "underline") || parser.flag(line.overline, "overline") ||
         parser.flag(line.line_through, "line-through") || parser.flag(line.blink, "blink")) {
  }
  return line == TextDecorationLine{} ? std::nullopt : std::optional(line);
}

std::optional<BaselineShift> parse_baseline_shift(ValueParser& parser) {
  if (const auto keyword = parse_from<kBaselineShifts>(parser)) return BaselineShift{*keyword};
  const std::optional<LengthPercentage> offset = parse_length_percentage(parser);
  // `kind` keeps its default, `Offset`.
  return offset ? std::optional(BaselineShift{.offset = *offset}) : std::nullopt;
}

std::optional<WritingMode> parse_writing_mode(ValueParser& parser) {
  const std::optional<WritingMode> mode = parse_keyword<WritingMode>(parser);
  return mode ? mode : parse_from<kObsoleteWritingModes>(parser);
}

std::optional<LengthPercentage> parse_spacing(ValueParser& parser) {
  if (parser.take_keyword("normal")) return LengthPercentage{};
  auto spacing = parse_length_percentage(parser);
  // An excessive spacing is clamped rather than rejected: a value of 3e6 becomes 1e6, and -3e6
  // becomes -1e6.
  if (spacing) spacing->value = std::clamp(spacing->value, -kLargestSpacing, kLargestSpacing);
  return spacing;
}

}  // namespace vesk::css
