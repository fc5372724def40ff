/*
 * Checks var() references and replaces them by text. substitute_variables() tokenizes the value,
 * and Substitution walks the flat token list, copying the source between references unchanged. A
 * fallback goes through append_value() again, one level deeper, but a value from the lookup is
 * appended as it is, so the lookup must return text that is already free of references.
 */
#include "css/cascade/variables.h"

#include <algorithm>

#include "base/ascii.h"
#include "css/syntax/rules.h"
#include "css/syntax/tokenizer.h"

namespace vesk::css {
namespace {

bool is_var(const Token& token) {
  return token.type == TokenType::Function && equals_ignoring_ascii_case(token.value, "var");
}

struct Reference {
  std::string_view name;
  std::optional<TokenStream> fallback;
};

std::optional<Reference> parse_reference(const Token& function) {
  TokenStream arguments = TokenStream::inside(function);
  const Token* name = arguments.take(TokenType::Ident);
  if (!name || !is_custom_property_name(name->value)) return std::nullopt;
  // The fallback is all that follows the first comma: "var(--a, b, c)" falls back to "b, c". An
  // empty one, as in "var(--a,)", still counts as a fallback.
  if (arguments.take(TokenType::Comma)) return Reference{name->value, arguments};
  return arguments.at_end() ? std::optional(Reference{name->value}) : std::nullopt;
}

class Substitution {
 public:
  explicit Substitution(VariableLookup lookup) : lookup_(lookup) {}

  bool append_value(TokenStream value, std::size_t depth) {
    if (depth > kMaxNesting) return false;
    std::string_view rest = value.text();
    const std::span<const Token> tokens = value.tokens();
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      if (!is_var(tokens[i])) continue;
      const std::string_view source = tokens[i].source;
      // Both views must point into the same text for this difference to be an offset.
      const auto before = static_cast<std::size_t>(source.data() - rest.data());
      if (!append(rest.substr(0, before)) || !append_reference(tokens[i], depth)) return false;
      rest.remove_prefix(before + source.size());
      // The contents of a function follow it in the list. They are skipped because
      // append_reference() has dealt with them.
      i += tokens[i].nested;
    }
    return append(rest);
  }

  std::string take() { return std::move(text_); }

 private:
  bool append_reference(const Token& function, std::size_t depth) {
    const std::optional<Reference> reference = parse_reference(function);
    if (!reference) return false;
    if (const std::optional<std::string_view> value = lookup_(reference->name, depth + 1)) return append(*value);
    return reference->fallback && append_value(*reference->fallback, depth + 1);
  }

  // Pieces are joined as tokens, not as text: an empty comment keeps "1" and "px" from becoming "1px".
  bool append(std::string_view piece) {
    if (piece.empty()) return true;
    const auto separates = [](char c) { return is_ascii_whitespace(c) || c == ',' || c == ')'; };
    if (!text_.empty() && !separates(text_.back()) && text_.back() != '(' && !separates(piece.front())) text_ += "/**/";
    if (text_.size() + piece.size() > kMaxExpansion) return false;
    text_ += piece;
    return true;
  }

  VariableLookup lookup_;
  std::string text_;
};

}  // namespace

bool mentions_variables(TokenStream value) { return std::ranges::any_of(value.tokens(), is_var); }

bool is_valid_until_substituted(TokenStream value) {
  for (TokenStream rest = value; !rest.at_end(); rest.next()) {
    if (rest.take_delim('!')) return false;
  }
  // The list includes nested tokens, so a malformed var() inside a fallback spoils the value even
  // if that fallback would go unused.
  return std::ranges::none_of(value.tokens(), [](const Token& token) {
    return token.type == TokenType::Bad || (is_var(token) && !parse_reference(token));
  });
}

std::optional<std::string> substitute_variables(std::string_view value, std::size_t depth, VariableLookup lookup) {
  const TokenList tokens(value);
  Substitution substitution(lookup);
  if (!substitution.append_value(TokenStream(tokens.tokens()), depth)) return std::nullopt;
  return substitution.take();
}

}  // namespace vesk::css
