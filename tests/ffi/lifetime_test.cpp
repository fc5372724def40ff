// How sessions begin and end, in the orders that a host can only bring about by chance.
#include <latch>
#include <thread>

#include <gmock/gmock.h>

#include "base/invariant.h"
#include "base/sha256.h"
#include "ffi/boundary.h"
#include "ffi/outcome.h"
#include "ffi/registry.h"
#include "support/book_builder.h"
#include "support/test_fonts.h"

namespace vesk::ffi {
namespace {

using ::testing::AnyOf;
using ::testing::ElementsAre;

// One short chapter is enough for a session to open. The pinned font is listed with a hash taken
// from the very bytes that are passed along, so the two cannot disagree.
SessionInputs inputs_for(reader::SessionId session) {
  const Bytes& font = *testing::font_bytes(testing::TestFont::Tinos);
  return {.epub = testing::BookBuilder().chapter("a.xhtml", "Text").build(),
          .request = {session, 1, {.viewport_width = 300, .viewport_height = 300, .root_font_size = 16}},
          .pinned_fonts = runtime::RuntimePinnedFontPolicyInput{{{font, to_hex(sha256(font))}}}};
}

// Wraps work that ignores the session. The name "test" comes back in the message a caller gets
// when the reply is dropped, as in "11 reader actor dropped the test response".
Command doing(std::function<FfiResult<Bytes>()> work) {
  return {"test", [work = std::move(work)](reader::ReaderSession&) { return work(); }};
}

FfiResult<Bytes> stop_at_an_invariant() {
  invariant(false, "the test asks for it");
  return {};
}

// Unlike other errors, this status also ends the reader thread once it has been delivered. It
// reads as "11 ended" when turned into text.
FfiResult<Bytes> end_the_session() { return ffi_error(VESK_TERMINATED, "ended"); }

// A reader thread that is kept busy until the test lets it go on.
class BusyReader {
 public:
  // The first command blocks on go_, so whatever a test submits afterwards stays queued behind it
  // and the test decides when serving begins.
  explicit BusyReader(reader::SessionId session = 1) : thread_(spawn(session)) {
    submit([this] {
      go_.wait();
      return Bytes();
    });
  }

  PendingReply submit(std::function<FfiResult<Bytes>()> work) {
    return thread_.mailbox()->submit(doing(std::move(work))).value();
  }

  // Closing comes before the release, so the thread meets a closed mailbox with its queue still in
  // place. The word "dispose" turns up in the text of a failed join. exits_ is written by the exit
  // callback and read after the join, which is why a plain int will do.
  std::string finish() {
    thread_.mailbox()->close();
    go_.count_down();
    std::string joined = outcome(std::move(thread_).join("dispose"));
    EXPECT_EQ(exits_, 1);
    return joined;
  }

 private:
  ReaderThread spawn(reader::SessionId session) {
    return ReaderThread::spawn(inputs_for(session), {}, [this] { ++exits_; }).value();
  }

  // The latch and the counter stand before thread_ because the callback and the blocking command
  // reach them through this. They are thus ready before the thread starts and are destroyed after
  // thread_.
  std::latch go_{1};
  int exits_ = 0;
  ReaderThread thread_;
};

// An ordinary error, here status 1, answers its own command and does not stop the thread, so the
// second command still runs. Reading order without a lock is sound because finish() has joined the
// thread by then.
TEST(ReaderThread, ServesWhatIsQueuedBeforeItEnds) {
  BusyReader reader;
  std::vector<int> order;
  PendingReply failing = reader.submit([&] {
    order.push_back(1);
    return invalid_argument("no");
  });
  PendingReply last = reader.submit([&] {
    order.push_back(2);
    return Bytes();
  });
  EXPECT_EQ(reader.finish(), "ok");
  EXPECT_THAT(order, ElementsAre(1, 2));
  EXPECT_EQ(outcome_so_far(failing), "1 no");
  EXPECT_EQ(outcome_so_far(last), "ok");
}

TEST(ReaderThread, DropsWhatIsQueuedBehindTheCommandThatEndsIt) {
  // The two ways to end differ in what is heard. A terminated status reaches its caller and the
  // join is "ok"; a broken invariant leaves its caller without an answer and the join reports 4.
  // In both cases the command behind is dropped unserved.
  const struct {
    FfiResult<Bytes> (*work)();
    std::string_view answer, joined;
  } cases[] = {
      {end_the_session, "11 ended", "ok"},
      {stop_at_an_invariant, "dropped", "4 reader actor panicked during dispose"},
  };
  for (const auto& [work, answer, joined] : cases) {
    BusyReader reader;
    PendingReply ending = reader.submit(work);
    PendingReply behind = reader.submit([] { return Bytes(); });
    EXPECT_EQ(reader.finish(), joined);
    EXPECT_EQ(outcome_so_far(ending), answer);
    EXPECT_EQ(outcome_so_far(behind), "dropped");
  }
}

#ifdef __GLIBC__
TEST(ReaderThread, HasANameAndALargeStackWhateverTheSystemsDefault) {
  pthread_attr_t usual, small;
  // The second copy differs from the first in its stack size alone, 1 MiB. The default holds for
  // the whole process, so it is put back as soon as the reader has been spawned.
  pthread_getattr_default_np(&usual);
  pthread_getattr_default_np(&small);
  pthread_attr_setstacksize(&small, 1 << 20);
  pthread_setattr_default_np(&small);
  BusyReader reader(123456);
  pthread_setattr_default_np(&usual);
  pthread_attr_destroy(&usual);
  pthread_attr_destroy(&small);

  // Linux keeps 15 characters of a thread name and a terminator. "vesk-reader-123456" has 18, so
  // the last three digits are lost.
  char name[16] = {};
  std::size_t stack_size = 0;
  // The questions are asked on the reader thread itself, since pthread_self() means whoever calls
  // it. The answers are read after finish() has joined.
  reader.submit([&] {
    pthread_getname_np(pthread_self(), name, sizeof name);
    pthread_attr_t attributes;
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &stack_size);
    pthread_attr_destroy(&attributes);
    return Bytes();
  });
  EXPECT_EQ(reader.finish(), "ok");
  EXPECT_STREQ(name, "vesk-reader-123");
  EXPECT_GE(stack_size, 8U << 20);
}
#endif

std::string open_session(Registry& registry, reader::SessionId session) {
  return outcome(registry.open(registry.reserve_open(session).value(), inputs_for(session)));
}

TEST(Registry, AReservationHoldsItsIdUntilItIsDropped) {
  Registry registry;
  {
    // The reservation is named so that it lives to the closing brace. Until then id 7 counts as
    // taken for a second reservation, yet is refused to callers as still opening.
    const auto reservation = registry.reserve_open(7);
    EXPECT_EQ(outcome(registry.reserve_open(7)), "3 reader session already exists: 7");
    EXPECT_EQ(outcome(registry.try_admit(7)), "2 reader session is still opening: 7");
  }
  EXPECT_EQ(outcome(registry.try_admit(7)), "2 reader session does not exist: 7");
  EXPECT_TRUE(registry.reserve_open(7));
}

TEST(Registry, AnOpeningThatWasDisposedOfLeavesItsSuccessorAlone) {
  Registry registry;
  OpenReservation old = registry.reserve_open(7).value();
  // Disposing works on an id that is merely reserved, and frees it at once although old is still
  // held.
  EXPECT_EQ(outcome(registry.dispose(7)), "ok");
  OpenReservation successor = registry.reserve_open(7).value();
  // The outdated reservation is used while the successor holds the same id. Its failure must not
  // remove the successor's entry, which the next line proves by opening it.
  EXPECT_EQ(outcome(registry.open(std::move(old), inputs_for(7))), "2 reader session was disposed before opening: 7");
  EXPECT_EQ(outcome(registry.open(std::move(successor), inputs_for(7))), "ok");
  EXPECT_EQ(outcome(registry.dispose(7)), "ok");
}

TEST(Registry, AThreadThatEndsLateLeavesItsSuccessorAlone) {
  Registry registry;
  ASSERT_EQ(open_session(registry, 7), "ok");
  // busy tells the test that the command is being served, and go then keeps the reader thread
  // inside it.
  std::latch busy(1), go(1);
  auto call = std::async(std::launch::async, [&] {
    return registry.try_admit(7).value().call(doing([&] {
      busy.count_down();
      go.wait();
      return Bytes();
    }));
  });
  busy.wait();
  // The disposal has a thread of its own, so the test can go on even though the reader thread is
  // still held. The loop then polls until the id is free; the reservation that ends it is a
  // temporary and gives the id back at once.
  auto disposal = std::async(std::launch::async, [&] { return registry.dispose(7); });
  while (!registry.reserve_open(7)) std::this_thread::yield();

  // The successor opens before go lets the first thread end, so that late end happens while id 7
  // already belongs to another session.
  EXPECT_EQ(open_session(registry, 7), "ok");
  go.count_down();
  EXPECT_EQ(outcome(disposal.get()), "ok");
  EXPECT_EQ(outcome(call.get()), "ok");
  EXPECT_EQ(outcome(registry.try_admit(7)), "ok");
  EXPECT_EQ(outcome(registry.dispose(7)), "ok");
}

TEST(Registry, AThreadThatEndsByItselfHasFreedItsIdWhenItsCallerHears) {
  Registry registry;
  const std::pair<FfiResult<Bytes> (*)(), std::string_view> cases[] = {
      {end_the_session, "11 ended"},
      {stop_at_an_invariant, "11 reader actor dropped the test response"},
  };
  for (const auto& [work, answer] : cases) {
    ASSERT_EQ(open_session(registry, 7), "ok");
    // The id is tried again straight after the call returns, with no waiting in between, so it has
    // to be free before the caller gets its answer.
    EXPECT_EQ(outcome(registry.try_admit(7).value().call(doing(work))), answer);
    EXPECT_EQ(outcome(registry.try_admit(7)), "2 reader session does not exist: 7");
  }
}

// Nothing can hold an opening still, so the disposal comes later and later until it falls into one.
TEST(Registry, ADisposalDuringTheOpeningFailsIt) {
  const std::string during = "2 reader session was disposed while opening: 7";
  const SessionInputs inputs = inputs_for(7);
  Registry registry;
  std::string opened;
  for (int round = 0; round < 1000 && opened != during; ++round) {
    // The id is reserved on this thread before the opening starts, so the disposal finds it even
    // when the other thread has not run yet.
    auto opening = std::async(std::launch::async, &Registry::open, &registry, registry.reserve_open(7).value(), inputs);
    // The delay grows by 50 microseconds a round, from 0 to 4950, and starts over after a hundred
    // rounds.
    std::this_thread::sleep_for(std::chrono::microseconds(50 * (round % 100)));
    EXPECT_EQ(outcome(registry.dispose(7)), "ok");
    opened = outcome(opening.get());
    EXPECT_THAT(opened, AnyOf("2 reader session was disposed before opening: 7", during, "ok"));
    EXPECT_EQ(outcome(registry.try_admit(7)), "2 reader session does not exist: 7");
  }
  EXPECT_EQ(opened, during);
}

TEST(Boundary, AnInvariantStopBecomesAStatus) {
  // The length starts at 1 to show that a failed call resets it instead of leaving the old value.
  VeskBuffer out{nullptr, 1, 1};
  VeskBuffer error{};
  EXPECT_EQ(guarded(&out, "out", &error, [] { return stop_at_an_invariant(); }), VESK_PANIC);
  EXPECT_EQ(as_text({error.ptr, error.len}), "panic contained at the Vesk FFI boundary");
  EXPECT_EQ(out.len, 0U);
  free_buffer(error);
}

}  // namespace
}  // namespace vesk::ffi
