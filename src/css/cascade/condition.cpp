/*
 * Evaluates a condition in three-valued logic by recursive descent: evaluate_condition joins
 * operands from its own copy of the stream, and evaluate_operand calls back into it for
 * parentheses.
 */
#include "css/cascade/condition.h"

#include <algorithm>

namespace vesk::css {
namespace {

std::optional<Truth> evaluate_operand(const Token& token, ConditionTest test) {
  if (token.type == TokenType::Function) return test(token);
  if (token.type != TokenType::ParenBlock) return std::nullopt;
  const std::optional<Truth> nested = evaluate_condition(TokenStream::inside(token), test);
  // What is in parentheses but no condition, such as (width: 1px), goes to the test whole.
  return nested ? *nested : test(token);
}

}  // namespace

std::optional<Truth> evaluate_condition(TokenStream stream, ConditionTest test, Disjunction disjunction) {
  const bool is_negated = stream.take_keyword("not").has_value();
  std::optional<Truth> result = evaluate_operand(stream.next(), test);
  if (!result) return std::nullopt;
  if (is_negated) return stream.at_end() ? std::optional(negate(*result)) : std::nullopt;

  // The two operators cannot be mixed without parentheses.
  const bool is_or = disjunction == Disjunction::Allowed && TokenStream(stream).take_keyword("or");
  // The lookahead ran on a copy, so the first operator is still here. In `a and b or c` the loop
  // stops at `or`, and at_end() then fails.
  while (stream.take_keyword(is_or ? "or" : "and")) {
    const std::optional<Truth> operand = evaluate_operand(stream.next(), test);
    if (!operand) return std::nullopt;
    result = is_or ? std::max(*result, *operand) : std::min(*result, *operand);
  }
  return stream.at_end() ? result : std::nullopt;
}

}  // namespace vesk::css
