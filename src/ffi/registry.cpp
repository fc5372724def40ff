/*
 * Opens, serves and disposes of sessions by id, with one mutex over the map. An opening reserves
 * the id, starts a thread under the lock, waits for the first artifact without it, and only then
 * moves the entry from Opening to Serving. Disposal, a failed opening and a thread's own exit each
 * take the entry out under the lock, so just one of them gets the thread.
 */
#include "ffi/registry.h"

#include <fmt/core.h>

#include "base/result.h"

namespace vesk::ffi {
namespace {

std::unexpected<FfiError> session_error(VeskStatus code, std::string_view state, reader::SessionId session) {
  return ffi_error(code, fmt::format("reader session {}: {}", state, session));
}

}  // namespace

OpenReservation::OpenReservation(OpenReservation&& other) noexcept
    : registry_(std::exchange(other.registry_, nullptr)), session_(other.session_), generation_(other.generation_) {}

// After a successful open the phase is Serving, so the removal matches nothing and the session
// stays.
OpenReservation::~OpenReservation() {
  if (registry_ == nullptr) return;
  if (auto thread = registry_->remove(session_, generation_, Registry::Phase::Opening)) {
    std::ignore = std::move(*thread).join("open");  // The opening call has a failure of its own to report.
  }
}

Registry& Registry::instance() {
  static auto* const registry = new Registry;
  return *registry;
}

FfiResult<OpenReservation> Registry::reserve_open(reader::SessionId session) {
  std::unique_lock lock(mutex_);
  const auto [entry, is_new] = sessions_.try_emplace(session);
  if (!is_new) return session_error(VESK_ALREADY_EXISTS, "already exists", session);
  // If id 7 opens as generation 0, is disposed of and opens again as generation 1, a late removal
  // for (7, 0) no longer matches.
  const std::uint64_t generation = entry->second.generation = next_generation_++;
  lock.unlock();
  return OpenReservation(*this, session, generation);
}

FfiResult<Bytes> Registry::open(OpenReservation reservation, SessionInputs inputs) {
  VESK_TRY(pending, start(reservation, std::move(inputs)));
  std::optional<FfiResult<Bytes>> artifact = pending.get();
  if (!artifact) return ffi_error(VESK_ENGINE_ERROR, "reader actor stopped during open");
  if (!*artifact) return std::move(*artifact);

  // As a local, the lock is released before the reservation is destroyed, whose destructor may
  // take the same mutex.
  const std::scoped_lock lock(mutex_);
  RegisteredActor* const actor = find(reservation.session_, reservation.generation_);
  if (actor == nullptr) return session_error(VESK_NOT_FOUND, "was disposed while opening", reservation.session_);
  actor->phase = Phase::Serving;
  return std::move(*artifact);
}

FfiResult<PendingReply> Registry::start(const OpenReservation& reservation, SessionInputs inputs) {
  const reader::SessionId session = reservation.session_;
  const std::uint64_t generation = reservation.generation_;
  // Held until the thread is stored in its entry: a thread that ends at once waits in its exit
  // callback until then.
  const std::scoped_lock lock(mutex_);
  RegisteredActor* const actor = find(session, generation);
  if (actor == nullptr) return session_error(VESK_NOT_FOUND, "was disposed before opening", session);

  Reply reply;
  PendingReply pending = reply.expect();
  // A thread that ends while its session is opening is joined by the reservation instead.
  const auto unregister = [this, session, generation] { remove(session, generation, Phase::Serving); };
  VESK_TRY(thread, ReaderThread::spawn(std::move(inputs), std::move(reply), unregister));
  actor->thread.emplace(std::move(thread));
  return pending;
}

FfiResult<CommandAdmission> Registry::try_admit(reader::SessionId session) {
  std::unique_lock lock(mutex_);
  const auto entry = sessions_.find(session);
  if (entry == sessions_.end()) return session_error(VESK_NOT_FOUND, "does not exist", session);
  if (entry->second.phase == Phase::Opening) return session_error(VESK_NOT_FOUND, "is still opening", session);
  // Serving implies a stored thread. The shared pointer is copied under the lock because the entry
  // may be erased right after it.
  std::shared_ptr<Mailbox> mailbox = entry->second.thread->mailbox();
  lock.unlock();
  return CommandAdmission::try_admit(std::move(mailbox));
}

FfiResult<void> Registry::dispose(reader::SessionId session) {
  std::unique_lock lock(mutex_);
  std::optional<ReaderThread> thread = extract(session);
  // The ending thread needs this mutex for its exit callback, so joining with it held would
  // deadlock. An unknown id counts as success.
  lock.unlock();
  return thread ? std::move(*thread).join("dispose") : FfiResult<void>();
}

Registry::RegisteredActor* Registry::find(reader::SessionId session, std::uint64_t generation) {
  const auto entry = sessions_.find(session);
  return entry != sessions_.end() && entry->second.generation == generation ? &entry->second : nullptr;
}

std::optional<ReaderThread> Registry::extract(reader::SessionId session) {
  const auto entry = sessions_.find(session);
  if (entry == sessions_.end()) return std::nullopt;
  std::optional<ReaderThread> thread = std::move(entry->second.thread);
  sessions_.erase(entry);
  return thread;
}

// Nothing comes back either when no entry matched or when the removed entry had no thread yet.
std::optional<ReaderThread> Registry::remove(reader::SessionId session, std::uint64_t generation, Phase phase) {
  const std::scoped_lock lock(mutex_);
  const RegisteredActor* const actor = find(session, generation);
  if (actor == nullptr || actor->phase != phase) return std::nullopt;
  return extract(session);
}

}  // namespace vesk::ffi
