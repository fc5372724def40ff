/*
 * Gives each numeric error its fixed text and builds font slant angles, refusing a bad one with an
 * error instead of clamping it.
 */
#include "style/contract/scalar.h"

#include <cmath>

namespace vesk::style {

std::string_view message(NumericError error) {
  switch (error) {
    case NumericError::NonFinite: return "value must be finite";
    case NumericError::Negative: return "value must be non-negative";
    case NumericError::FontWeightOutOfRange: return "font weight must be in the inclusive range 1..=1000";
    case NumericError::UnitIntervalOutOfRange: return "value must be in the inclusive range 0..=1";
    case NumericError::FontObliqueAngleOutOfRange: return "font oblique angle must be in the range -90..=90deg";
    case NumericError::ZeroFontObliqueAngle: return "zero-degree font slant must use the normal variant";
  }
  return {};
}

std::expected<FontObliqueAngle, NumericError> FontObliqueAngle::make(float degrees) {
  // This goes first because NaN fails both comparisons below and would be accepted.
  if (!std::isfinite(degrees)) return std::unexpected(NumericError::NonFinite);
  // Negative zero equals zero and is refused too. Both -90 and 90 pass the next check.
  if (degrees == 0) return std::unexpected(NumericError::ZeroFontObliqueAngle);
  if (std::fabs(degrees) > 90) return std::unexpected(NumericError::FontObliqueAngleOutOfRange);
  return FontObliqueAngle(degrees);
}

}  // namespace vesk::style
