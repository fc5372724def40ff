// Many host threads on the same sessions. The thread sanitizer gives these tests most of their worth.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <latch>
#include <random>
#include <thread>

#include "api/session.h"
#include "support/repeat.h"

namespace vesk::host {
namespace {

constexpr std::size_t kThreads = 16;

void race(const std::function<void(std::size_t thread)>& work) {
  std::latch start(kThreads);
  std::vector<std::jthread> threads;
  for (std::size_t thread = 0; thread < kThreads; ++thread) {
    threads.emplace_back([&, thread] {
      start.arrive_and_wait();
      work(thread);
    });
  }
}

// A session id that every thread opens, uses and disposes of as it pleases.
class ContestedSession {
 public:
  Error call(ByteView epub, std::mt19937& random) {
    const Id artifact = newest_;
    switch (random() % 16) {
      case 0: return random() % 4 == 0 ? error_of(dispose(id_)) : error_of(read_publication(id_));
      case 1: return keep(open(epub, {id_, ++request_id_, small_page()}, serif_face()));
      case 2:
      case 3: return keep(request_artifact({id_, ++request_id_, small_page(), {random() % 2 ? "a.xhtml" : "b.xhtml"}}));
      case 4: return keep(request_adjacent({id_, ++request_id_, artifact}));
      case 5: return keep(peek_adjacent({id_, ++request_id_, artifact, Direction::Previous}));
      case 6: return show(adopt_foreground_candidate({id_, visible(), artifact}));
      case 7: return show(commit_peeked_artifact({id_, visible(), artifact}));
      case 8: return error_of(advance_background({id_, visible().value_or(1)}));
      case 9: return error_of(adopt_background_candidate({id_, visible().value_or(1), artifact + 1}));
      case 10: return error_of(search({id_, artifact, {"a"}}));
      case 11: return error_of(get_text_range_geometry({id_, artifact, 0, {}, {0, 0, 0, 1}}));
      case 12: return error_of(resolve_exact_source_range({id_, artifact, "a.xhtml", {{{0, 0}, 0}, {{0, 0}, 1}}}));
      case 13: return error_of(read_footnote(id_, artifact, "a.xhtml#n"));
      case 14: return error_of(read_resource(id_, artifact, {ResourceKind::Image, "p.png"}));
      default: return error_of(release_artifact(id_, std::max<Id>(1, artifact - static_cast<Id>(random() % 6))));
    }
  }

  Id id() const { return id_; }
  int artifacts_made() const { return artifacts_made_; }

 private:
  Error keep(const Result<Artifact>& artifact) {
    if (!artifact) return artifact.error();
    EXPECT_EQ(artifact->session_id, id_);
    newest_ = artifact->id;
    if (artifact->id == 1) visible_ = 0;
    ++artifacts_made_;
    return error_of(artifact);
  }

  Error show(const Result<ForegroundAck>& ack) {
    if (ack) visible_ = ack->visible_artifact_id;
    return error_of(ack);
  }

  std::optional<Id> visible() const {
    const Id id = visible_;
    return id == 0 ? std::nullopt : std::optional(id);
  }

  SessionId id_;
  std::atomic<Id> request_id_ = 0, newest_ = 1, visible_ = 0;
  std::atomic<int> artifacts_made_ = 0;
};

TEST(Threads, RacingCallsAndDisposalsAllReturnWithAStatusThatExplainsItself) {
  // The last chapter is refused, which costs the call that reaches it.
  const Bytes epub = with_refused_chapter().build();
  std::array<ContestedSession, 3> sessions;
  // Refusals take no time, so it is the work done that ends the race.
  const auto is_over = [&] {
    return std::ranges::all_of(sessions, [](const ContestedSession& each) { return each.artifacts_made() >= 100; });
  };
  race([&](std::size_t thread) {
    std::mt19937 random(thread);
    while (!is_over() && !::testing::Test::HasFailure()) {
      const Error outcome = sessions[random() % sessions.size()].call(epub, random);
      EXPECT_THAT(outcome.status,
                  ::testing::AnyOf(VESK_OK, VESK_INVALID_ARGUMENT, VESK_NOT_FOUND, VESK_ALREADY_EXISTS,
                                   VESK_ENGINE_ERROR, VESK_STALE, VESK_NOT_PUBLISHED, VESK_BUSY, VESK_TERMINATED))
          << outcome.message;
      EXPECT_EQ(outcome.message.empty(), outcome.status == VESK_OK);
    }
  });
  for (const ContestedSession& session : sessions) {
    ok(dispose(session.id()));
    EXPECT_EQ(text_of(ok(open(epub, {session.id(), 1, small_page()}, serif_face()))), "a0");
  }
}

TEST(Threads, OneOfManyOpeningsOfAnIdWins) {
  const Bytes epub = two_chapters().build();
  const SessionId id;
  std::array<VeskStatus, kThreads> statuses{};
  race([&](std::size_t thread) { statuses[thread] = error_of(open(epub, {id, 1}, serif_face())).status; });
  EXPECT_EQ(std::ranges::count(statuses, VESK_OK), 1);
  EXPECT_EQ(std::ranges::count(statuses, VESK_ALREADY_EXISTS), std::ssize(statuses) - 1);
}

TEST(Threads, SessionsSideBySideDrawTheSame) {
  const Bytes epub = plain_book().chapter("a.xhtml", testing::repeat("<p>Some <b>words</b> to set.</p>", 30)).build();
  std::array<EncodedDisplayList, kThreads> lists;
  race([&](std::size_t thread) { lists[thread] = Session(epub).show_whole_book().display_list; });
  EXPECT_EQ(std::ranges::count(lists, Session(epub).first().display_list), std::ssize(lists));
}

// A host that leaves a session open may still call in while the process exits, say from the destructor of an object of
// its own.
TEST(Process, ASessionServesWhileTheProcessExits) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Bytes epub = two_chapters().build();
  constexpr Id kSession = 4242;
  EXPECT_EXIT(
      {
        // Made before the library's first call, so that it is destroyed after anything static of the library's.
        static const struct LastCaller {
          ~LastCaller() {
            const bool served = read_publication(kSession) && dispose(kSession) && !read_publication(kSession);
            std::_Exit(served ? EXIT_SUCCESS : EXIT_FAILURE);
          }
        } last_caller;
        alarm(60);  // What waits on a library that is gone may wait forever.
        if (!open(epub, {kSession, 1}, serif_face())) std::_Exit(EXIT_FAILURE);
        std::exit(2);
      },
      ::testing::ExitedWithCode(EXIT_SUCCESS), "");
}

}  // namespace
}  // namespace vesk::host
