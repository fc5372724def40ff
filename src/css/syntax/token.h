// The tokens of CSS Syntax Level 3, laid out so that a list of them is also a tree of component values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vesk::css {

// Blocks and functions nest no deeper than this, which bounds every parser that recurses into them.
inline constexpr std::size_t kMaxNesting = 64;

enum class TokenType : std::uint8_t {
  Ident,
  AtKeyword,
  Hash,
  String,
  Url,
  Delim,
  Number,
  Percentage,
  Dimension,
  Whitespace,
  Cdo,
  Cdc,
  Colon,
  Semicolon,
  Comma,
  Function,
  ParenBlock,
  SquareBlock,
  CurlyBlock,
  Bad,  // a bad string or URL, a closing bracket that closes nothing, or a block that is nested too deeply
  End,  // what a stream shows once it is used up
};

// A function or block token is followed in its list by the tokens inside it; its closing bracket has no token.
struct Token {
  TokenType type = TokenType::End;
  bool is_integer = false;     // a numeric token written without fraction or exponent
  bool has_sign = false;       // a numeric token written with "+" or "-"
  bool is_identifier = false;  // a hash whose name would be a valid identifier
  std::uint32_t nested = 0;    // how many of the following tokens lie inside this one
  double number = 0;
  std::string_view value;   // the name, string, URL, unit or delimiter, with its escapes resolved
  std::string_view source;  // the token as written; for a function or block, up to its closing bracket
};

}  // namespace vesk::css
