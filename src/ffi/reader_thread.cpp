/*
 * Runs a session on a thread of its own. The thread owns an Actor, which opens the session,
 * answers the opening call with the first artifact and then serves the mailbox until that is
 * closed and empty or a command ends the session. The reply for the work in hand is kept in the
 * actor and not in the loop, so thread_main can still reach the caller after a failure or an
 * exception.
 */
#include "ffi/reader_thread.h"

#include <system_error>

#include <fmt/core.h>

#include "base/result.h"
#include "reader/session.h"
#include "reader/wire/encode.h"

namespace vesk::ffi {
namespace {

// Layout recurses once for each level of a chapter's nesting, and some systems give a thread as little as 512 KiB.
constexpr std::size_t kStackBytes = std::size_t{8} << 20;

// The thread's result after an invariant stop; only its address matters.
char stopped_by_fault;

void name_this_thread(reader::SessionId session) {
  const std::string name = fmt::format("vesk-reader-{}", session);
#ifdef __APPLE__
  pthread_setname_np(name.c_str());
#else
  // Linux allows 15 characters and the prefix takes 12, which leaves three digits: session 12345
  // shows as vesk-reader-123.
  constexpr std::size_t kMaxNameLength = 15;
  pthread_setname_np(pthread_self(), name.substr(0, kMaxNameLength).c_str());
#endif
}

class Actor {
 public:
  Actor(SessionInputs inputs, Reply initial_artifact, std::shared_ptr<Mailbox> mailbox, std::function<void()> on_exit)
      : inputs_(std::move(inputs)),
        mailbox_(std::move(mailbox)),
        on_exit_(std::move(on_exit)),
        caller_(std::move(initial_artifact)) {}

  static void* thread_main(void* argument) noexcept {
    const std::unique_ptr<Actor> actor(static_cast<Actor*>(argument));
    std::optional<FfiResult<Bytes>> last_answer;
    void* result = nullptr;
    try {
      last_answer = actor->serve();
    } catch (...) {
      result = &stopped_by_fault;
    }
    // The session is already destroyed, as it was local to serve. The mailbox is abandoned before
    // the last answer goes out, so a host that hears of the end cannot queue another command
    // behind it.
    actor->on_exit_();
    actor->mailbox_->abandon();
    actor->caller_.send(std::move(last_answer));
    return result;
  }

 private:
  // Gives the failure that ended the session, if one did.
  FfiResult<Bytes> serve() {
    name_this_thread(inputs_.request.session_id);
    VESK_TRY(session, from_reader(reader::ReaderSession::open(inputs_.request.session_id, std::move(inputs_.epub),
                                                              std::move(inputs_.pinned_fonts))));
    VESK_TRY(initial_artifact, first_artifact(session));
    caller_.send(std::move(initial_artifact));
    while (std::optional<ActorEnvelope> envelope = mailbox_->receive()) {
      caller_ = std::move(envelope->reply);
      FfiResult<Bytes> answer = envelope->command.run(session);
      // Not sent here, because thread_main sends it once the mailbox is abandoned. Other failures
      // are ordinary answers and the loop goes on.
      if (!answer && answer.error().code == VESK_TERMINATED) return answer;
      caller_.send(std::move(answer));
    }
    return {};
  }

  FfiResult<Bytes> first_artifact(reader::ReaderSession& session) const {
    VESK_TRY(artifact, from_reader(session.request_artifact(inputs_.request)));
    return std::move(artifact.record);
  }

  SessionInputs inputs_;
  std::shared_ptr<Mailbox> mailbox_;
  std::function<void()> on_exit_;
  Reply caller_;  // Whoever waits for the work in hand.
};

// Gives an error number, or 0.
int start_thread(pthread_t& thread, Actor* actor) {
  pthread_attr_t attributes;
  if (const int error = pthread_attr_init(&attributes)) return error;
  int error = pthread_attr_setstacksize(&attributes, kStackBytes);
  if (error == 0) error = pthread_create(&thread, &attributes, Actor::thread_main, actor);
  pthread_attr_destroy(&attributes);
  return error;
}

}  // namespace

FfiResult<ReaderThread> ReaderThread::spawn(SessionInputs inputs, Reply initial_artifact,
                                            std::function<void()> on_exit) {
  auto mailbox = std::make_shared<Mailbox>();
  auto actor = std::make_unique<Actor>(std::move(inputs), std::move(initial_artifact), mailbox, std::move(on_exit));
  pthread_t thread;
  // The unique_ptr keeps the actor until the thread has started, so a failed start destroys it
  // here.
  if (const int error = start_thread(thread, actor.get())) {
    return ffi_error(VESK_ENGINE_ERROR, "failed to spawn reader actor: " + std::generic_category().message(error));
  }
  std::ignore = actor.release();  // The thread owns it now.
  return ReaderThread(thread, std::move(mailbox));
}

// Leaves the source without a thread, so its destructor detaches nothing.
ReaderThread::ReaderThread(ReaderThread&& other) noexcept
    : thread_(std::exchange(other.thread_, std::nullopt)), mailbox_(std::move(other.mailbox_)) {}

ReaderThread::~ReaderThread() {
  if (thread_) pthread_detach(*thread_);
}

FfiResult<void> ReaderThread::join(std::string_view purpose) && {
  // Closing has to come before the wait, or the reader thread could sit in receive and the join
  // would not end. Commands already queued may still run first, so this can take as long as they
  // do.
  mailbox_->close();
  void* result = nullptr;
  // Taking the handle out of thread_ keeps the destructor from detaching a thread that has been
  // joined.
  pthread_join(*std::exchange(thread_, std::nullopt), &result);
  if (result != &stopped_by_fault) return {};
  return ffi_error(VESK_ENGINE_ERROR, fmt::format("reader actor panicked during {}", purpose));
}

}  // namespace vesk::ffi
