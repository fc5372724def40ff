// Steps that the scanners of markup and of style sheets share.
#pragma once

#include <concepts>
#include <cstddef>
#include <string_view>

namespace vesk {

constexpr bool is_quote(std::integral auto c) { return c == '"' || c == '\''; }

// The offset just past the first `terminator` at or after `from`; the end of the text when there is none.
constexpr std::size_t end_after(std::string_view text, std::size_t from, std::string_view terminator) {
  const std::size_t found = text.find(terminator, from);
  return found == std::string_view::npos ? text.size() : found + terminator.size();
}

}  // namespace vesk
