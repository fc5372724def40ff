// var() references and their substitution (CSS Custom Properties Level 1 §3).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <absl/functional/function_ref.h>

#include "css/syntax/token_stream.h"

namespace vesk::css {

// A value that grows beyond this when its variables are substituted is invalid.
inline constexpr std::size_t kMaxExpansion = 64 * 1024;

bool mentions_variables(TokenStream value);

// Whether the value is free of stray tokens and malformed var(): all that can be said of it before substitution.
bool is_valid_until_substituted(TokenStream value);

// Gives a custom property's value. `depth` counts the references and fallbacks that lead to it.
using VariableLookup = absl::FunctionRef<std::optional<std::string_view>(std::string_view name, std::size_t depth)>;

// Replaces each var() of a valid value. Nothing if one has neither value nor fallback, or lies deeper than kMaxNesting.
std::optional<std::string> substitute_variables(std::string_view value, std::size_t depth, VariableLookup lookup);

}  // namespace vesk::css
