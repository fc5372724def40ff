// The computed values of the text properties that are more than one keyword.
#pragma once

#include <cstdint>
#include <optional>

#include "css/values/keywords.h"
#include "css/values/length.h"

namespace vesk::css {

class ValueParser;

// The legacy values are the prefixed keywords that mimic HTML's `align` attribute.
enum class TextAlign : std::uint8_t { Start, Left, Right, Center, Justify, End, LegacyCenter, LegacyLeft, LegacyRight };

struct TextIndent {
  LengthPercentage amount;
  bool hanging = false;
  bool each_line = false;

  bool operator==(const TextIndent&) const = default;
};

struct TextTransform {
  TextCase text_case = TextCase::None;
  bool full_width = false;
  bool full_size_kana = false;

  bool operator==(const TextTransform&) const = default;
};

struct TextDecorationLine {
  bool underline = false;
  bool overline = false;
  bool line_through = false;
  bool blink = false;

  bool operator==(const TextDecorationLine&) const = default;
};

struct BaselineShift {
  enum class Kind : std::uint8_t { Sub, Super, Top, Center, Bottom, Offset };

  Kind kind = Kind::Offset;
  LengthPercentage offset;

  bool operator==(const BaselineShift&) const = default;
};

std::optional<TextAlign> parse_text_align(ValueParser& parser);
std::optional<TextJustify> parse_text_justify(ValueParser& parser);
std::optional<TextIndent> parse_text_indent(ValueParser& parser);
std::optional<TextTransform> parse_text_transform(ValueParser& parser);
std::optional<TextDecorationLine> parse_text_decoration_line(ValueParser& parser);
std::optional<BaselineShift> parse_baseline_shift(ValueParser& parser);
std::optional<WritingMode> parse_writing_mode(ValueParser& parser);
// `letter-spacing` and `word-spacing`; `normal` computes to zero.
std::optional<LengthPercentage> parse_spacing(ValueParser& parser);

}  // namespace vesk::css
