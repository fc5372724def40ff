/*
 * Looks up ICU's direction class for each character and stops at the first strong one.
 */
#include "base/strong_direction.h"

#include <unicode/uchar.h>

#include "base/utf8.h"

namespace vesk {

std::optional<StrongDirection> first_strong_direction(std::string_view utf8) {
  for (const Utf8Char c : Chars(utf8)) {
    switch (u_charDirection(static_cast<UChar32>(c.value))) {
      case U_LEFT_TO_RIGHT: return StrongDirection::LeftToRight;
      case U_RIGHT_TO_LEFT:
      // Arabic letters have a class of their own but read the same way.
      case U_RIGHT_TO_LEFT_ARABIC: return StrongDirection::RightToLeft;
      default: break;
    }
  }
  return std::nullopt;
}

}  // namespace vesk
