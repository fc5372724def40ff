// The conditions of @supports (CSS Conditional Rules Level 4).
#pragma once

#include <optional>

#include "css/selectors/selector_parser.h"
#include "css/syntax/token_stream.h"

namespace vesk::css {

// Nothing if the condition is malformed. A property that sets nothing in a computed style is judged by its name alone.
std::optional<bool> evaluate_supports(TokenStream condition, const Namespaces& namespaces);

}  // namespace vesk::css
