// Where declarations come from, and so how they rank in the cascade (CSS Cascade Level 5 §6).
#pragma once

#include <compare>
#include <cstdint>
#include <limits>
#include <memory>

namespace vesk::css {

class Stylesheet;

enum class Origin : std::uint8_t { UserAgent, User, Author };

struct CascadeSheet {
  std::shared_ptr<const Stylesheet> sheet;
  Origin origin = Origin::Author;

  bool operator==(const CascadeSheet&) const = default;
};

// Ordered as normal declarations are: the greater wins. The layers of the sheets count from 1.
struct CascadeLevel {
  Origin origin = Origin::Author;
  std::uint32_t layer = 0;

  auto operator<=>(const CascadeLevel&) const = default;
};

inline constexpr CascadeLevel kPresentationalHintLevel{Origin::Author, 0};
inline constexpr CascadeLevel kStyleAttributeLevel{Origin::Author, std::numeric_limits<std::uint32_t>::max()};

}  // namespace vesk::css
