/*
 * Cuts a token stream into rules and declarations without looking at what they mean. Both
 * functions advance the caller's stream, so they can be called in a loop until they return
 * nothing. The results refer to the tokens of that stream and hold no copies.
 */
#include "css/syntax/rules.h"

namespace vesk::css {
namespace {

bool is_importance_mark(TokenStream rest) {
  return rest.take_delim('!') && rest.take_keyword("important") && rest.at_end();
}

void split_off_importance(RawDeclaration& declaration) {
  const std::span<const Token> tokens = declaration.value.tokens();
  for (TokenStream rest = declaration.value; !rest.at_end(); rest.next()) {
    if (!is_importance_mark(rest)) continue;
    // With 5 tokens in all and 3 left from the mark on, the first 2 are kept.
    declaration.value = TokenStream(tokens.first(tokens.size() - rest.tokens().size()));
    declaration.is_important = true;
    return;
  }
}

}  // namespace

std::optional<RawRule> next_rule(TokenStream& rules, RuleLevel level) {
  while (level == RuleLevel::Sheet && (rules.take(TokenType::Cdo) || rules.take(TokenType::Cdc))) {
  }
  if (rules.at_end()) return std::nullopt;

  RawRule rule;
  if (const Token* keyword = rules.take(TokenType::AtKeyword)) {
    rule.at_name = keyword->value;
    rule.prelude = rules.take_until(TokenType::CurlyBlock, TokenType::Semicolon);
  } else {
    // A style rule ends only at its block, so a stray semicolon becomes part of the prelude.
    rule.prelude = rules.take_until(TokenType::CurlyBlock);
  }
  if (const Token& end = rules.next(); end.type == TokenType::CurlyBlock) rule.block = TokenStream::inside(end);
  return rule;
}

std::optional<RawDeclaration> next_declaration(TokenStream& block) {
  while (!block.at_end()) {
    const Token* name = block.take(TokenType::Ident);
    const bool is_declaration = name && block.take(TokenType::Colon);
    // Only a custom property can hold a {} block. Anywhere else, one is the end of a nested rule.
    const bool may_hold_block = is_declaration && is_custom_property_name(name->value);
    const TokenStream value =
        block.take_until(TokenType::Semicolon, may_hold_block ? TokenType::End : TokenType::CurlyBlock);
    // In a:hover {} the name and colon look like a declaration; the block that ends it shows that
    // it was a nested rule.
    if (block.next().type == TokenType::CurlyBlock || !is_declaration) continue;

    RawDeclaration declaration{name->value, value};
    split_off_importance(declaration);
    return declaration;
  }
  return std::nullopt;
}

}  // namespace vesk::css
