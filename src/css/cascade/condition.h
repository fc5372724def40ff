// The `not`, `and` and `or` that @media and @supports share (Media Queries Level 4 §3).
#pragma once

#include <cstdint>
#include <optional>

#include <absl/functional/function_ref.h>

#include "css/syntax/token_stream.h"

namespace vesk::css {

// In this order, `and` is the lesser of two values and `or` the greater.
enum class Truth : std::uint8_t { False, Unknown, True };

constexpr Truth to_truth(bool holds) { return holds ? Truth::True : Truth::False; }
constexpr Truth negate(Truth truth) { return truth == Truth::Unknown ? truth : to_truth(truth == Truth::False); }

enum class Disjunction : std::uint8_t { Allowed, Forbidden };

// Judges a function, or parentheses that hold no further condition.
using ConditionTest = absl::FunctionRef<Truth(const Token&)>;

// Nothing unless the whole stream is a condition.
std::optional<Truth> evaluate_condition(TokenStream stream, ConditionTest test,
                                        Disjunction disjunction = Disjunction::Allowed);

}  // namespace vesk::css
