// A cursor over component values: it steps over a function or block as a whole. Copy it to look ahead or to go back.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "css/syntax/token.h"

namespace vesk::css {

// The position of `word` among the space-separated `keywords`, ignoring ASCII case.
std::optional<std::size_t> find_keyword(std::string_view keywords, std::string_view word);

// White space is passed over, except by the `raw` members. A `take` that fails consumes nothing.
class TokenStream {
 public:
  TokenStream() = default;
  explicit TokenStream(std::span<const Token> tokens) : tokens_(tokens) {}

  // The contents of a function or block.
  static TokenStream inside(const Token& block) { return TokenStream({&block + 1, block.nested}); }

  const Token& peek() const;
  const Token& next();
  const Token& peek_raw() const;
  const Token& next_raw();
  bool at_end() const { return peek().type == TokenType::End; }
  // Whether there was any.
  bool skip_whitespace();

  const Token* take(TokenType type);
  bool take_delim(char delimiter);
  // An identifier that is one of the space-separated `keywords`, as its position among them.
  std::optional<std::size_t> take_keyword(std::string_view keywords);
  // A function whose name is one of the space-separated `names`.
  const Token* take_function(std::string_view names);
  // The argument of url(), quoted or not.
  std::optional<std::string_view> take_url();
  // Everything before the next token of one of the types, or before the end.
  TokenStream take_until(TokenType type, TokenType other_type = TokenType::End);

  // The tokens that are left, nested ones included.
  std::span<const Token> tokens() const { return tokens_; }
  // The source of what is left, without the white space around it.
  std::string_view text() const;

 private:
  std::span<const Token> tokens_;
};

}  // namespace vesk::css
