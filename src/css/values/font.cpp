/*
 * Parses the font properties and `line-height` into computed values, and writes a family list back
 * as CSS. Relative values are settled during parsing from the parser's environment, which supplies
 * the font size, the font weight and the device's default size. Numbers with a limited range go
 * through `parse_between`, which treats literals and calculations differently.
 * `canonical_font_families` runs the family parser on a text of its own and serializes what comes
 * out.
 */
#include "css/values/font.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/ascii.h"
#include "css/syntax/serialize.h"
#include "css/syntax/tokenizer.h"
#include "css/values/numeric.h"

namespace vesk::css {
namespace {

constexpr float kDefaultObliqueDegrees = 14;
// The step of `larger` and `smaller`: from 16px they give 19.2px and about 13.33px.
constexpr double kRelativeSizeRatio = 1.2;
// Much larger sizes make the advance of a line, and so the boxes that painting draws, overflow a float.
constexpr float kLargestFontSize = 1e6F;

// The order must match `kAbsoluteSizesAt16Px`, which is indexed by the position of the matched
// word.
constexpr std::string_view kAbsoluteSizes = "xx-small x-small small medium large x-large xx-large xxx-large";
// The sizes that authors have come to expect when `medium` is 16px. They scale with it.
constexpr double kAbsoluteSizesAt16Px[] = {9, 10, 13, 16, 18, 24, 32, 48};

// CSS Fonts Level 4 §2.2.1.
float bolder(float weight) { return weight < 350 ? 400 : weight < 550 ? 700 : std::max(weight, 900.0f); }
// The result never exceeds the given weight: 650 gives 400, 500 gives 100, and 50 stays 50.
float lighter(float weight) { return weight < 550 ? std::min(weight, 100.0f) : weight < 750 ? 400 : 700; }

// A literal outside the range is refused, while a calculation is clamped to it. As a font weight,
// `1200` is invalid but `calc(1200)` gives 1000.
template <typename Parse>
std::optional<float> parse_between(ValueParser& parser, Parse parse, float min, float max) {
  // Looked at before parsing, which moves the parser past the token.
  const bool is_calculated = parser.peek().type == TokenType::Function;
  const std::optional<float> value = parse(parser);
  if (!value || (!is_calculated && (*value < min || *value > max))) return std::nullopt;
  return std::clamp(*value, min, max);
}

// Whether the words of `name`, written as identifiers, would be read as the same name.
bool survives_as_identifiers(std::string_view name) {
  // An empty word comes from a space at either end of the name or from two in a row. White space
  // between identifiers does not record such spaces, so a name like this has to be written as a
  // string.
  return std::ranges::none_of(split(name, ' '), &std::string_view::empty);
}

std::string serialize(const FontFamily& family) {
  if (family.kind == FontFamily::Kind::Generic) {
    // `keywords_of` returns the whole list whatever member it is given; the member's numeric value
    // then picks the word.
    return std::string(split(keywords_of(family.generic), ' ')[static_cast<std::size_t>(family.generic)]);
  }
  if (family.kind == FontFamily::Kind::Quoted || !survives_as_identifiers(family.name)) {
    return serialize_string(family.name);
  }
  std::string written;
  for (const std::string_view word : split(family.name, ' ')) {
    if (!written.empty()) written += ' ';
    written += serialize_identifier(word);
  }
  return written;
}

std::optional<float> parse_unbounded_font_size(ValueParser& parser) {
  if (const auto index = parser.take_keyword(kAbsoluteSizes)) {
    // With a default size of 20px, `small` gives 20 * 13 / 16 = 16.25px.
    return to_finite_float(parser.environment().device.default_font_size * kAbsoluteSizesAt16Px[*index] / 16);
  }
  if (parser.take_keyword("larger")) return to_finite_float(parser.environment().font_size * kRelativeSizeRatio);
  if (parser.take_keyword("smaller")) return to_finite_float(parser.environment().font_size / kRelativeSizeRatio);
  return parse_font_relative_length(parser);
}

}  // namespace

std::optional<FontFamily> parse_font_family(ValueParser& parser) {
  if (const Token* quoted = parser.take(TokenType::String)) {
    return FontFamily{.kind = FontFamily::Kind::Quoted, .name = std::string(quoted->value)};
  }
  // Tried before plain identifiers, so that `serif` on its own is not taken for the name of a
  // family.
  if (const auto generic = parse_keyword<GenericFamily>(parser)) return FontFamily{.generic = *generic};
  const Token* first = parser.take(TokenType::Ident);
  // A first word that is no custom identifier is refused on its own, but accepted when another
  // word follows and makes it part of a longer name.
  if (!first || (!is_custom_identifier(*first) && parser.peek().type != TokenType::Ident)) return std::nullopt;

  FontFamily family{.kind = FontFamily::Kind::Identifiers, .name = std::string(first->value)};
  while (const Token* word = parser.take(TokenType::Ident)) family.name.append(" ").append(word->value);
  return family;
}

std::optional<FontFamilies> parse_font_families(ValueParser& parser) {
  const std::optional<List<FontFamily>> list = parse_list<parse_font_family>(parser);
  return list ? std::optional(FontFamilies{*list}) : std::nullopt;
}

std::optional<float> parse_oblique_angle(ValueParser& parser) { return parse_between(parser, parse_angle, -90, 90); }

std::optional<FontStyle> parse_font_style(ValueParser& parser) {
  if (parser.take_keyword("normal")) return FontStyle{};
  if (parser.take_keyword("italic")) return FontStyle{FontStyle::Kind::Italic};
  if (!parser.take_keyword("oblique")) return std::nullopt;
  // The angle is optional, so it is parsed as a trial and its absence means the default slant.
  const float degrees = parser.attempt(parse_oblique_angle).value_or(kDefaultObliqueDegrees);
  // Zero becomes `Normal`, so that `oblique 0deg` compares equal to `normal`.
  return degrees == 0 ? FontStyle{} : FontStyle{FontStyle::Kind::Oblique, degrees};
}

std::optional<float> parse_absolute_font_weight(ValueParser& parser) {
  if (parser.take_keyword("normal")) return 400.0f;
  if (parser.take_keyword("bold")) return 700.0f;
  return parse_between(parser, parse_number<>, 1, 1000);
}

std::optional<float> parse_font_weight(ValueParser& parser) {
  // Both relative keywords start from the environment's weight, so 400 becomes 700 with `bolder`
  // and 100 with `lighter`.
  if (parser.take_keyword("bolder")) return bolder(parser.environment().font_weight);
  if (parser.take_keyword("lighter")) return lighter(parser.environment().font_weight);
  return parse_absolute_font_weight(parser);
}

std::optional<float> parse_font_size(ValueParser& parser) {
  const auto size = parse_unbounded_font_size(parser);
  // Caps every form of size, keywords and calculations included: `calc(infinity * 1px)` ends up as
  // 1e6.
  return size ? std::optional(std::fmin(*size, kLargestFontSize)) : std::nullopt;
}

std::optional<LineHeight> parse_line_height(ValueParser& parser) {
  if (parser.take_keyword("normal")) return LineHeight{};
  // Numbers come first because a bare `0` would also pass as a length. `1.5` stays a factor, while
  // `150%` falls through and becomes a length, 24px at a font size of 16px.
  if (const auto number = parse_number<Range::NonNegative>(parser)) {
    return LineHeight{LineHeight::Kind::Number, *number};
  }
  if (const auto px = parse_font_relative_length(parser)) return LineHeight{LineHeight::Kind::Length, *px};
  return std::nullopt;
}

std::optional<std::string> canonical_font_families(std::string_view text) {
  const TokenList tokens(text);
  ValueContext context;
  // A default context is enough, since no part of a family list depends on the environment.
  // `entirely` refuses a text with anything left over.
  const auto families = ValueParser(TokenStream(tokens.tokens()), context).entirely(parse_font_families);
  if (!families) return std::nullopt;
  std::string written;
  for (const FontFamily& family : families->list) {
    if (!written.empty()) written += ", ";
    written += serialize(family);
  }
  return written;
}

}  // namespace vesk::css
