#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <vesk/vesk.h>

namespace vesk::host {

/// The status of a failure on the host's side: a record it cannot read, a file it cannot open. The library never gives
/// it.
inline constexpr VeskStatus kHostFailure = 1000;

struct Error {
  VeskStatus status = kHostFailure;
  std::string message;
  bool operator==(const Error&) const = default;
};

template <class T = void>
using Result = std::expected<T, Error>;

inline std::unexpected<Error> failure(std::string message) {
  return std::unexpected(Error{kHostFailure, std::move(message)});
}

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

}  // namespace vesk::host

/// Returns the error of a `Result`, if it has one. A named result is looked at where it is, not copied.
#define HOST_CHECK(...)                                          \
  do {                                                           \
    if (auto&& checked_result = (__VA_ARGS__); !checked_result)  \
      return std::unexpected(std::move(checked_result).error()); \
  } while (false)

/// Declares `name` as the value of a `Result`, or returns its error.
#define HOST_TRY(name, ...)                                                     \
  auto name##_result = (__VA_ARGS__);                                           \
  if (!name##_result) return std::unexpected(std::move(name##_result).error()); \
  auto& name = *name##_result
