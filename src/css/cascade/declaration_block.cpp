/*
 * Turns CSS text into Declarations and drops those that are invalid. A value takes one of three
 * forms: a CSS-wide keyword, values parsed at once, or text put off until there is an element to
 * compute it for.
 */
#include "css/cascade/declaration_block.h"

#include <utility>

#include "css/cascade/property.h"
#include "css/cascade/variables.h"
#include "css/syntax/tokenizer.h"
#include "css/url.h"
#include "css/values/value_parser.h"

namespace vesk::css {

std::optional<WideKeyword> parse_wide_keyword(TokenStream value) {
  // The index is cast as it is, so kCssWideKeywords must keep the order of the enumerators.
  const auto index = value.take_keyword(kCssWideKeywords);
  return index && value.at_end() ? std::optional(static_cast<WideKeyword>(*index)) : std::nullopt;
}

std::optional<Declaration> parse_declaration(const RawDeclaration& raw, const std::shared_ptr<const Url>& base) {
  Declaration declaration{.is_important = raw.is_important};
  if (is_custom_property_name(raw.name)) {
    declaration.custom_name = raw.name;
  } else {
    declaration.property = find_property(raw.name);
    if (!declaration.property) return std::nullopt;
  }
  // Tested before the custom properties branch off, so `--x: inherit` is stored as a keyword and
  // not as text.
  if (const std::optional<WideKeyword> keyword = parse_wide_keyword(raw.value)) {
    declaration.value = *keyword;
    return declaration;
  }

  const bool has_variables = mentions_variables(raw.value);
  if (has_variables || !declaration.property) {
    if (!is_valid_until_substituted(raw.value)) return std::nullopt;
  } else {
    ValueContext context{.base = base.get()};
    // This also validates a value that gets deferred: if it parses but used the environment, the
    // result is dropped and the text kept.
    std::optional<std::vector<Value>> values = declaration.property->parse({raw.value, context});
    if (!values) return std::nullopt;
    if (!context.used_environment) {
      declaration.value = std::move(*values);
      return declaration;
    }
  }
  // The text is copied because the token list can be gone once parsing ends, as in parse() from a
  // string.
  declaration.value = DeferredValue{std::string(raw.value.text()), has_variables};
  declaration.base = base;
  return declaration;
}

DeclarationBlock DeclarationBlock::parse(std::string_view text, const Url& base) {
  const TokenList tokens(text);
  return parse(TokenStream(tokens.tokens()), std::make_shared<const Url>(base));
}

DeclarationBlock DeclarationBlock::parse(TokenStream block, const std::shared_ptr<const Url>& base) {
  DeclarationBlock parsed;
  while (const std::optional<RawDeclaration> raw = next_declaration(block)) {
    if (auto declaration = parse_declaration(*raw, base)) parsed.declarations_.push_back(std::move(*declaration));
  }
  return parsed;
}

void DeclarationBlock::append(const DeclarationBlock& later) {
  declarations_.insert(declarations_.end(), later.declarations_.begin(), later.declarations_.end());
}

}  // namespace vesk::css
