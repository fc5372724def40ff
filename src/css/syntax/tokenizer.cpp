#include "css/syntax/tokenizer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "base/arithmetic.h"
#include "base/ascii.h"
#include "base/number.h"
#include "base/scanning.h"
#include "base/utf8.h"
#include "css/syntax/trivia.h"

namespace vesk::css {
namespace {

constexpr int kEndOfText = -1;

constexpr bool is_newline(int c) { return c == '\n' || c == '\r' || c == '\f'; }
constexpr bool is_sign(int c) { return c == '+' || c == '-'; }
// U+0000 stands for U+FFFD, and every character beyond ASCII may be part of a name.
constexpr bool is_name_start(int c) { return is_ascii_alpha(c) || c == '_' || c >= 0x80 || c == 0; }
constexpr bool is_name_char(int c) { return is_name_start(c) || is_ascii_digit(c) || c == '-'; }
constexpr bool is_non_printable(int c) { return (c > 0 && c < 0x20 && !is_ascii_whitespace(c)) || c == 0x7F; }

// Reads one token after another, without regard to how they nest. A closing bracket is a `Bad` token to it.
class Scanner {
 public:
  Scanner(std::string_view text, std::forward_list<std::string>& unescaped) : text_(text), unescaped_(unescaped) {}

  Token next() {
    skip_comments();
    const std::size_t start = position_;
    Token token = scan();
    token.source = since(start);
    return token;
  }

 private:
  int peek(std::size_t ahead = 0) const {
    return position_ + ahead < text_.size() ? static_cast<unsigned char>(text_[position_ + ahead]) : kEndOfText;
  }
  std::string_view since(std::size_t start) const { return text_.substr(start, position_ - start); }

  bool skip(std::string_view expected) {
    if (!text_.substr(position_).starts_with(expected)) return false;
    position_ += expected.size();
    return true;
  }
  void skip_whitespace() {
    while (is_ascii_whitespace(peek())) ++position_;
  }
  void skip_digits() {
    while (is_ascii_digit(peek())) ++position_;
  }
  void skip_one_whitespace() {
    if (!skip("\r\n") && is_ascii_whitespace(peek())) ++position_;
  }
  void skip_comments() {
    while (peek() == '/' && peek(1) == '*') position_ = after_comment(text_, position_);
  }

  bool at_escape(std::size_t ahead = 0) const { return peek(ahead) == '\\' && !is_newline(peek(ahead + 1)); }
  bool at_identifier(std::size_t ahead = 0) const {
    if (peek(ahead) == '-' && peek(++ahead) == '-') return true;
    return is_name_start(peek(ahead)) || at_escape(ahead);
  }
  bool at_number() const {
    std::size_t ahead = is_sign(peek()) ? 1 : 0;
    if (peek(ahead) == '.') ++ahead;
    return is_ascii_digit(peek(ahead));
  }

  Token single(TokenType type) {
    ++position_;
    return {.type = type, .value = since(position_ - 1)};
  }

  Token scan() {
    const int c = peek();
    switch (c) {
      case kEndOfText: return {};
      case ':': return single(TokenType::Colon);
      case ';': return single(TokenType::Semicolon);
      case ',': return single(TokenType::Comma);
      case '(': return single(TokenType::ParenBlock);
      case '[': return single(TokenType::SquareBlock);
      case '{': return single(TokenType::CurlyBlock);
      case ')':
      case ']':
      case '}': return single(TokenType::Bad);
      default: break;
    }
    if (is_ascii_whitespace(c)) {
      skip_whitespace();
      return {.type = TokenType::Whitespace};
    }
    if (is_quote(c)) return scan_string();
    if (at_number()) return scan_numeric();
    if (c == '-' && skip("-->")) return {.type = TokenType::Cdc};
    if (at_identifier()) return scan_identifier_like();
    if (c == '#' && (is_name_char(peek(1)) || at_escape(1))) {
      ++position_;
      return {.type = TokenType::Hash, .is_identifier = at_identifier(), .value = scan_name()};
    }
    if (c == '@' && at_identifier(1)) {
      ++position_;
      return {.type = TokenType::AtKeyword, .value = scan_name()};
    }
    if (skip("<!--")) return {.type = TokenType::Cdo};
    return single(TokenType::Delim);
  }

  // What follows a backslash.
  void append_escape(std::string& value) {
    if (!is_ascii_hex_digit(peek())) return append_character(value);
    char32_t code = 0;
    for (int count = 0; count < 6 && is_ascii_hex_digit(peek()); ++count) {
      code = code * 16 + *hex_digit_value(text_[position_++]);
    }
    skip_one_whitespace();
    append_utf8(value, code == 0 ? kReplacementCharacter : code);
  }

  void append_character(std::string& value) {
    const int c = peek();
    if (c != kEndOfText) ++position_;
    if (c > 0) {
      value += static_cast<char>(c);
    } else {
      append_utf8(value, kReplacementCharacter);
    }
  }

  // The longest run of escapes and of characters that `belongs` accepts. Only a run with escapes is copied.
  template <typename Predicate>
  std::string_view scan_run(Predicate belongs, bool in_string = false) {
    const std::size_t start = position_;
    while (peek() > 0 && peek() != '\\' && belongs(peek())) ++position_;
    if (peek() != 0 && peek() != '\\') return since(start);

    std::string& value = unescaped_.emplace_front(since(start));
    while (peek() != kEndOfText) {
      if (in_string && peek() == '\\' && (is_newline(peek(1)) || peek(1) == kEndOfText)) {
        ++position_;
        skip_one_whitespace();
      } else if (at_escape()) {
        ++position_;
        append_escape(value);
      } else if (peek() != '\\' && belongs(peek())) {
        append_character(value);
      } else {
        break;
      }
    }
    return value;
  }

  std::string_view scan_name() { return scan_run(is_name_char); }

  Token scan_string() {
    const int quote = peek();
    ++position_;
    const std::string_view value = scan_run([quote](int c) { return c != quote && !is_newline(c); }, true);
    if (is_newline(peek())) return {.type = TokenType::Bad};
    if (peek() == quote) ++position_;
    return {.type = TokenType::String, .value = value};
  }

  Token scan_numeric() {
    const std::size_t start = position_;
    Token token{.type = TokenType::Number, .has_sign = is_sign(peek())};
    if (token.has_sign) ++position_;
    skip_digits();
    const std::size_t integer_end = position_;
    if (peek() == '.' && is_ascii_digit(peek(1))) {
      ++position_;
      skip_digits();
    }
    if (const std::size_t digit = is_sign(peek(1)) ? 2 : 1;
        (peek() == 'e' || peek() == 'E') && is_ascii_digit(peek(digit))) {
      position_ += digit;
      skip_digits();
    }
    token.is_integer = position_ == integer_end;
    constexpr double kLargest = std::numeric_limits<float>::max();
    token.number = std::clamp(parse_double(since(start)).value_or(0), -kLargest, kLargest);

    if (at_identifier()) {
      token.type = TokenType::Dimension;
      token.value = scan_name();
    } else if (skip("%")) {
      token.type = TokenType::Percentage;
    }
    return token;
  }

  Token scan_identifier_like() {
    const std::string_view name = scan_name();
    if (!skip("(")) return {.type = TokenType::Ident, .value = name};
    if (equals_ignoring_ascii_case(name, "url")) {
      skip_whitespace();
      if (!is_quote(peek())) return scan_url();
    }
    return {.type = TokenType::Function, .value = name};
  }

  Token scan_url() {
    const std::string_view value = scan_run(
        [](int c) { return c != '(' && c != ')' && !is_quote(c) && !is_ascii_whitespace(c) && !is_non_printable(c); });
    skip_whitespace();
    if (skip(")") || peek() == kEndOfText) return {.type = TokenType::Url, .value = value};
    while (peek() != kEndOfText && !skip(")")) position_ += at_escape() && peek(1) != kEndOfText ? 2 : 1;
    return {.type = TokenType::Bad};
  }

  std::string_view text_;
  std::forward_list<std::string>& unescaped_;
  std::size_t position_ = 0;
};

// The bracket that closes a token of this type, or 0.
constexpr char closer_of(TokenType type) {
  switch (type) {
    case TokenType::Function:
    case TokenType::ParenBlock: return ')';
    case TokenType::SquareBlock: return ']';
    case TokenType::CurlyBlock: return '}';
    default: return 0;
  }
}

// Pairs brackets as the tokens arrive. A block that opens too deep is kept as one `Bad` token, without its contents.
class TreeBuilder {
 public:
  explicit TreeBuilder(std::vector<Token>& tokens) : tokens_(tokens) {}

  void add(const Token& token) {
    if (token.type == TokenType::Bad && !closers_.empty() && token.value == std::string_view(&closers_.back(), 1)) {
      return close(token.source.data() + 1);
    }
    const bool is_kept = closers_.size() <= kMaxNesting;
    if (is_kept) tokens_.push_back(token);
    if (const char closer = closer_of(token.type)) {
      if (closers_.size() == kMaxNesting) tokens_.back().type = TokenType::Bad;
      if (is_kept) open_.push_back(tokens_.size() - 1);
      closers_.push_back(closer);
    }
  }

  void close_all(const char* end) {
    while (!closers_.empty()) close(end);
  }

 private:
  void close(const char* end) {
    closers_.pop_back();
    if (closers_.size() >= open_.size()) return;
    Token& block = tokens_[open_.back()];
    block.nested = saturating_cast<std::uint32_t>(tokens_.size() - open_.back() - 1);
    block.source = std::string_view(block.source.data(), end);
    open_.pop_back();
  }

  std::vector<Token>& tokens_;
  std::string closers_;            // one for each open block
  std::vector<std::size_t> open_;  // the open blocks that have a token
};

}  // namespace

TokenList::TokenList(std::string_view text) {
  Scanner scanner(text, unescaped_);
  TreeBuilder builder(tokens_);
  for (Token token = scanner.next(); token.type != TokenType::End; token = scanner.next()) builder.add(token);
  builder.close_all(text.data() + text.size());
}

}  // namespace vesk::css
