#include "css/syntax/token_stream.h"

#include <algorithm>

#include "base/ascii.h"

namespace vesk::css {
namespace {

constexpr Token kEnd;

}  // namespace

std::optional<std::size_t> find_keyword(std::string_view keywords, std::string_view word) {
  for (std::size_t start = 0, index = 0; start < keywords.size(); ++index) {
    const std::size_t end = std::min(keywords.find(' ', start), keywords.size());
    if (end - start == word.size() && equals_ignoring_ascii_case(keywords.substr(start, end - start), word)) {
      return index;
    }
    start = end + 1;
  }
  return std::nullopt;
}

const Token& TokenStream::peek_raw() const { return tokens_.empty() ? kEnd : tokens_.front(); }

const Token& TokenStream::next_raw() {
  const Token& token = peek_raw();
  if (!tokens_.empty()) tokens_ = tokens_.subspan(std::size_t{1} + token.nested);
  return token;
}

bool TokenStream::skip_whitespace() {
  const std::size_t before = tokens_.size();
  while (peek_raw().type == TokenType::Whitespace) next_raw();
  return tokens_.size() != before;
}

const Token& TokenStream::peek() const { return TokenStream(*this).next(); }

const Token& TokenStream::next() {
  skip_whitespace();
  return next_raw();
}

const Token* TokenStream::take(TokenType type) { return peek().type == type ? &next() : nullptr; }

bool TokenStream::take_delim(char delimiter) {
  return peek().value == std::string_view(&delimiter, 1) && take(TokenType::Delim);
}

std::optional<std::size_t> TokenStream::take_keyword(std::string_view keywords) {
  if (peek().type != TokenType::Ident) return std::nullopt;
  const std::optional<std::size_t> index = find_keyword(keywords, peek().value);
  if (index) next();
  return index;
}

const Token* TokenStream::take_function(std::string_view names) {
  return peek().type == TokenType::Function && find_keyword(names, peek().value) ? &next() : nullptr;
}

std::optional<std::string_view> TokenStream::take_url() {
  if (const Token* url = take(TokenType::Url)) return url->value;
  const Token* function = TokenStream(*this).take_function("url");
  if (!function) return std::nullopt;
  TokenStream arguments = inside(*function);
  const Token* url = arguments.take(TokenType::String);
  if (!url || !arguments.at_end()) return std::nullopt;
  next();
  return url->value;
}

TokenStream TokenStream::take_until(TokenType type, TokenType other_type) {
  const std::span<const Token> start = tokens_;
  while (!tokens_.empty() && peek_raw().type != type && peek_raw().type != other_type) next_raw();
  return TokenStream(start.first(start.size() - tokens_.size()));
}

std::string_view TokenStream::text() const {
  if (at_end()) return {};
  const char* end = nullptr;
  for (TokenStream rest = *this; !rest.at_end();) {
    const std::string_view source = rest.next().source;
    end = source.data() + source.size();
  }
  return {peek().source.data(), end};
}

}  // namespace vesk::css
