// Which way a text reads by its first letter that has a direction of its own (UAX #9 rules P2 and P3).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vesk {

enum class StrongDirection : std::uint8_t { LeftToRight, RightToLeft };

// Nothing when the text has only digits, punctuation, spaces and the like.
std::optional<StrongDirection> first_strong_direction(std::string_view utf8);

}  // namespace vesk
