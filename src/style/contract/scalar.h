// The numbers that style records are made of. Each is a float that is finite, lies in its type's range and is never
// negative zero, so values that compare equal are the same bits and equal styles intern to one id.
#pragma once

#include <cstdint>
#include <expected>
#include <limits>
#include <string_view>
#include <utility>

namespace vesk::style {

enum class NumericError : std::uint8_t {
  NonFinite,
  Negative,
  FontWeightOutOfRange,
  UnitIntervalOutOfRange,
  FontObliqueAngleOutOfRange,
  ZeroFontObliqueAngle,
};

std::string_view message(NumericError error);

// `Range` gives the inclusive bounds `kMin` and `kMax`, the `kInitial` value and the error `kOutside` the bounds.
template <class Self, class Range>
class Scalar {
 public:
  static constexpr std::expected<Self, NumericError> make(float value) {
    constexpr float kLargest = std::numeric_limits<float>::max();
    if (!(value >= -kLargest && value <= kLargest)) return std::unexpected(NumericError::NonFinite);
    if (value < Range::kMin || value > Range::kMax) return std::unexpected(Range::kOutside);
    return holding(value);
  }

  // The nearest value of the range, for constants and for results of arithmetic. A NaN gives the initial value.
  static constexpr Self clamped(double value) {
    if (value >= Range::kMax) return holding(Range::kMax);
    if (value > Range::kMin) return holding(static_cast<float>(value));
    return value <= Range::kMin ? holding(Range::kMin) : Self();
  }

  constexpr float value() const { return value_; }

  constexpr bool operator==(const Scalar&) const = default;
  template <class H>
  friend H AbslHashValue(H h, const Self& scalar) {
    return H::combine(std::move(h), scalar.value());
  }

 private:
  static constexpr Self holding(float value) {
    Self scalar;
    scalar.value_ = value == 0 ? 0.0F : value;
    return scalar;
  }

  float value_ = Range::kInitial;
};

namespace range {

struct Finite {
  static constexpr float kMin = std::numeric_limits<float>::lowest();
  static constexpr float kMax = std::numeric_limits<float>::max();
  static constexpr float kInitial = 0;
  static constexpr NumericError kOutside = NumericError::NonFinite;
};
struct NonNegative : Finite {
  static constexpr float kMin = 0;
  static constexpr NumericError kOutside = NumericError::Negative;
};
struct Unit {
  static constexpr float kMin = 0;
  static constexpr float kMax = 1;
  static constexpr float kInitial = 0;
  static constexpr NumericError kOutside = NumericError::UnitIntervalOutOfRange;
};
struct Weight {
  static constexpr float kMin = 1;
  static constexpr float kMax = 1000;
  static constexpr float kInitial = 400;
  static constexpr NumericError kOutside = NumericError::FontWeightOutOfRange;
};

}  // namespace range

struct FiniteF32 : Scalar<FiniteF32, range::Finite> {};
struct CssPx : Scalar<CssPx, range::Finite> {};
struct NonNegativeCssPx : Scalar<NonNegativeCssPx, range::NonNegative> {};
struct Percentage : Scalar<Percentage, range::Finite> {};  // A fraction: 0.5 is 50%.
struct UnitInterval : Scalar<UnitInterval, range::Unit> {};
struct FontWeight : Scalar<FontWeight, range::Weight> {};

// A slant in degrees: not zero, and at most 90 either way.
class FontObliqueAngle {
 public:
  static std::expected<FontObliqueAngle, NumericError> make(float degrees);

  constexpr float value() const { return degrees_; }

  bool operator==(const FontObliqueAngle&) const = default;
  template <class H>
  friend H AbslHashValue(H h, FontObliqueAngle angle) {
    return H::combine(std::move(h), angle.degrees_);
  }

 private:
  constexpr explicit FontObliqueAngle(float degrees) : degrees_(degrees) {}

  float degrees_;
};

}  // namespace vesk::style
