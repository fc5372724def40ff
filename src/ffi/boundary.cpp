/*
 * Runs the work of an export and turns its outcome into a status, with the result or message in a
 * buffer that the host owns until `free_buffer`. The overload with an output buffer runs its
 * checks and work inside the other, which clears `error_out` and catches exceptions for both.
 */
#include "ffi/boundary.h"

#include <algorithm>
#include <memory>
#include <new>

#include <fmt/core.h>

#include "base/result.h"

namespace vesk::ffi {
namespace {

// The vector is moved into a place where it is never destroyed, which leaves its storage to `free_buffer`.
VeskBuffer hand_over(Bytes bytes) noexcept {
  // An empty vector may still have capacity; it is destroyed here, and the host gets a zeroed
  // buffer.
  if (bytes.empty()) return {};
  alignas(Bytes) std::byte place[sizeof(Bytes)];
  Bytes* const kept = new (place) Bytes(std::move(bytes));
  return {kept->data(), kept->size(), kept->capacity()};
}

// Without memory for the message, the status has to speak for itself.
VeskStatus report(VeskStatus status, std::string_view message, VeskBuffer& error_out) noexcept {
  try {
    error_out = hand_over(to_bytes(message));
  } catch (const std::bad_alloc&) {
    error_out = {};
  }
  return status;
}

}  // namespace

VeskStatus guarded(VeskBuffer* error_out, absl::FunctionRef<FfiResult<void>()> work) noexcept {
  // There is nowhere to put a message, so `work` does not run.
  if (error_out == nullptr) return VESK_INVALID_ARGUMENT;
  *error_out = {};
  try {
    const FfiResult<void> result = work();
    return result ? VeskStatus{VESK_OK} : report(result.error().code, result.error().message, *error_out);
  } catch (...) {
    return report(VESK_PANIC, "panic contained at the Vesk FFI boundary", *error_out);
  }
}

VeskStatus guarded(VeskBuffer* out, std::string_view out_name, VeskBuffer* error_out,
                   absl::FunctionRef<FfiResult<Bytes>()> work) noexcept {
  return guarded(error_out, [&]() -> FfiResult<void> {
    // Checked before `*out` is written, since one buffer cannot hold both result and message.
    if (out == error_out) return invalid_argument(fmt::format("{} and error_out must be different pointers", out_name));
    if (out == nullptr) return invalid_argument("output buffer pointer is null");
    *out = {};
    VESK_TRY(response, work());
    *out = hand_over(std::move(response));
    return {};
  });
}

void free_buffer(VeskBuffer& buffer) noexcept {
  // Emptying the buffer first makes a second call on it do nothing.
  const auto [bytes, length, capacity] = std::exchange(buffer, {});
  // The allocator needs the capacity that was allocated, not the length.
  if (bytes != nullptr && capacity != 0 && length <= capacity) Bytes::allocator_type().deallocate(bytes, capacity);
}

}  // namespace vesk::ffi
