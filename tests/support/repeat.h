// For building large and deeply nested inputs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vesk::testing {

// Reserving the full size first means the loop never reallocates. A count of zero gives an empty
// string.
inline std::string repeat(std::string_view piece, std::size_t count) {
  std::string text;
  text.reserve(piece.size() * count);
  for (; count > 0; --count) text += piece;
  return text;
}

// nest("(", "x", ")", 2) gives "((x))"; at depth zero only the inner text is left.
inline std::string nest(std::string_view open, std::string_view inner, std::string_view close, std::size_t depth) {
  return repeat(open, depth).append(inner).append(repeat(close, depth));
}

}  // namespace vesk::testing
