/*
 * Judges an @supports condition by trying its contents on the parsers themselves. The callback
 * given to evaluate_condition() reads a parenthesis as a declaration and selector() as a selector;
 * another function counts as unsupported.
 */
#include "css/cascade/supports.h"

#include "css/cascade/condition.h"
#include "css/cascade/declaration_block.h"
#include "css/cascade/property.h"
#include "css/cascade/property_names.h"

namespace vesk::css {
namespace {

bool supports_declaration(TokenStream stream) {
  TokenStream text = stream.take_until(TokenType::Semicolon);
  const std::optional<RawDeclaration> raw = next_declaration(text);
  // A second declaration in the parentheses leaves the stream short of its end and fails the test.
  if (!raw || !stream.at_end()) return false;
  if (is_custom_property_name(raw->name) || find_property(raw->name)) {
    return parse_declaration(*raw, nullptr).has_value();
  }
  return is_property_name(raw->name) && !raw->value.at_end();
}

bool supports_selector(TokenStream stream, const Namespaces& namespaces) {
  const std::optional<SelectorList> list = parse_selector_list(stream, namespaces);
  // One selector is wanted, not a list: "a" passes, "a, b" does not.
  return list && list->size() == 1;
}

}  // namespace

std::optional<bool> evaluate_supports(TokenStream condition, const Namespaces& namespaces) {
  const std::optional<Truth> truth = evaluate_condition(condition, [&](const Token& token) {
    const TokenStream contents = TokenStream::inside(token);
    if (token.type == TokenType::ParenBlock) return to_truth(supports_declaration(contents));
    return to_truth(find_keyword("selector", token.value) && supports_selector(contents, namespaces));
  });
  // Any truth value but True comes out as false.
  return truth ? std::optional(*truth == Truth::True) : std::nullopt;
}

}  // namespace vesk::css
