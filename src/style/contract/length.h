// Lengths as styling hands them over: absolute parts in CSS px, percentages still waiting for their basis.
#pragma once

#include <cstdint>
#include <optional>

#include "style/contract/scalar.h"

namespace vesk::style {

// A length, a percentage, or the sum of both that calc() leaves. The part that a kind lacks is zero.
class LengthPercentage {
 public:
  enum class Kind : std::uint8_t { Length, Percentage, Linear };

  constexpr LengthPercentage() = default;  // 0px
  constexpr explicit LengthPercentage(CssPx length) : length_(length) {}
  constexpr explicit LengthPercentage(Percentage percentage) : percentage_(percentage), kind_(Kind::Percentage) {}
  constexpr LengthPercentage(CssPx length, Percentage percentage)
      : length_(length), percentage_(percentage), kind_(Kind::Linear) {}

  static constexpr LengthPercentage px(double length) { return LengthPercentage(CssPx::clamped(length)); }
  static constexpr LengthPercentage fraction(double part) { return LengthPercentage(Percentage::clamped(part)); }

  constexpr Kind kind() const { return kind_; }
  constexpr bool is_length() const { return kind_ == Kind::Length; }
  constexpr bool is_percentage() const { return kind_ == Kind::Percentage; }
  constexpr bool is_zero() const { return length() == 0 && percentage() == 0; }

  constexpr float length() const { return length_.value(); }
  constexpr float percentage() const { return percentage_.value(); }  // A fraction: 0.5 is 50%.

  // The px of a plain length; nothing when a percentage is involved.
  constexpr std::optional<float> as_length() const { return is_length() ? std::optional(length()) : std::nullopt; }

  // A plain length never looks at `basis`, which may then be infinite.
  constexpr double resolve(double basis) const {
    return is_length() ? double{length()} : double{length()} + double{percentage()} * basis;
  }

  bool operator==(const LengthPercentage&) const = default;

 private:
  CssPx length_;
  Percentage percentage_;
  Kind kind_ = Kind::Length;
};

// A length that CSS forbids to be negative. A calc() sum may still resolve below zero; it is clamped where it is used.
struct NonNegativeLengthPercentage {
  LengthPercentage value{};

  bool operator==(const NonNegativeLengthPercentage&) const = default;
};

struct LengthPercentageOrAuto {
  std::optional<LengthPercentage> value{};  // Absent for `auto`.

  constexpr bool is_auto() const { return !value; }
  constexpr std::optional<float> as_length() const { return value ? value->as_length() : std::nullopt; }

  bool operator==(const LengthPercentageOrAuto&) const = default;
};

// `width` and `height`.
struct PreferredSize {
  enum class Kind : std::uint8_t {
    Auto,
    Value,
    MaxContent,
    MinContent,
    FitContent,
    WebkitFillAvailable,
    Stretch,
    FitContentFunction,
  };

  Kind kind = Kind::Auto;
  NonNegativeLengthPercentage argument{};  // Of `Value` and `FitContentFunction`; 0px otherwise.

  static constexpr PreferredSize of(LengthPercentage size) { return {Kind::Value, {size}}; }

  constexpr bool is_auto() const { return kind == Kind::Auto; }
  constexpr std::optional<LengthPercentage> as_value() const {
    return kind == Kind::Value ? std::optional(argument.value) : std::nullopt;
  }
  constexpr std::optional<float> as_length() const {
    return kind == Kind::Value ? argument.value.as_length() : std::nullopt;
  }

  bool operator==(const PreferredSize&) const = default;
};

struct MinimumHeight {
  enum class Kind : std::uint8_t { Auto, Length, Percentage };

  Kind kind = Kind::Auto;
  NonNegativeCssPx length{};  // Zero unless the kind is `Length`.
  Percentage percentage{};    // Zero unless the kind is `Percentage`.

  static constexpr MinimumHeight of(NonNegativeCssPx px) { return {Kind::Length, px, {}}; }
  static constexpr MinimumHeight of(Percentage part) { return {Kind::Percentage, {}, part}; }

  bool operator==(const MinimumHeight&) const = default;
};

struct MaximumHeight {
  enum class Kind : std::uint8_t { None, Length, Percentage };

  Kind kind = Kind::None;
  NonNegativeCssPx length{};  // Zero unless the kind is `Length`.
  Percentage percentage{};    // Zero unless the kind is `Percentage`.

  static constexpr MaximumHeight of(NonNegativeCssPx px) { return {Kind::Length, px, {}}; }
  static constexpr MaximumHeight of(Percentage part) { return {Kind::Percentage, {}, part}; }

  bool operator==(const MaximumHeight&) const = default;
};

template <class T>
struct PhysicalSides {
  T top{};
  T right{};
  T bottom{};
  T left{};

  static constexpr PhysicalSides all(const T& side) { return {side, side, side, side}; }

  template <class Predicate>
  constexpr bool any(Predicate holds) const {
    return holds(top) || holds(right) || holds(bottom) || holds(left);
  }

  template <class Function>
  constexpr auto map(Function convert) const -> PhysicalSides<decltype(convert(top))> {
    return {convert(top), convert(right), convert(bottom), convert(left)};
  }

  bool operator==(const PhysicalSides&) const = default;
};

// The initial value of `margin`.
inline constexpr auto kZeroMargins = PhysicalSides<LengthPercentageOrAuto>::all({LengthPercentage()});

}  // namespace vesk::style
