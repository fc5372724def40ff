/*
 * Evaluates media queries against a Device. media_matches cuts the list at its commas,
 * query_matches reads one query as a bare condition or as a media type with an optional condition,
 * and test_feature judges one parenthesised block through the two constant tables of features.
 * Results travel as Truth, where Unknown marks a feature or value that is not understood, and
 * query_matches turns them into a bool by accepting True alone.
 */
#include "css/cascade/media_query.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>

#include "base/ascii.h"
#include "css/cascade/condition.h"
#include "css/syntax/tokenizer.h"
#include "css/values/numeric.h"

namespace vesk::css {
namespace {

// Reads "16/9" as about 1.78 and a lone "2" as 2/1. A slash with no number after it fails.
std::optional<float> parse_ratio(ValueParser& parser) {
  const std::optional<float> width = parse_number<Range::NonNegative>(parser);
  const std::optional<float> height = parser.take_delim('/') ? parse_number<Range::NonNegative>(parser) : 1.0f;
  if (!width || !height) return std::nullopt;
  // A zero height is kept out of the division, so "0/0" does not become a NaN, which would fail
  // every comparison.
  return to_finite_float(*height == 0 ? HUGE_VAL : double{*width} / *height);
}

std::optional<float> parse_resolution(ValueParser& parser) {
  const std::optional<Quantity> quantity = parse_quantity(parser);
  if (!quantity || quantity->type != Quantity::Type::Resolution) return std::nullopt;
  return to_finite_float(quantity->value);
}

// One numeric feature under all its space-separated names. `parse` and `actual` have to yield the
// same unit, since Comparison sees nothing but two floats.
struct RangeFeature {
  std::string_view names;
  std::optional<float> (*parse)(ValueParser&);
  float (*actual)(const Device&);
};

constexpr RangeFeature kRangeFeatures[] = {
    {"width device-width", parse_length<>, [](const Device& d) { return d.width; }},
    {"height device-height", parse_length<>, [](const Device& d) { return d.height; }},
    {"aspect-ratio device-aspect-ratio", parse_ratio,
     [](const Device& d) { return to_finite_float(double{d.width} / d.height); }},
    {"resolution", parse_resolution, [](const Device& d) { return d.device_pixel_ratio; }},
    {"-webkit-device-pixel-ratio", parse_number<>, [](const Device& d) { return d.device_pixel_ratio; }},
    {"color", parse_number<>, [](const Device&) { return 8.0f; }},
    {"color-index monochrome grid", parse_number<>, [](const Device&) { return 0.0f; }},
};

struct DiscreteFeature {
  std::string_view names;
  std::string_view values;
  // Has to be one of `values`. The spellings "none" and "no-preference" also make the form without
  // a value false.
  std::string_view (*actual)(const Device&);
};

constexpr DiscreteFeature kDiscreteFeatures[] = {
    {"orientation", "portrait landscape",
     [](const Device& d) -> std::string_view { return d.height >= d.width ? "portrait" : "landscape"; }},
    {"prefers-color-scheme", "light dark",
     [](const Device& d) -> std::string_view { return d.color_scheme == ColorScheme::Dark ? "dark" : "light"; }},
    {"pointer any-pointer", "none coarse fine", [](const Device&) -> std::string_view { return "coarse"; }},
    {"hover any-hover", "none hover", [](const Device&) -> std::string_view { return "none"; }},
    {"update", "none slow fast", [](const Device&) -> std::string_view { return "fast"; }},
    // Content that overflows a page goes on to the next, and a line never scrolls (Media Queries 4, overflow-block).
    {"overflow-block", "none scroll paged", [](const Device&) -> std::string_view { return "paged"; }},
    {"overflow-inline", "none scroll", [](const Device&) -> std::string_view { return "none"; }},
    {"color-gamut", "srgb p3 rec2020", [](const Device&) -> std::string_view { return "srgb"; }},
    {"dynamic-range video-dynamic-range", "standard high",
     [](const Device&) -> std::string_view { return "standard"; }},
    {"inverted-colors", "none inverted", [](const Device&) -> std::string_view { return "none"; }},
    {"forced-colors", "none active", [](const Device&) -> std::string_view { return "none"; }},
    {"prefers-reduced-motion prefers-reduced-transparency", "no-preference reduce",
     [](const Device&) -> std::string_view { return "no-preference"; }},
    {"prefers-contrast", "no-preference more less custom",
     [](const Device&) -> std::string_view { return "no-preference"; }},
};

template <typename Feature, std::size_t Count>
const Feature* find_feature(const Feature (&features)[Count], std::string_view name) {
  const auto found =
      std::ranges::find_if(features, [&](const Feature& each) { return find_keyword(each.names, name).has_value(); });
  return found == std::end(features) ? nullptr : found;
}

// The orderings of two numbers that satisfy a comparison. With `less` and `greater` set but not
// `equal`, it means "differs from".
struct Comparison {
  bool less = false;
  bool greater = false;
  bool equal = false;

  bool holds(float a, float b) const { return (less && a < b) || (greater && a > b) || (equal && a == b); }
};

std::optional<Comparison> take_comparison(TokenStream& stream) {
  if (stream.take_delim('=')) return Comparison{.equal = true};
  Comparison comparison{.less = stream.take_delim('<')};
  comparison.greater = !comparison.less && stream.take_delim('>');
  if (!comparison.less && !comparison.greater) return std::nullopt;
  // The raw peek wants the "=" directly after the first sign, so "< =" is not taken for "<=".
  comparison.equal = stream.peek_raw().type == TokenType::Delim && stream.take_delim('=');
  return comparison;
}

// Removes "min-" or "max-" from the name, where they stand after any vendor prefix.
Comparison take_bound(std::string& name) {
  // "-webkit-min-device-pixel-ratio" has its bound at 8 and becomes "-webkit-device-pixel-ratio",
  // the name in the table.
  const std::size_t start = name.starts_with("-webkit-") ? std::string_view("-webkit-").size() : 0;
  const std::string bound = name.substr(start, 4);
  if (bound == "min-" || bound == "max-") name.erase(start, bound.size());
  // "min-width: 400px" holds for an actual width of 400 or more; a name without a bound asks for
  // equality.
  return {.less = bound == "max-", .greater = bound == "min-", .equal = true};
}

// "(name)" and "(name: value)".
Truth test_plain_feature(std::string name, ValueParser rest, const Device& device) {
  const bool has_value = rest.take(TokenType::Colon) != nullptr;
  // Looked up before any bound is removed, so "min-orientation" is found in neither table and ends
  // as Unknown.
  if (const DiscreteFeature* feature = find_feature(kDiscreteFeatures, name)) {
    // Without a value the question is whether the device has the feature at all: "(pointer)" is
    // true for "coarse", "(hover)" false for "none".
    if (!has_value) return to_truth(feature->actual(device) != "none" && feature->actual(device) != "no-preference");
    const std::string_view wanted = rest.peek().value;
    // A keyword outside the list, or anything after it, is Unknown rather than False, so that a
    // malformed test is kept apart from one that fails.
    if (!rest.take_keyword(feature->values) || !rest.at_end()) return Truth::Unknown;
    return to_truth(equals_ignoring_ascii_case(wanted, feature->actual(device)));
  }
  // Without a value the feature is compared with 0 and has to differ: "(color)" holds with 8,
  // "(grid)" fails with 0. The bound stays on the name here, which leaves "(min-width)" Unknown.
  const Comparison comparison = has_value ? take_bound(name) : Comparison{.less = true, .greater = true};
  const RangeFeature* feature = find_feature(kRangeFeatures, name);
  if (!feature) return Truth::Unknown;
  const std::optional<float> wanted = has_value ? rest.entirely(feature->parse) : 0.0f;
  return wanted ? to_truth(comparison.holds(feature->actual(device), *wanted)) : Truth::Unknown;
}

// "(name < value)", "(value < name)" and "(value < name < value)".
Truth test_range(ValueParser parser, const Device& device) {
  // The feature decides how the values are parsed, yet a value may stand before its name. A copy
  // of the stream therefore runs ahead to the first identifier, while `parser` stays at the start.
  TokenStream search = parser;
  search.take_until(TokenType::Ident);
  const RangeFeature* feature = find_feature(kRangeFeatures, search.peek().value);
  if (!feature) return Truth::Unknown;
  const float actual = feature->actual(device);

  bool holds = true;
  std::optional<Comparison> before;
  if (!parser.take(TokenType::Ident)) {
    const std::optional<float> value = feature->parse(parser);
    before = take_comparison(parser);
    if (!value || !before || !parser.take(TokenType::Ident)) return Truth::Unknown;
    // The operands keep their written order: "400px < width" asks whether 400 is less than the
    // actual width.
    holds = before->holds(*value, actual);
    if (parser.at_end()) return to_truth(holds);
  }
  const std::optional<Comparison> after = take_comparison(parser);
  const std::optional<float> value = parser.entirely(feature->parse);
  if (!after || !value) return Truth::Unknown;
  // Both signs have to point the same way. "400px < width > 300px" is Unknown, and so is a
  // two-sided test with "=", which sets neither direction.
  if (before && !(before->less && after->less) && !(before->greater && after->greater)) return Truth::Unknown;
  return to_truth(holds && after->holds(actual, *value));
}

Truth test_feature(const Token& block, const Device& device) {
  if (block.type != TokenType::ParenBlock) return Truth::Unknown;
  ValueContext context{.environment = {.device = device}};
  const ValueParser contents(TokenStream::inside(block), context);
  ValueParser rest = contents;
  const Token* name = rest.take(TokenType::Ident);
  // The token after a leading name picks the form. test_range gets the untouched `contents`,
  // because `rest` is already past the name.
  const bool is_plain = name && (rest.at_end() || rest.peek().type == TokenType::Colon);
  // Lower case is needed by take_bound, which compares "min-", "max-" and the prefix exactly.
  return is_plain ? test_plain_feature(to_ascii_lower(name->value), rest, device) : test_range(contents, device);
}

bool query_matches(TokenStream query, const Device& device) {
  const auto test = [&](const Token& block) { return test_feature(block, device); };
  if (const std::optional<Truth> condition = evaluate_condition(query, test)) return condition == Truth::True;

  // The index of "not" is 0. "only" is consumed too but changes nothing.
  const bool is_negated = query.take_keyword("not only") == 0u;
  const Token* type = query.take(TokenType::Ident);
  if (!type || find_keyword("not only and or layer", type->value)) return false;
  // Another type, such as "print", is False and not an error, so that "not print" can match.
  Truth result = to_truth(find_keyword("all screen", type->value).has_value());
  if (!query.at_end()) {
    const auto condition =
        query.take_keyword("and") ? evaluate_condition(query, test, Disjunction::Forbidden) : std::nullopt;
    // A malformed remainder fails the whole query, whether or not it began with "not".
    if (!condition) return false;
    // The minimum serves as a logical "and", which relies on Truth being ordered from False
    // through Unknown to True.
    result = std::min(result, *condition);
  }
  return (is_negated ? negate(result) : result) == Truth::True;
}

}  // namespace

bool media_matches(std::string_view query_list, const Device& device) {
  const TokenList tokens(query_list);
  TokenStream stream(tokens.tokens());
  // Has to come before the loop, which would otherwise hand an empty query to query_matches, where
  // a condition or a type is required.
  if (stream.at_end()) return true;
  do {
    if (query_matches(stream.take_until(TokenType::Comma), device)) return true;
  } while (stream.take(TokenType::Comma));
  return false;
}

}  // namespace vesk::css
