// How a character stands in a vertical line. The host draws horizontal glyphs only, so the vertical forms of
// punctuation are made by turning or moving them, and what is not turned stands upright in a cell of its own.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/unicode.h"

namespace vesk::layout {

enum class ColumnPosture : std::uint8_t { Upright, Cornered, Turned };

inline ColumnPosture column_posture(char32_t c) {
  constexpr std::u32string_view kTurned = U"「」『』()（）〔〕［］[]{}｛｝〈〉《》【】〖〗…‥ー―—–~〜～＝=";
  constexpr std::u32string_view kCornered = U"、。，．";
  if (kTurned.contains(c) || text::vertical_orientation(c) == text::VerticalOrientation::Rotated) {
    return ColumnPosture::Turned;
  }
  return kCornered.contains(c) ? ColumnPosture::Cornered : ColumnPosture::Upright;
}

}  // namespace vesk::layout
