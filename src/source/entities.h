// The named character references that chapters may use without declaring them.
#pragma once

#include <optional>
#include <string_view>

namespace vesk::source {

// XHTML 1.1's names and HTML's `star`, but not the five that XML itself defines.
[[nodiscard]] std::optional<char32_t> named_character(std::string_view name);

}  // namespace vesk::source
