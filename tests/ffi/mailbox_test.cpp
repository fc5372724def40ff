/*
 * Drives a Mailbox by hand, with no reader thread behind it. Commands are submitted, their replies
 * are looked at without waiting, and draining the mailbox shows what would have been served and in
 * which order. The later tests go through CommandAdmission, which limits how many calls a mailbox
 * takes on at once and whose call blocks until its reply is answered or dropped, so there a second
 * thread has to receive.
 */
#include "ffi/mailbox.h"

#include <gmock/gmock.h>

#include "ffi/outcome.h"

namespace vesk::ffi {
namespace {

using ::testing::ElementsAre;

// Neither kind of command is given anything to run, since the tests that use them receive commands
// without running them. What sets them apart is the foreground request id, which makes a command
// replaceable by a newer one.
Command plain(std::string_view name) { return {name}; }
Command foreground(reader::RequestId id) { return {.response_name = "artifact", .foreground_request = id}; }

// What the reader thread would serve.
std::vector<std::string> drain(Mailbox& mailbox) {
  // Once the mailbox is closed, receive() still hands out what is queued and then comes back
  // empty, which ends the loop.
  mailbox.close();
  std::vector<std::string> served;
  while (const auto envelope = mailbox.receive()) {
    const auto& [name, run, request] = envelope->command;
    // Foreground requests show up as their number, the others by name.
    served.push_back(request ? std::to_string(*request) : std::string(name));
  }
  return served;
}

TEST(Mailbox, ANewerForegroundRequestAnswersTheOneThatWaitsAndOvertakesNothing) {
  Mailbox mailbox;
  PendingReply first = mailbox.submit(foreground(1)).value();
  PendingReply second = mailbox.submit(foreground(2)).value();
  EXPECT_EQ(outcome_so_far(first), "5 reader foreground request 1 was superseded by request 2");

  PendingReply turn = mailbox.submit(plain("turn")).value();
  EXPECT_EQ(outcome_so_far(second), "waiting");
  // Request 3 replaces request 2 although a turn stands between them, but it queues at the end and
  // does not inherit the earlier place. Hence the turn is served first.
  PendingReply third = mailbox.submit(foreground(3)).value();
  EXPECT_EQ(outcome_so_far(second), "5 reader foreground request 2 was superseded by request 3");
  EXPECT_EQ(outcome_so_far(turn), "waiting");
  EXPECT_THAT(drain(mailbox), ElementsAre("turn", "3"));
}

TEST(Mailbox, ARequestThatIsBeingServedIsNotSuperseded) {
  Mailbox mailbox;
  PendingReply first = mailbox.submit(foreground(1)).value();
  // The envelope is kept in a variable because it carries the reply; if it were let go, the first
  // caller would read "dropped" and not "waiting".
  const auto in_hand = mailbox.receive();
  ASSERT_TRUE(mailbox.submit(foreground(2)));
  EXPECT_EQ(outcome_so_far(first), "waiting");
  EXPECT_THAT(drain(mailbox), ElementsAre("2"));
}

TEST(Mailbox, SupersededRequestsStillTakeUpTheQueueAndARefusalChangesNothing) {
  const std::string full = "8 reader actor command queue is full; the command was not queued";
  Mailbox mailbox;
  PendingReply waiting;
  // Four rounds of a request and a turn make eight entries. Requests 1 to 3 have been superseded
  // but still count, so the queue is full with five commands left to serve.
  for (reader::RequestId id = 1; id <= 4; ++id) {
    waiting = mailbox.submit(foreground(id)).value();
    ASSERT_TRUE(mailbox.submit(plain("turn")));
  }
  EXPECT_EQ(outcome(mailbox.submit(plain("search"))), full);
  // A refused request must not supersede the one that waits: 4 stays unanswered and is still
  // served.
  EXPECT_EQ(outcome(mailbox.submit(foreground(5))), full);
  EXPECT_EQ(outcome_so_far(waiting), "waiting");
  EXPECT_THAT(drain(mailbox), ElementsAre("turn", "turn", "turn", "4", "turn"));
}

TEST(Mailbox, TheLastRequestIsReplacedEvenInAFullQueue) {
  Mailbox mailbox;
  for (int count = 0; count < 7; ++count) ASSERT_TRUE(mailbox.submit(plain("turn")));
  // Seven turns and request 1 fill the eight places. From then on each newer request finds its
  // predecessor last in the queue and takes over that place, so nineteen more fit.
  for (reader::RequestId id = 1; id <= 20; ++id) ASSERT_TRUE(mailbox.submit(foreground(id)));
  EXPECT_EQ(drain(mailbox).back(), "20");
}

TEST(Mailbox, AbandoningItWakesEveryCaller) {
  Mailbox mailbox;
  PendingReply request = mailbox.submit(foreground(1)).value();
  PendingReply turn = mailbox.submit(plain("turn")).value();
  // Closing would leave the queue to be served; abandoning lets go of it, so both replies end
  // unanswered and nothing is left to receive.
  mailbox.abandon();
  EXPECT_EQ(outcome_so_far(request), "dropped");
  EXPECT_EQ(outcome_so_far(turn), "dropped");
  EXPECT_FALSE(mailbox.receive());
}

TEST(Admission, EightCallsAtOnceAndNoneOnceItIsClosed) {
  const auto mailbox = std::make_shared<Mailbox>();
  std::vector<CommandAdmission> admitted;
  for (int count = 0; count < 8; ++count) admitted.push_back(CommandAdmission::try_admit(mailbox).value());
  EXPECT_EQ(outcome(CommandAdmission::try_admit(mailbox)),
            "8 reader actor already owns the maximum 8 active and queued commands");
  // An admission holds its place for as long as the object lives. Destroying one of the eight
  // makes room for the next.
  admitted.pop_back();
  EXPECT_TRUE(CommandAdmission::try_admit(mailbox));

  mailbox->close();
  EXPECT_EQ(outcome(CommandAdmission::try_admit(mailbox)), "2 reader actor is closing or closed");
  // An admission granted before the closing does not get its command in afterwards; the call
  // itself is refused.
  EXPECT_EQ(outcome(admitted.front().call(plain("search"))), "2 reader actor is closing or closed");
}

TEST(Admission, ACallerWhoseReplyIsDroppedIsToldWhich) {
  const std::pair<Command, std::string_view> cases[] = {
      {command::request_artifact({}), "artifact"},
      {command::request_adjacent({}), "adjacent artifact"},
      {command::peek_adjacent({}), "peeked artifact"},
      {command::adopt_foreground_candidate({}), "foreground handoff acknowledgement"},
      {command::commit_peeked_artifact({}), "peeked commit acknowledgement"},
      {command::advance_background({}), "background advance"},
      {command::adopt_background_candidate({}), "background handoff acknowledgement"},
      {command::request_release(1), "release"},
      {command::request_publication(), "publication metadata"},
      {command::request_search({}), "search"},
      {command::request_text_range_geometry({}), "text range geometry"},
      {command::request_exact_source_range({}), "exact source range"},
      {command::request_footnote(1, {}), "footnote"},
      {command::request_resource(1, {}), "resource"},
  };
  const auto mailbox = std::make_shared<Mailbox>();
  for (const auto& [work, name] : cases) {
    // Takes one envelope and throws it away unanswered, which is what the blocked caller must hear
    // about. The future from std::async waits in its destructor, so each round is over before the
    // next one starts its own reader.
    const auto careless_reader = std::async(std::launch::async, [&] { mailbox->receive(); });
    EXPECT_EQ(outcome(CommandAdmission::try_admit(mailbox).value().call(work)),
              fmt::format("11 reader actor dropped the {} response", name));
  }
}

}  // namespace
}  // namespace vesk::ffi
