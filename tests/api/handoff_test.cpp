// Which artifact is visible, and how a host changes that: candidates, peeks, releases and the background.
#include "api/session.h"

namespace vesk::host {
namespace {

using enum BackgroundStatus;

// The cap counts the visible artifact, candidates and peeks alike, until each is released.
const Error kCapReached = invalid("live artifact cap 6 reached; release an old artifact");
const Error kNoCandidate = stale("no foreground candidate is pending");
const Error kOutdated = stale("foreground candidate no longer matches the latest request intent");
const Error kNotPeeked = invalid("commit candidate was not produced by peek");
const Error kYields = stale("background work yields while foreground exact work or a candidate is pending");
const Error kNothingVisible = invalid("background work requires a visible reader intent");

using Ack = std::tuple<Id, std::optional<Id>, Id>;
// Takes any acknowledgement, so that adopt, commit and adopt_background_candidate are compared by
// the same three fields: the request now in force, the artifact replaced (empty if nothing was
// visible) and the one now visible.
Ack fields_of(const auto& ack) { return {ack.intent_request_id, ack.replaced_artifact_id, ack.visible_artifact_id}; }

TEST(Requests, AnIdIsUsedUpOnceItsRequestHasPassedItsChecks) {
  const Session session(two_chapters());
  const Id id = session.id();
  EXPECT_EQ(error_of(request_artifact({id, 1})), stale("requestId 1 is not newer than 1"));
  // A refusal for an unknown artifact or an unsupported profile leaves 5 unused, which is why the
  // same number still serves for the turn further down.
  EXPECT_EQ(error_of(request_adjacent({id, 5, 9})), not_found("unknown or released artifact: 9"));
  EXPECT_EQ(error_of(request_artifact({id, 5, {}, {}, TextProfile::PositionedGlyphs})),
            Error(VESK_UNSUPPORTED, "positioned glyph output is not available in the reader protocol yet"));

  const Artifact second = ok(request_adjacent({id, 5, 1}));
  // The id is checked before the artifact: 9 is unknown too, but the answer is about the stale id.
  EXPECT_EQ(error_of(peek_adjacent({id, 4, 9})), stale("requestId 4 is not newer than 5"));
  // Artifact 1 is the book's first page, so nothing lies before it. This failure comes after the
  // checks and so uses up 7, as the next call shows.
  EXPECT_EQ(error_of(request_adjacent({id, 7, 1, Direction::Previous})).status, VESK_NOT_PUBLISHED);
  EXPECT_EQ(error_of(request_adjacent({id, 7, 1})), stale("requestId 7 is not newer than 7"));
  // Request 7 failed, yet it still displaced the candidate that request 5 left pending, so there
  // is nothing to adopt.
  EXPECT_EQ(error_of(session.adopt({}, second)), kNoCandidate);
  // Ids need not follow one another; a gap up to the largest value is accepted.
  EXPECT_TRUE(request_adjacent({id, INT64_MAX, 1}));
}

TEST(Requests, ASessionHoldsSixArtifacts) {
  Session session(two_chapters());
  const Artifact& first = session.first();
  ok(session.adopt({}, first));
  // Five peeks, artifacts 2 to 6, join the visible artifact 1 and fill the session.
  for (int count = 1; count < 6; ++count) ok(session.peek(first));

  // A full session is reported before the arguments are looked at: neither the zero width nor the
  // unknown artifact 9 gets its own error. The text profile alone is checked earlier still.
  EXPECT_EQ(error_of(session.request({}, {.viewport_width = 0})), kCapReached);
  EXPECT_EQ(error_of(session.turn({.id = 9})), kCapReached);
  EXPECT_EQ(error_of(session.peek(first)), kCapReached);
  EXPECT_EQ(error_of(session.advance(first)), kCapReached);
  EXPECT_EQ(error_of(request_artifact({session.id(), 99, {}, {}, TextProfile::PositionedGlyphs})).status,
            VESK_UNSUPPORTED);

  // Releasing an artifact twice succeeds, but an id that was never given out, such as 7, is
  // unknown.
  ok(session.release({.id = 2}));
  ok(session.release({.id = 2}));
  EXPECT_EQ(error_of(session.release({.id = 7})), not_found("unknown or released artifact: 7"));
  EXPECT_EQ(error_of(session.turn({.id = 2})), not_found("unknown or released artifact: 2"));
  // The new artifact is 7, not 2, as ids are not reused. It fills the session again, so the second
  // release of 2 freed no further place.
  EXPECT_EQ(ok(session.turn(first)).id, 7);
  EXPECT_EQ(error_of(session.turn(first)), kCapReached);
}

TEST(Foreground, NothingIsVisibleUntilItIsAdopted) {
  Session session(two_chapters());
  const Artifact& first = session.first();
  EXPECT_EQ(error_of(session.advance(first)), kNothingVisible);
  EXPECT_EQ(error_of(session.adopt(7, first)),
            stale("foreground expected visible artifact Some(7), but current visible artifact is None"));
  EXPECT_EQ(error_of(session.adopt({}, {.id = 9})), not_found("unknown or released artifact: 9"));
  EXPECT_EQ(fields_of(ok(session.adopt({}, first))), Ack(1, {}, 1));
  // Adoption consumes the candidate, so the same artifact cannot be adopted twice.
  EXPECT_EQ(error_of(session.adopt(1, first)), kNoCandidate);

  const Artifact older = ok(session.turn(first));
  const Artifact newer = ok(session.request({"b.xhtml"}));
  // The expected visible artifact is compared first, so even the latest candidate is refused when
  // the host's view is out of date.
  EXPECT_EQ(error_of(session.adopt({}, newer)),
            stale("foreground expected visible artifact None, but current visible artifact is Some(1)"));
  // Refusing the older candidate leaves the newer one pending, and it is adopted next.
  EXPECT_EQ(error_of(session.adopt(1, older)), kOutdated);
  EXPECT_EQ(fields_of(ok(session.adopt(1, newer))), Ack(3, 1, 3));
  EXPECT_TRUE(session.peek(first)) << "the artifact that was replaced is still live";
}

TEST(Foreground, APeekShowsOnlyWhenItIsCommitted) {
  Session session(two_chapters());
  const Artifact& first = session.first();
  ok(session.adopt({}, first));
  const Artifact candidate = ok(session.request({"b.xhtml"}));
  const Artifact peeked = ok(session.peek(first));
  EXPECT_EQ(text_of(peeked), "a1");

  // The peek took request 3, so the candidate of request 2 is no longer the latest. The peek
  // cannot be adopted in its place: it needs commit.
  EXPECT_EQ(error_of(session.adopt(1, candidate)), kOutdated);
  EXPECT_EQ(error_of(session.adopt(1, peeked)), kOutdated);
  EXPECT_EQ(error_of(session.advance(first)), kYields) << "the candidate is still pending";
  // Whether the artifact was peeked is checked before the expected visible artifact: 9 is wrong in
  // both calls, but is named just in the second.
  EXPECT_EQ(error_of(session.commit(9, candidate)), kNotPeeked);
  EXPECT_EQ(error_of(session.commit(9, peeked)),
            stale("foreground expected visible artifact Some(9), but current visible artifact is Some(1)"));

  const Artifact released = ok(session.peek(peeked));
  ok(session.release(released));
  EXPECT_EQ(error_of(session.commit(1, released)), kNotPeeked);
  // A commit need not be of the latest request. Request 4 made the peek released above, yet
  // committing artifact 3 puts request 3 in force.
  EXPECT_EQ(fields_of(ok(session.commit(1, peeked))), Ack(3, 1, 3));
  EXPECT_EQ(error_of(session.commit(3, peeked)), kNotPeeked);
  // The commit also dropped the foreground candidate that was pending, which lets the background
  // work below go ahead.
  EXPECT_EQ(error_of(session.adopt(3, candidate)), kNoCandidate);
  EXPECT_EQ(text_of(ok(session.advance(peeked)).candidate.value()), "a1");
}

TEST(Foreground, AReleasedArtifactTakesItsStandingWithIt) {
  Session session(two_chapters());
  const Artifact& first = session.first();
  ok(session.adopt({}, first));
  // Releasing the pending candidate withdraws it, so the background no longer has to yield.
  ok(session.release(ok(session.turn(first))));
  EXPECT_TRUE(session.advance(first));

  const Artifact candidate = ok(session.turn(first));
  ok(session.release(first));
  EXPECT_EQ(error_of(session.advance(first)), kNothingVisible);
  // Nothing is visible now, so the empty expectation matches. The refusal shows that releasing the
  // visible artifact dropped the pending candidate too.
  EXPECT_EQ(error_of(session.adopt({}, candidate)), kNoCandidate);
}

TEST(Background, OffersTheVisiblePositionInTheWholeBook) {
  Session session(two_chapters(), small_page(), {.href = "b.xhtml", .progression = 1});
  const Id id = session.id();
  const Artifact& first = session.first();
  ok(session.adopt({}, first));

  const BackgroundAdvance step = ok(session.advance(first));
  EXPECT_EQ(std::tuple(step.status, step.intent_request_id, step.replaces_artifact_id, step.moves_visible_content),
            std::tuple(BookLaidOut, 1, 1, false));
  const Artifact& offer = step.candidate.value();
  // Chapter a has three pages and b two, so b1 is at index 4 of 5 and nothing follows it.
  EXPECT_EQ(std::tuple(text_of(offer), offer.request_id, offer.book_page_index, offer.book_page_count, offer.next),
            std::tuple("b1", 1, 4U, 5U, Navigation::Terminal));
  EXPECT_EQ(offer.locator, (Locator{"b.xhtml", {}, SourcePoint{{1, 0}, 0}, {}, 0.5}));
  EXPECT_EQ(ok(session.advance(first)).status, CandidatePending);

  // Releasing the offer does not discard the layout: the next step publishes a new candidate of
  // the same revision instead of laying out the book again.
  ok(session.release(offer));
  const BackgroundAdvance again = ok(session.advance(first));
  EXPECT_EQ(again.status, CandidatePublished);
  const Artifact& candidate = again.candidate.value();
  EXPECT_EQ(candidate.revision_id, offer.revision_id);
  // The handoff changes the artifact but not the request: 1 stays in force.
  EXPECT_EQ(fields_of(ok(adopt_background_candidate({id, first.id, candidate.id}))), Ack(1, first.id, candidate.id));
  EXPECT_EQ(ok(session.advance(candidate)).status, Idle);

  const Artifact b0 = ok(session.turn(candidate, Direction::Previous));
  EXPECT_EQ(b0.previous, Navigation::SameRevision);
  // From index 4, two turns back lead to 2, the last page of chapter a, so the revision spans both
  // chapters.
  EXPECT_EQ(ok(session.turn(b0, Direction::Previous)).book_page_index, 2U);
  EXPECT_EQ(error_of(session.turn(candidate)), Error(VESK_NOT_PUBLISHED, "publication boundary is terminal"));
}

TEST(Background, YieldsToTheForegroundAndRefusesAnOutdatedView) {
  Session session(two_chapters());
  const Id id = session.id();
  const Artifact& first = session.first();
  // The budget is checked first, before the unknown artifact 9 or the lack of a visible one
  // matters.
  EXPECT_EQ(error_of(advance_background({id, 9, 0})), invalid("background top-level work budget must be non-zero"));
  // The first artifact has not been adopted, so it is itself the pending candidate. Once it is
  // released, the peek that remains does not make the background yield.
  EXPECT_EQ(error_of(adopt_background_candidate({id, 9, 9})), kYields);
  const Artifact peeked = ok(session.peek(first));
  ok(session.release(first));
  EXPECT_EQ(error_of(adopt_background_candidate({id, 9, 9})),
            invalid("background handoff requires a visible reader intent"));

  ok(session.commit({}, peeked));
  const Error outdated_view = stale("background expected visible artifact 1, but current visible artifact is 2");
  EXPECT_EQ(error_of(session.advance(first)), outdated_view);
  const Artifact offer = ok(session.advance(peeked)).candidate.value();
  EXPECT_EQ(error_of(adopt_background_candidate({id, first.id, offer.id})), outdated_view);

  const Artifact next = ok(session.turn(peeked));
  // The view is outdated here as well, but a pending foreground candidate is reported first.
  EXPECT_EQ(error_of(session.advance(first)), kYields);
  EXPECT_EQ(error_of(adopt_background_candidate({id, peeked.id, offer.id})), kYields);
  ok(session.adopt(peeked.id, next));
  // The offer was made for the request that was visible before, so adopting the next page leaves
  // it without standing, though it was never released.
  EXPECT_EQ(error_of(adopt_background_candidate({id, next.id, offer.id})),
            stale("background candidate is not pending for the visible intent"));
}

TEST(Background, SaysWhenItsCandidateShowsOtherText) {
  Layout with_cover = small_spread();
  with_cover.first_page_alone = true;
  const Session session(two_chapters(), with_cover);
  ok(session.adopt({}, session.first()));
  const BackgroundAdvance step = ok(session.advance(session.first()));
  // The first artifact pairs a0 with a1, but in the whole book a0 stands alone as the first page.
  // Adopting the candidate would take a1 out of view, hence the flag.
  EXPECT_EQ(text_of(session.first()), "a0|a1");
  EXPECT_EQ(text_of(step.candidate.value()), "a0");
  EXPECT_TRUE(step.moves_visible_content);
}

TEST(Background, FollowsAChangedLayoutAndKeepsAnOldOneOnlyWhileItIsHeld) {
  Session session(two_chapters(), small_page(), {.href = "a.xhtml", .progression = 1});
  const Artifact narrow = session.show_whole_book();
  ok(session.release(session.first()));

  Id visible = narrow.id;
  // Shows the same position in a layout, takes a step, and holds on to nothing but what is visible.
  const auto step_in = [&](const Layout& layout) {
    const Artifact local = ok(session.request(narrow.locator, layout));
    ok(session.adopt(visible, local));
    // The narrow artifact is spared because holding it is what keeps its revision; the tall ones
    // are let go at the next step.
    if (const Id replaced = std::exchange(visible, local.id); replaced != narrow.id) {
      ok(session.release({.id = replaced}));
    }
    const BackgroundAdvance step = ok(session.advance(local));
    ok(session.release(step.candidate.value()));
    // The candidate's fields are still read after its release, from the copy held in step.
    return std::tuple(step.status, step.candidate->revision_id == narrow.revision_id, step.candidate->book_page_count,
                      text_of(*step.candidate));
  };
  Layout tall = small_page();
  tall.viewport_height = 540;
  // Five pages become three: a0 and a1 share one, a2 has its own, and b fits on the last.
  EXPECT_EQ(step_in(tall), std::tuple(BookLaidOut, false, 3U, "a2"));
  EXPECT_EQ(step_in(small_page()), std::tuple(CandidatePublished, true, 5U, "a2"));
  // Nothing held the tall layout after the previous step, so it is laid out anew, whereas the
  // small one was found again through the narrow artifact.
  EXPECT_EQ(step_in(tall), std::tuple(BookLaidOut, false, 3U, "a2"));
  ok(session.release(narrow));
  // With the narrow artifact gone, the same small layout has to be made again and gets another
  // revision id.
  EXPECT_EQ(step_in(small_page()), std::tuple(BookLaidOut, false, 5U, "a2"));
}

}  // namespace
}  // namespace vesk::host
