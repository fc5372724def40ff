/*
 * Builds the shared refusals for ids out of range and for exceeded limits.
 */
#include "reader/error.h"

#include <fmt/core.h>

namespace vesk::reader {

// Zero is refused, as is anything above the signed 64-bit maximum.
ReaderResult<void> require_id(std::uint64_t id, std::string_view name, ReaderErrorKind kind) {
  if (!is_valid_id(id)) return reader_error(kind, fmt::format("{} must be within 1..={}", name, kMaxId));
  return {};
}

std::unexpected<ReaderError> exceeds_protocol_limits(std::string_view subject) {
  return reader_error(ReaderErrorKind::Limit, fmt::format("{} exceeds protocol limits", subject));
}

}  // namespace vesk::reader
