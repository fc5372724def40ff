// Arithmetic that is defined for every input, since a book can ask for any length at all.
#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <utility>

namespace vesk {

// Truncates towards zero and stops at the ends of the type; NaN gives 0. The only way from a float to an integer.
template <std::integral To, std::floating_point From>
constexpr To saturating_cast(From value) {
  using Limits = std::numeric_limits<To>;
  if (__builtin_isnan(value)) return 0;
  if (value <= static_cast<From>(Limits::min())) return Limits::min();
  if (value >= static_cast<From>(Limits::max())) return Limits::max();
  return static_cast<To>(value);
}

template <std::integral To, std::integral From>
constexpr To saturating_cast(From value) {
  if (std::in_range<To>(value)) return static_cast<To>(value);
  return std::cmp_less(value, 0) ? std::numeric_limits<To>::min() : std::numeric_limits<To>::max();
}

template <std::integral To, std::integral From>
constexpr std::optional<To> checked_cast(From value) {
  return std::in_range<To>(value) ? std::optional(static_cast<To>(value)) : std::nullopt;
}

template <std::integral T>
constexpr T saturating_add(T a, std::type_identity_t<T> b) {
  T sum{};
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <std::integral T>
constexpr T saturating_sub(T a, std::type_identity_t<T> b) {
  T difference{};
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b > 0 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

// NaN gives 0.
inline double non_negative(double value) { return std::fmax(value, 0.0); }

// Layout places things on a grid of 1/64 px.
inline constexpr int kGridUnitsPerPixel = 64;

template <std::floating_point T>
T round_to_grid(T px) {
  return std::round(px * kGridUnitsPerPixel) / kGridUnitsPerPixel;
}

template <std::floating_point T>
T floor_to_grid(T px) {
  return std::floor(px * kGridUnitsPerPixel) / kGridUnitsPerPixel;
}

template <std::floating_point T>
T ceil_to_grid(T px) {
  return std::ceil(px * kGridUnitsPerPixel) / kGridUnitsPerPixel;
}

// For a width that must not shrink. What lies within 1/1024 px above a grid point is rounding noise, and stays there.
inline double snap_up_to_grid(double px) { return ceil_to_grid(px - 1.0 / 1024); }
inline double snap_width(double px) { return non_negative(snap_up_to_grid(px)); }

template <std::floating_point T>
T trunc_to_grid(T px) {
  return std::trunc(px * kGridUnitsPerPixel) / kGridUnitsPerPixel;
}

}  // namespace vesk
