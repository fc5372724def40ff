// A failure as the host gets it: a status and a message.
#pragma once

#include <expected>
#include <string>
#include <utility>

#include <vesk/vesk.h>

#include "reader/error.h"

namespace vesk::ffi {

struct FfiError {
  // A failure made without a status reads as a bad argument, not as success.
  VeskStatus code = VESK_INVALID_ARGUMENT;
  std::string message;

  static FfiError from(reader::ReaderError error);

  bool operator==(const FfiError&) const = default;
};

template <typename T>
using FfiResult = std::expected<T, FfiError>;

inline std::unexpected<FfiError> ffi_error(VeskStatus code, std::string message) {
  return std::unexpected(FfiError{code, std::move(message)});
}

inline std::unexpected<FfiError> invalid_argument(std::string message) {
  return ffi_error(VESK_INVALID_ARGUMENT, std::move(message));
}

// Takes the result by value because both ways out move from it: an error becomes a status and
// message through FfiError::from, and a value is passed on by move.
template <typename T>
FfiResult<T> from_reader(reader::ReaderResult<T> result) {
  if (!result) return std::unexpected(FfiError::from(std::move(result.error())));
  return std::move(*result);
}

}  // namespace vesk::ffi
