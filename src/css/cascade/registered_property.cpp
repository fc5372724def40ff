/*
 * Reads the rule that registers a custom property and computes values by the syntax it declares.
 * parse_property_rule collects the descriptors, has parse_syntax turn the syntax string into a
 * list of alternative components, and runs the initial value through RegisteredProperty::compute
 * before it accepts the rule. compute tries the alternatives in order and gives the computed value
 * as text. An empty list of components stands for "*", which takes any value.
 */
#include "css/cascade/registered_property.h"

#include <utility>

#include "base/ascii.h"
#include "base/number.h"
#include "css/cascade/variables.h"
#include "css/syntax/rules.h"
#include "css/syntax/serialize.h"
#include "css/syntax/tokenizer.h"
#include "css/values/numeric.h"

namespace vesk::css {
namespace {

using Component = RegisteredProperty::Component;

// In the order of Component::Kind.
constexpr std::string_view kTypeNames = "length number percentage length-percentage angle color custom-ident";

// Reads one alternative, such as "<length>+" or the bare word "auto", with at most one multiplier.
// A second one is left in the stream and makes parse_syntax fail.
std::optional<Component> parse_component(TokenStream& stream) {
  Component component;
  if (stream.take_delim('<')) {
    const auto type = stream.take_keyword(kTypeNames);
    if (!type || !stream.take_delim('>')) return std::nullopt;
    // The position in kTypeNames is the enumerator's value: "angle" is at 4. A type added to one
    // has to be added at the same place in the other.
    component.kind = static_cast<Component::Kind>(*type);
  } else if (is_custom_identifier(stream.peek())) {
    component.keyword = stream.next().value;
  } else {
    return std::nullopt;
  }
  if (stream.take_delim('+')) {
    component.multiplier = Component::Multiplier::SpaceSeparated;
  } else if (stream.take_delim('#')) {
    component.multiplier = Component::Multiplier::CommaSeparated;
  }
  return component;
}

// No result means an invalid descriptor, while an empty list means "*"; callers have to keep the
// two apart.
std::optional<std::vector<Component>> parse_syntax(TokenStream descriptor) {
  const Token* text = descriptor.take(TokenType::String);
  if (!text || !descriptor.at_end()) return std::nullopt;
  std::vector<Component> syntax;
  if (trim_ascii_whitespace(text->value) == "*") return syntax;

  // The syntax is itself CSS text inside a string token, so it is tokenized again: "<length> |
  // auto" gives two components.
  const TokenList tokens(text->value);
  TokenStream stream(tokens.tokens());
  do {
    std::optional<Component> component = parse_component(stream);
    if (!component) return std::nullopt;
    syntax.push_back(std::move(*component));
  } while (stream.take_delim('|'));
  if (!stream.at_end()) return std::nullopt;
  return syntax;
}

std::optional<std::string> with_unit(std::optional<float> number, std::string_view unit) {
  return number ? std::optional(shortest_decimal(*number).append(unit)) : std::nullopt;
}

// Computes a single item and moves the parser past it. Lengths, numbers and angles are rewritten
// in one unit, while percentages and colors keep their source text.
std::optional<std::string> compute_item(const Component& component, ValueParser& parser) {
  const Token& token = parser.peek();
  const auto as_written_if = [&](bool fits) { return fits ? std::optional(std::string(token.source)) : std::nullopt; };
  switch (component.kind) {
    case Component::Kind::Length: return with_unit(parse_length(parser), "px");
    case Component::Kind::Number: return with_unit(parse_number(parser), "");
    case Component::Kind::Angle: return with_unit(parse_angle(parser), "deg");
    case Component::Kind::Percentage: return as_written_if(parse_percentage(parser).has_value());
    case Component::Kind::LengthPercentage:
      // A plain length is tried first, so "1in" becomes "96px" while "50%" stays as written. The
      // second attempt relies on a failed parse_length having consumed nothing.
      if (const std::optional<float> px = parse_length(parser)) return with_unit(px, "px");
      return as_written_if(parse_length_percentage(parser).has_value());
    case Component::Kind::Color: return as_written_if(parse_color(parser).has_value());
    case Component::Kind::CustomIdent: return as_written_if(is_custom_identifier(parser.next()));
    // In any case, like the keywords of the standard properties that a registered one may stand in for.
    case Component::Kind::Keyword:
      if (!parser.take(TokenType::Ident) || !equals_ignoring_ascii_case(token.value, component.keyword)) break;
      // Gives the registered spelling, so "AUTO" computes to "auto".
      return serialize_identifier(component.keyword);
  }
  return std::nullopt;
}

// The parser is a copy, so each alternative starts from the beginning of the value. With
// "<length>+", "1px 2in" becomes "1px 192px". A second item without a multiplier fails, as does a
// trailing comma, because another item has to follow it.
std::optional<std::string> compute_component(const Component& component, ValueParser parser) {
  std::string computed;
  while (const std::optional<std::string> item = compute_item(component, parser)) {
    computed += *item;
    if (parser.at_end()) return computed;
    if (component.multiplier == Component::Multiplier::SpaceSeparated) {
      computed += ' ';
    } else if (component.multiplier == Component::Multiplier::CommaSeparated && parser.take(TokenType::Comma)) {
      computed += ", ";
    } else {
      break;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> RegisteredProperty::compute(std::string_view value, ValueContext& context) const {
  if (syntax.empty()) return std::string(value);
  const TokenList tokens(value);
  // The first alternative that fits the whole value wins: for "AUTO", "auto | <custom-ident>"
  // gives "auto", but the reverse order gives "AUTO".
  for (const Component& component : syntax) {
    if (auto computed = compute_component(component, {TokenStream(tokens.tokens()), context})) return computed;
  }
  return std::nullopt;
}

std::optional<RegisteredProperty> parse_property_rule(TokenStream prelude, TokenStream block) {
  const Token* name = prelude.take(TokenType::Ident);
  if (!name || !is_custom_property_name(name->value) || !prelude.at_end()) return std::nullopt;

  std::optional<std::vector<Component>> syntax;
  std::optional<bool> inherits;
  std::optional<TokenStream> initial_value;
  while (std::optional<RawDeclaration> descriptor = next_declaration(block)) {
    if (descriptor->is_important) continue;
    if (find_keyword("syntax", descriptor->name)) {
      // An invalid descriptor is skipped and does not displace a valid one before it.
      if (auto parsed = parse_syntax(descriptor->value)) syntax = std::move(parsed);
    } else if (find_keyword("inherits", descriptor->name)) {
      // "true" is at position 1. Any other text leaves `inherits` as it was.
      if (const auto truth = find_keyword("false true", descriptor->value.text())) inherits = *truth == 1;
    } else if (find_keyword("initial-value", descriptor->name) && is_valid_until_substituted(descriptor->value)) {
      initial_value = descriptor->value;
    }
  }
  if (!syntax || !inherits) return std::nullopt;

  RegisteredProperty property{std::string(name->value), std::move(*syntax), *inherits};
  // Only the "*" syntax can do without an initial value.
  if (!initial_value) return property.syntax.empty() ? std::optional(property) : std::nullopt;
  // The initial value has to be the same for every element.
  ValueContext context;
  property.initial_value = property.compute(initial_value->text(), context);
  // used_environment is read after compute(), which gets the context to fill in. Variables need a
  // test of their own, since for "*" compute() returns the text without parsing it.
  if (!property.initial_value || context.used_environment || mentions_variables(*initial_value)) return std::nullopt;
  return property;
}

}  // namespace vesk::css
