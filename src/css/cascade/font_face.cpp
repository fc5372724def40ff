/*
 * Reads the body of an @font-face rule into a FontFace. parse_font_face offers each declaration to
 * six readers, and the one whose name matches runs its parser on the value. A parser that fails
 * leaves the field untouched, so the last valid descriptor of a name wins and an invalid one does
 * not erase it. The parsers above it give text in lower case, numbers or ranges, in the form in
 * which FontFace stores them.
 */
#include "css/cascade/font_face.h"

#include <string_view>
#include <utility>

#include "base/ascii.h"
#include "base/number.h"
#include "css/syntax/rules.h"
#include "css/values/font.h"
#include "css/values/value_parser.h"

namespace vesk::css {
namespace {

std::optional<std::string> parse_family_name(ValueParser& parser) {
  const std::optional<FontFamily> family = parse_font_family(parser);
  // A generic family such as serif is refused, since a face has to have a name of its own.
  return family && family->kind != FontFamily::Kind::Generic ? std::optional(family->name) : std::nullopt;
}

std::optional<std::string> parse_format(TokenStream& source) {
  const Token* function = source.take_function("format");
  if (function == nullptr) return std::nullopt;
  const Token& hint = TokenStream::inside(*function).peek();
  if (hint.type != TokenType::String && hint.type != TokenType::Ident) return std::nullopt;
  return to_ascii_lower(hint.value);
}

// The technologies of a tech() hint; nothing when one of them is not a known name, which makes the source invalid.
std::optional<std::vector<std::string>> parse_techs(TokenStream& source) {
  static constexpr std::string_view kTechs =
      "features-opentype features-aat features-graphite color-colrv0 color-colrv1 color-svg color-sbix color-cbdt "
      "variations palettes incremental";
  std::vector<std::string> techs;
  const Token* function = source.take_function("tech");
  // No tech() at all is valid and gives an empty list, unlike the nullopt of a bad one.
  if (function == nullptr) return techs;
  TokenStream inside = TokenStream::inside(*function);
  do {
    // The token is looked at before it is taken, because its text is what gets stored. An empty
    // tech() or a trailing comma fails on the next line.
    const Token& tech = inside.peek();
    if (!inside.take_keyword(kTechs)) return std::nullopt;
    techs.push_back(to_ascii_lower(tech.value));
  } while (inside.take(TokenType::Comma));
  if (!inside.at_end()) return std::nullopt;
  return techs;
}

// A malformed source is skipped, and the descriptor is invalid only if all are.
std::optional<std::vector<FontFaceSource>> parse_sources(ValueParser& parser) {
  std::vector<FontFaceSource> sources;
  bool has_local = false;
  do {
    TokenStream source = parser.take_until(TokenType::Comma);
    if (const std::optional<std::string_view> url = source.take_url()) {
      // The hints are taken in this order, so a source with tech() before format() has tokens left
      // over and fails at_end().
      std::optional<std::string> format = parse_format(source);
      std::optional<std::vector<std::string>> techs = parse_techs(source);
      if (techs && source.at_end()) sources.push_back({std::string(*url), std::move(format), std::move(*techs)});
    } else if (source.take_function("local") && source.at_end()) {
      // A local() source is not stored, but it makes the descriptor valid: `src: local("A")` gives
      // an empty list, which replaces the sources of an earlier src.
      has_local = true;
    }
  } while (parser.take(TokenType::Comma));
  if (sources.empty() && !has_local) return std::nullopt;
  return sources;
}

std::optional<std::string> parse_style(ValueParser& parser) {
  std::string style = to_ascii_lower(parser.peek().value);
  if (parser.take_keyword("normal italic")) return style;
  if (!parser.take_keyword("oblique")) return std::nullopt;
  // One angle or two may follow, so `OBLIQUE 10deg 20deg` becomes "oblique 10deg 20deg". With
  // none, both attempts fail and plain "oblique" remains.
  for (int count = 0; count < 2; ++count) {
    if (const auto degrees = parser.attempt(parse_oblique_angle)) style += ' ' + shortest_decimal(*degrees) + "deg";
  }
  return style;
}

std::optional<std::string> parse_one_weight(ValueParser& parser) {
  const Token& token = parser.peek();
  const std::optional<float> weight = parse_absolute_font_weight(parser);
  if (!weight) return std::nullopt;
  // A keyword stays a keyword: "bold" is not turned into its number.
  return token.type == TokenType::Ident ? to_ascii_lower(token.value) : shortest_decimal(*weight);
}

std::optional<std::string> parse_weight(ValueParser& parser) {
  const std::optional<std::string> first = parse_one_weight(parser);
  const std::optional<std::string> second = first ? parser.attempt(parse_one_weight) : std::nullopt;
  // Equal ends shrink to one weight, so `400 400` gives "400". They are compared as text, so
  // `normal 400` stays "normal 400".
  return second && second != first ? *first + ' ' + *second : first;
}

// A keyword or a percentage; two of them make a range, which gives nothing.
std::optional<float> parse_one_stretch(ValueParser& parser) {
  // In the order of the keywords below, whose index picks the percentage: semi-condensed is 3 and
  // gives 87.5.
  static constexpr float kKeywordPercentages[] = {50, 62.5, 75, 87.5, 100, 112.5, 125, 150, 200};
  if (const auto keyword = parser.take_keyword(
          "ultra-condensed extra-condensed condensed semi-condensed normal semi-expanded expanded extra-expanded "
          "ultra-expanded")) {
    return kKeywordPercentages[*keyword];
  }
  const Token* percentage = parser.take(TokenType::Percentage);
  if (percentage == nullptr || percentage->number < 0) return std::nullopt;
  return static_cast<float>(percentage->number);
}

// The outer optional tells whether the descriptor is valid, the inner one whether it has a single
// width.
std::optional<std::optional<float>> parse_stretch(ValueParser& parser) {
  const std::optional<float> first = parse_one_stretch(parser);
  if (!first) return std::nullopt;
  const std::optional<float> second = parser.attempt(parse_one_stretch);
  // The empty value must be an optional<float>, since nullopt would mean an invalid descriptor.
  // `75% 125%` is valid and clears an earlier stretch, while `condensed 75%` has equal ends and
  // gives 75.
  return second && *second != *first ? std::optional<float>() : first;
}

// Up to six hex digits, and as many question marks after them as make six in all.
struct HexRun {
  char32_t low = 0, high = 0;  // with the question marks as 0 and as F
  bool has_wildcards = false;
};

// Takes the run off the front of the text, which stays as it was when there is none. Six digits at
// most keep the values within 24 bits; a seventh stays in the text, for the caller to reject.
std::optional<HexRun> take_hex_run(std::string_view& text, bool wildcards) {
  HexRun run;
  std::size_t length = 0;
  for (; length < 6 && length < text.size(); ++length) {
    const std::optional<unsigned> digit = hex_digit_value(text[length]);
    if (!digit && !(wildcards && text[length] == '?')) break;
    // Question marks can only end a run, so `4?5` is malformed.
    if (digit && run.has_wildcards) return std::nullopt;
    run.has_wildcards |= !digit;
    run.low = run.low << 4 | digit.value_or(0);
    run.high = run.high << 4 | digit.value_or(0xF);
  }
  if (length == 0) return std::nullopt;
  text.remove_prefix(length);
  return run;
}

// CSS Syntax 3 §7.1: "U+" and a run of hex digits that may end in question marks, or two runs parted by "-", read from
// the component values as written, so that no white space or comment may stand between them.
std::optional<CodePointRange> parse_one_range(std::string_view text) {
  if (text.size() < 2 || (text[0] != 'u' && text[0] != 'U') || text[1] != '+') return std::nullopt;
  text.remove_prefix(2);
  const std::optional<HexRun> start = take_hex_run(text, true);
  if (!start) return std::nullopt;
  CodePointRange range{start->low, start->high};
  if (!start->has_wildcards && text.starts_with('-')) {
    text.remove_prefix(1);
    const std::optional<HexRun> end = take_hex_run(text, false);
    if (!end) return std::nullopt;
    range.last = end->low;
  }
  if (!text.empty() || range.last > kLastCodePoint || range.first > range.last) return std::nullopt;
  return range;
}

// CSS Fonts 4 §4.5: one range that does not parse makes the whole descriptor invalid.
std::optional<std::vector<CodePointRange>> parse_unicode_ranges(ValueParser& parser) {
  std::vector<CodePointRange> ranges;
  do {
    const std::optional<CodePointRange> range = parse_one_range(parser.take_until(TokenType::Comma).text());
    if (!range) return std::nullopt;
    ranges.push_back(*range);
  } while (parser.take(TokenType::Comma));
  return normalized_ranges(std::move(ranges));
}

}  // namespace

std::optional<FontFace> parse_font_face(TokenStream block) {
  FontFace face;
  // Kept apart from the face so that a missing family can be told from one that was read.
  std::optional<std::string> family;
  ValueContext context;
  while (const std::optional<RawDeclaration> descriptor = next_declaration(block)) {
    // An !important descriptor is ignored as if it were not there. The field is assigned on
    // success alone, which is what keeps an earlier valid value.
    const auto read = [&](std::string_view name, auto parse, auto& field) {
      if (descriptor->is_important || !equals_ignoring_ascii_case(descriptor->name, name)) return;
      if (auto value = ValueParser(descriptor->value, context).entirely(parse)) field = std::move(*value);
    };
    read("font-family", parse_family_name, family);
    read("src", parse_sources, face.sources);
    read("font-style", parse_style, face.style);
    read("font-weight", parse_weight, face.weight);
    read("font-stretch", parse_stretch, face.stretch);
    read("unicode-range", parse_unicode_ranges, face.ranges);
  }
  if (!family) return std::nullopt;
  face.family = std::move(*family);
  return face;
}

}  // namespace vesk::css
