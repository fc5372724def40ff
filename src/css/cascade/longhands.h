// The longhands that a computed style holds, each described once.
#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "css/cascade/computed_style.h"
#include "css/values/device.h"

namespace vesk::css {

class ValueParser;

// A computed value, of the type that its longhand has in ComputedStyle; empty for no value.
using Value = std::any;

template <typename T>
Value to_value(std::optional<T> parsed) {
  return parsed ? Value(std::move(*parsed)) : Value();
}

// A position in `longhands()`.
using LonghandId = std::uint8_t;

enum class Inheritance : std::uint8_t { Reset, Inherited };

struct Longhand {
  std::string_view name;
  Inheritance inheritance;
  std::string_view initial;
  Value (*parse)(ValueParser&);  // consumes nothing when it fails
  void (*assign)(ComputedStyle&, const Value&);
  void (*copy)(ComputedStyle& to, const ComputedStyle& from);
};

// In the order in which they are computed: each comes before those whose values may refer to it.
std::span<const Longhand> longhands();

// The first longhands, `direction` and `writing-mode`, decide what the flow-relative properties mean.
inline constexpr LonghandId kFlowLonghandCount = 2;

ComputedStyle initial_style(const Device& device);

}  // namespace vesk::css
