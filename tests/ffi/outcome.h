// Results as text: "ok", or the status and the message.
#pragma once

#include <chrono>
#include <string>

#include <fmt/core.h>

#include "ffi/reply.h"

namespace vesk::ffi {

template <typename T>
std::string outcome(const FfiResult<T>& result) {
  return result ? "ok" : fmt::format("{} {}", result.error().code, result.error().message);
}

// An empty optional means that the reply was let go without an answer, which is different from an
// error.
inline std::string awaited_outcome(PendingReply& reply) {
  const std::optional<FfiResult<Bytes>> answer = reply.get();
  return answer ? outcome(*answer) : "dropped";
}

// Waiting for zero seconds only asks whether there is an answer, so a test can look at a queued
// command without blocking.
inline std::string outcome_so_far(PendingReply& reply) {
  return reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready ? awaited_outcome(reply) : "waiting";
}

}  // namespace vesk::ffi
