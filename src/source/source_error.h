#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>

namespace vesk::source {

// How deep the elements of a chapter that hold other elements may nest. One more level is allowed for an element that
// holds none, such as a void element or a paragraph of text, so whoever recurses over a chapter's elements needs
// `kMaxElementDepth + 1` frames at most.
inline constexpr std::size_t kMaxElementDepth = 128;
inline constexpr std::size_t kMaxNodeCount = 1'000'000;

// Why a text has no source tree.
struct SourceError {
  enum class Kind : std::uint8_t { InvalidXhtml, NestingTooDeep, TooManyNodes, UnknownEncoding, TooMuchExpansion };

  Kind kind = Kind::InvalidXhtml;
  std::string detail = {};  // the XML parser's own words, for `InvalidXhtml`; the label, for `UnknownEncoding`

  [[nodiscard]] std::string message() const;
};

template <typename T>
using SourceResult = std::expected<T, SourceError>;

}  // namespace vesk::source
