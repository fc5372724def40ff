// The way back from a reader thread to the one caller that waits for it.
#pragma once

#include <future>
#include <optional>
#include <utility>

#include "base/bytes.h"
#include "ffi/error.h"

namespace vesk::ffi {

// None when the reply was dropped.
using PendingReply = std::future<std::optional<FfiResult<Bytes>>>;

// Its caller always wakes: a reply that is destroyed or overwritten unsent says that it was dropped.
class Reply {
 public:
  Reply() = default;
  Reply(Reply&& other) noexcept : promise_(std::exchange(other.promise_, std::nullopt)) {}
  Reply& operator=(Reply&& other) noexcept {
    send(std::nullopt);
    promise_ = std::exchange(other.promise_, std::nullopt);
    return *this;
  }
  ~Reply() { send(std::nullopt); }

  PendingReply expect() { return promise_.emplace().get_future(); }

  // Only the first one counts.
  void send(std::optional<FfiResult<Bytes>> result) {
    if (promise_) std::exchange(promise_, std::nullopt)->set_value(std::move(result));
  }

 private:
  std::optional<std::promise<std::optional<FfiResult<Bytes>>>> promise_;
};

}  // namespace vesk::ffi
