// Turns CSS text into tokens (CSS Syntax Level 3 §4). Any text has a token list: errors become tokens too.
#pragma once

#include <forward_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "css/syntax/token.h"

namespace vesk::css {

// The tokens of a UTF-8 text, comments left out. They point into that text, which must outlive the list.
class TokenList {
 public:
  explicit TokenList(std::string_view text);
  TokenList(const TokenList&) = delete;
  TokenList& operator=(const TokenList&) = delete;

  std::span<const Token> tokens() const { return tokens_; }

 private:
  std::vector<Token> tokens_;
  std::forward_list<std::string> unescaped_;
};

}  // namespace vesk::css
