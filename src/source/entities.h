// The named character references that chapters may use without declaring them: HTML's, all of them.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vesk::source {

inline constexpr std::size_t kLongestNameWithoutSemicolon = 6;

// The characters that `&name;` stands for, one or two. The five that XML defines are among them.
[[nodiscard]] std::optional<std::string_view> named_characters(std::string_view name);

struct NamePrefix {
  std::string_view name;
  std::string_view characters;
};

// The longest name at the start of `text` that HTML reads without its ";", as in "&copy 2020".
[[nodiscard]] std::optional<NamePrefix> name_without_semicolon(std::string_view text);

}  // namespace vesk::source
