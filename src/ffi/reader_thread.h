// The one thread that touches a session. It opens the book, answers with the first artifact, and then serves its
// mailbox until that is closed or a command ends the session.
#pragma once

#include <pthread.h>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "ffi/mailbox.h"
#include "runtime/fonts/pinned_font_policy.h"

namespace vesk::ffi {

struct SessionInputs {
  Bytes epub;
  reader::ReaderArtifactRequest request;
  std::optional<runtime::RuntimePinnedFontPolicyInput> pinned_fonts;
};

class ReaderThread {
 public:
  // `on_exit` runs on the thread once the session is gone, before the caller that ended it is told.
  static FfiResult<ReaderThread> spawn(SessionInputs inputs, Reply initial_artifact, std::function<void()> on_exit);

  ReaderThread(ReaderThread&& other) noexcept;
  // A thread that nobody has joined is left to end by itself.
  ~ReaderThread();

  const std::shared_ptr<Mailbox>& mailbox() const { return mailbox_; }

  // Closes the mailbox and waits for the thread's end. Fails if an invariant stop ended it.
  FfiResult<void> join(std::string_view purpose) &&;

 private:
  ReaderThread(pthread_t thread, std::shared_ptr<Mailbox> mailbox) : thread_(thread), mailbox_(std::move(mailbox)) {}

  std::optional<pthread_t> thread_;
  std::shared_ptr<Mailbox> mailbox_;
};

}  // namespace vesk::ffi
