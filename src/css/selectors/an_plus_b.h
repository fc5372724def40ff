// The An+B notation of the :nth-*() pseudo-classes (CSS Syntax Level 3 §6).
#pragma once

#include <cstdint>
#include <optional>

#include "css/syntax/token_stream.h"

namespace vesk::css {

struct AnPlusB {
  std::int32_t step = 0;
  std::int32_t offset = 0;
};

std::optional<AnPlusB> parse_an_plus_b(TokenStream& stream);

}  // namespace vesk::css
