// The process's sessions by id. It settles the races between opening an id, disposing of it, and its thread ending by
// itself: every opening has a generation of its own, so what comes late from one can never touch the next.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>

#include <absl/container/node_hash_map.h>

#include "ffi/reader_thread.h"

namespace vesk::ffi {

class Registry;

// Holds an id while its session opens, and frees it again unless that succeeds.
class OpenReservation {
 public:
  OpenReservation(OpenReservation&& other) noexcept;
  ~OpenReservation();

 private:
  friend class Registry;
  OpenReservation(Registry& registry, reader::SessionId session, std::uint64_t generation)
      : registry_(&registry), session_(session), generation_(generation) {}

  Registry* registry_;
  reader::SessionId session_;
  std::uint64_t generation_;
};

// Nothing waits while it holds the lock.
class Registry {
 public:
  // Never destroyed, since hosts and reader threads may still call while the process exits.
  static Registry& instance();

  FfiResult<OpenReservation> reserve_open(reader::SessionId session);
  // Blocks until the first artifact is there.
  FfiResult<Bytes> open(OpenReservation reservation, SessionInputs inputs);

  FfiResult<CommandAdmission> try_admit(reader::SessionId session);

  // Blocks until the session's thread has ended.
  FfiResult<void> dispose(reader::SessionId session);

 private:
  friend class OpenReservation;

  enum class Phase : std::uint8_t { Opening, Serving };

  struct RegisteredActor {
    std::uint64_t generation = 0;
    Phase phase = Phase::Opening;
    std::optional<ReaderThread> thread;
  };

  FfiResult<PendingReply> start(const OpenReservation& reservation, SessionInputs inputs);
  // These two need the lock.
  RegisteredActor* find(reader::SessionId session, std::uint64_t generation);
  std::optional<ReaderThread> extract(reader::SessionId session);
  // Frees the id if it still belongs to that generation, in that phase.
  std::optional<ReaderThread> remove(reader::SessionId session, std::uint64_t generation, Phase phase);

  std::mutex mutex_;
  absl::node_hash_map<reader::SessionId, RegisteredActor> sessions_;
  std::uint64_t next_generation_ = 0;
};

}  // namespace vesk::ffi
