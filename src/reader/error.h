// Why a reader session refuses a request. Hosts see the message as it stands, and a status that the kind decides.
#pragma once

#include <cstdint>
#include <expected>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

namespace vesk::reader {

enum class ReaderErrorKind : std::uint8_t {
  WrongSession,
  InvalidArgument,
  InvalidLayout,
  InvalidLocator,
  Unsupported,
  Stale,         // Also superseded, or yielding to the foreground.
  NotPublished,  // Also the end of the publication.
  UnknownArtifact,
  Limit,
  WireFormat,
  Engine,
  Refused,  // A chapter cannot be read, styled, laid out, painted or encoded. The session is as it was.
};

struct ReaderError {
  ReaderErrorKind kind = ReaderErrorKind::Engine;
  std::string message;

  bool operator==(const ReaderError&) const = default;
};

template <typename T>
using ReaderResult = std::expected<T, ReaderError>;

inline std::unexpected<ReaderError> reader_error(ReaderErrorKind kind, std::string message) {
  return std::unexpected(ReaderError{kind, std::move(message)});
}

// Any result of the engine as a result of the session, its message unchanged.
template <typename T, typename Error>
ReaderResult<T> from_engine(std::expected<T, Error> result, ReaderErrorKind kind = ReaderErrorKind::Engine) {
  if (!result) {
    if constexpr (std::is_same_v<Error, std::string>) {
      return reader_error(kind, std::move(result.error()));
    } else {
      return reader_error(kind, std::move(result.error().message));
    }
  }
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    return std::move(*result);
  }
}

// Ids are positive even for a host whose integers are signed.
inline constexpr std::uint64_t kMaxId = std::numeric_limits<std::int64_t>::max();
constexpr bool is_valid_id(std::uint64_t id) { return id >= 1 && id <= kMaxId; }
ReaderResult<void> require_id(std::uint64_t id, std::string_view name,
                              ReaderErrorKind kind = ReaderErrorKind::InvalidArgument);

std::unexpected<ReaderError> exceeds_protocol_limits(std::string_view subject);

}  // namespace vesk::reader
