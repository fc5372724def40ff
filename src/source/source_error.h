#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>

namespace vesk::source {

// How many elements of a chapter may be open at once. One more level is allowed for a leaf that is never open (a void
// or self-closing element), so whoever recurses over a chapter needs `kMaxElementDepth + 1` frames at most.
inline constexpr std::size_t kMaxElementDepth = 128;
inline constexpr std::size_t kMaxNodeCount = 1'000'000;

// Why a text has no source tree.
struct SourceError {
  enum class Kind : std::uint8_t { InvalidXhtml, NestingTooDeep, TooManyNodes };

  Kind kind = Kind::InvalidXhtml;
  std::string detail = {};  // the XML parser's own words, for `InvalidXhtml`

  [[nodiscard]] std::string message() const;
};

template <typename T>
using SourceResult = std::expected<T, SourceError>;

}  // namespace vesk::source
