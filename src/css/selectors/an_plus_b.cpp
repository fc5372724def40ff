/*
 * Reads An+B from tokens that may split it in different places: "2n-3" is a single dimension, "2n
 * - 3" a dimension, a delimiter and a number. parse_an_plus_b() finds the step, parse_offset()
 * gathers the offset from the rest of the name or the tokens after it, and combine() narrows both
 * to 32 bits.
 */
#include "css/selectors/an_plus_b.h"

#include <algorithm>
#include <string_view>

#include "base/arithmetic.h"
#include "base/ascii.h"
#include "base/number.h"

namespace vesk::css {
namespace {

bool is_integer(const Token& token) { return token.type == TokenType::Number && token.is_integer; }

// The sign has been read already, so a second one, as in "n - +3", is refused.
std::optional<double> take_unsigned_integer(TokenStream& stream, double sign) {
  const Token& token = stream.next();
  return is_integer(token) && !token.has_sign ? std::optional(sign * token.number) : std::nullopt;
}

// The "n" and whatever the tokenizer took for the rest of its name are in `name`: "n", "n-" or "n-3".
std::optional<double> parse_offset(std::string_view name, TokenStream& stream) {
  if (!starts_with_ignoring_ascii_case(name, "n")) return std::nullopt;
  const std::string_view rest = name.substr(1);
  if (rest == "-") return take_unsigned_integer(stream, -1);
  if (!rest.empty()) {
    // "n-3" leaves "-3" here and gives -3, while "n-3x" is refused. A lone "-" was handled above,
    // so a digit must follow.
    const bool is_negative_integer = rest.front() == '-' && std::ranges::all_of(rest.substr(1), is_ascii_digit<char>);
    return is_negative_integer ? parse_double(rest) : std::nullopt;
  }
  if (stream.take_delim('+')) return take_unsigned_integer(stream, 1);
  if (stream.take_delim('-')) return take_unsigned_integer(stream, -1);
  // An unsigned number does not belong to the notation: "2n 3" gives offset 0 and leaves the 3 in
  // the stream.
  return is_integer(stream.peek()) && stream.peek().has_sign ? stream.next().number : 0;
}

std::optional<AnPlusB> combine(double step, std::optional<double> offset) {
  if (!offset) return std::nullopt;
  return AnPlusB{saturating_cast<std::int32_t>(step), saturating_cast<std::int32_t>(*offset)};
}

}  // namespace

std::optional<AnPlusB> parse_an_plus_b(TokenStream& stream) {
  if (stream.take_keyword("odd")) return AnPlusB{2, 1};
  if (stream.take_keyword("even")) return AnPlusB{2, 0};
  if (stream.take_delim('+')) {
    // Read raw so that the space in "+ n" is seen and refused.
    const Token& name = stream.next_raw();
    return name.type == TokenType::Ident ? combine(1, parse_offset(name.value, stream)) : std::nullopt;
  }
  const Token& token = stream.next();
  if (is_integer(token)) return combine(0, token.number);
  if (token.type == TokenType::Dimension && token.is_integer) {
    return combine(token.number, parse_offset(token.value, stream));
  }
  if (token.type != TokenType::Ident) return std::nullopt;
  // "-n+3" arrives as the name "-n", which gives step -1, and the number +3.
  const bool is_negative = token.value.starts_with('-');
  return combine(is_negative ? -1 : 1, parse_offset(token.value.substr(is_negative ? 1 : 0), stream));
}

}  // namespace vesk::css
