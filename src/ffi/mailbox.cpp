/*
 * Passes commands from host threads to the reader thread, with one mutex guarding the queue, the
 * admitted count and the closed flag. A call takes a place through admit, submits its command and
 * blocks on the pending reply, while the reader thread takes commands in order through receive.
 * Destroying the CommandAdmission gives the place back.
 */
#include "ffi/mailbox.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/result.h"

namespace vesk::ffi {
namespace {

std::unexpected<FfiError> closed_error() { return ffi_error(VESK_NOT_FOUND, "reader actor is closing or closed"); }

bool is_foreground(const std::optional<ActorEnvelope>& envelope) {
  return envelope && envelope->command.foreground_request;
}

void supersede(std::optional<ActorEnvelope>& older, reader::RequestId newer) {
  older->reply.send(ffi_error(VESK_STALE, fmt::format("reader foreground request {} was superseded by request {}",
                                                      *older->command.foreground_request, newer)));
  older.reset();
}

}  // namespace

FfiResult<PendingReply> Mailbox::submit(Command command) {
  const std::scoped_lock lock(mutex_);
  if (closed_) return closed_error();
  // A request that replaces the last entry reuses its slot and so fits even in a full queue. Empty
  // places count towards the eight.
  const bool replaces_last = command.foreground_request && !queue_.empty() && is_foreground(queue_.back());
  if (!replaces_last && queue_.size() == kCapacity) {
    return ffi_error(VESK_BUSY, "reader actor command queue is full; the command was not queued");
  }
  // At most one foreground request waits, since a new one supersedes the one before it, so the
  // first match is the only one. The check for a full queue comes earlier: a refused request
  // supersedes nothing.
  if (const auto older = std::ranges::find_if(queue_, is_foreground);
      command.foreground_request && older != queue_.end()) {
    supersede(*older, *command.foreground_request);
  }
  if (!replaces_last) queue_.emplace_back();
  ActorEnvelope& envelope = queue_.back().emplace(ActorEnvelope{std::move(command)});
  changed_.notify_one();
  // Still under the lock, so the reader thread cannot take the envelope away before its reply has
  // been asked for.
  return envelope.reply.expect();
}

std::optional<ActorEnvelope> Mailbox::receive() {
  std::unique_lock lock(mutex_);
  std::optional<ActorEnvelope> envelope;
  // Goes round again when the place taken out was left empty by a superseded request.
  while (!envelope) {
    changed_.wait(lock, [this] { return closed_ || !queue_.empty(); });
    if (queue_.empty()) break;
    envelope = std::move(queue_.front());
    queue_.pop_front();
  }
  return envelope;
}

void Mailbox::close() {
  const std::scoped_lock lock(mutex_);
  closed_ = true;
  changed_.notify_one();
}

void Mailbox::abandon() {
  const std::scoped_lock lock(mutex_);
  closed_ = true;
  queue_.clear();
}

FfiResult<void> Mailbox::admit() {
  const std::scoped_lock lock(mutex_);
  if (closed_) return closed_error();
  if (admitted_ == kMaxAdmitted) {
    return ffi_error(VESK_BUSY,
                     fmt::format("reader actor already owns the maximum {} active and queued commands", kMaxAdmitted));
  }
  ++admitted_;
  return {};
}

void Mailbox::leave() {
  const std::scoped_lock lock(mutex_);
  --admitted_;
}

FfiResult<CommandAdmission> CommandAdmission::try_admit(std::shared_ptr<Mailbox> mailbox) {
  VESK_CHECK(mailbox->admit());
  return CommandAdmission(std::move(mailbox));
}

CommandAdmission::~CommandAdmission() {
  // A moved-from admission has a null mailbox and must not give the place back a second time.
  if (mailbox_) mailbox_->leave();
}

FfiResult<Bytes> CommandAdmission::call(Command command) const {
  const std::string_view response_name = command.response_name;
  VESK_TRY(pending, mailbox_->submit(std::move(command)));
  if (std::optional<FfiResult<Bytes>> answer = pending.get()) return std::move(*answer);
  return ffi_error(VESK_TERMINATED, fmt::format("reader actor dropped the {} response", response_name));
}

}  // namespace vesk::ffi
