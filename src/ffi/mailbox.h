// The queue between a session's host threads and its reader thread. No caller ever waits for room: a session that has
// too much to do refuses.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "ffi/command.h"
#include "ffi/reply.h"

namespace vesk::ffi {

struct ActorEnvelope {
  Command command;
  Reply reply;
};

class Mailbox {
 public:
  static constexpr std::size_t kMaxAdmitted = 8;
  static constexpr std::size_t kCapacity = 8;

  // A foreground request answers the one that is still waiting, if there is one, with VESK_STALE.
  FfiResult<PendingReply> submit(Command command);

  // For the reader thread. Waits for the next command; none once the mailbox is closed and empty.
  std::optional<ActorEnvelope> receive();

  // Refuses commands from now on. Those that wait are still served.
  void close();
  // Also drops those that wait.
  void abandon();

 private:
  friend class CommandAdmission;

  FfiResult<void> admit();
  void leave();

  std::mutex mutex_;
  std::condition_variable changed_;
  // A superseded request that is not the last leaves an empty place, so that nothing overtakes what came after it.
  std::deque<std::optional<ActorEnvelope>> queue_;
  std::size_t admitted_ = 0;
  bool closed_ = false;
};

// One of a session's places for a call, held by the calling thread from its admission until it has its answer.
class CommandAdmission {
 public:
  static FfiResult<CommandAdmission> try_admit(std::shared_ptr<Mailbox> mailbox);

  CommandAdmission(CommandAdmission&&) noexcept = default;
  ~CommandAdmission();

  // Blocks until the reader thread has answered.
  FfiResult<Bytes> call(Command command) const;

 private:
  explicit CommandAdmission(std::shared_ptr<Mailbox> mailbox) : mailbox_(std::move(mailbox)) {}

  std::shared_ptr<Mailbox> mailbox_;
};

}  // namespace vesk::ffi
