// The way from the quick layout of one chapter to a layout of the whole book.
#include <fmt/core.h>

#include "base/result.h"
#include "reader/session.h"

namespace vesk::reader {

using enum ReaderErrorKind;

ReaderResult<ReaderBackgroundAdvance> ReaderSession::advance_background_once(const ReaderBackgroundRequest& request) {
  const ArtifactId visible = request.expected_visible_artifact_id;
  VESK_CHECK(require_session(request.session_id, "background request"));
  VESK_CHECK(require_id(visible, "expectedVisibleArtifactId"));
  if (request.work_budget == 0)
    return reader_error(InvalidArgument, "background top-level work budget must be non-zero");
  // Has to come before require_background_visible, which reads the intent without checking that
  // there is one.
  if (!visible_intent_) return reader_error(InvalidArgument, "background work requires a visible reader intent");
  VESK_CHECK(require_foreground_idle());
  VESK_CHECK(require_background_visible(visible));

  ReaderBackgroundAdvance advance{.intent_request_id = visible_intent_->request_id, .replaces_artifact_id = visible};
  VESK_ASSIGN(advance.outcome, take_background_step(advance.candidate));
  if (advance.candidate) {
    // Compares what the two artifacts paint, not their ids or revisions, so a candidate from
    // another revision with an equal digest does not count as moving the content.
    advance.moves_visible_content =
        store_.live().at(advance.candidate->ids.artifact).painted_digest != store_.live().at(visible).painted_digest;
  }
  return advance;
}

ReaderResult<ReaderBackgroundHandoffAck> ReaderSession::adopt_background_candidate(
    const ReaderBackgroundHandoff& handoff) {
  // Unpacks by position, so the names here must follow the order of the fields in
  // ReaderBackgroundHandoff.
  const auto [session_id, visible, candidate] = handoff;
  VESK_CHECK(require_session(session_id, "background handoff"));
  VESK_CHECK(require_id(visible, "expectedVisibleArtifactId"));
  VESK_CHECK(require_id(candidate, "candidateArtifactId"));
  VESK_CHECK(require_foreground_idle());
  if (!visible_intent_) return reader_error(InvalidArgument, "background handoff requires a visible reader intent");
  VESK_CHECK(require_background_visible(visible));
  // An empty optional equals no id, so this also refuses a handoff when nothing is pending.
  if (visible_intent_->background_candidate != candidate) {
    return reader_error(Stale, "background candidate is not pending for the visible intent");
  }
  // The lookup relies on release_artifact, which clears the pending candidate when that artifact
  // is released.
  if (store_.live().at(candidate).revision_id != store_.publication_revision()) {
    return reader_error(Stale, "background candidate no longer belongs to the active publication revision");
  }
  // The reader has not moved, so the intent keeps its position.
  visible_intent_->artifact_id = candidate;
  // With the candidate now visible and none pending, the next step finds the visible artifact in
  // the publication revision and answers Idle, as long as that revision is still the chosen one.
  visible_intent_->background_candidate.reset();
  return ReaderBackgroundHandoffAck{visible_intent_->request_id, visible, candidate};
}

ReaderResult<void> ReaderSession::require_foreground_idle() const {
  if (!foreground_candidate_) return {};
  return reader_error(Stale, "background work yields while foreground exact work or a candidate is pending");
}

ReaderResult<void> ReaderSession::require_background_visible(ArtifactId expected) const {
  if (expected == visible_intent_->artifact_id) return {};
  return reader_error(Stale, fmt::format("background expected visible artifact {}, but current visible artifact is {}",
                                         expected, visible_intent_->artifact_id));
}

// Does one stage per call and tells the host which. If the footnote index takes three steps and
// the book has no revision yet, three calls answer FootnoteIndexAdvanced and the fourth
// RevisionCreated. Further calls answer CandidatePending if that one brought a candidate, until it
// is adopted.
ReaderResult<BackgroundOutcome> ReaderSession::take_background_step(std::optional<ReaderArtifact>& candidate) {
  // Comes first because the tests below compare with the publication revision, which has to be the
  // one for the visible layout.
  store_.choose_publication_revision(visible_intent_->layout);
  if (store_.live().at(visible_intent_->artifact_id).revision_id == store_.publication_revision()) {
    return BackgroundOutcome::Idle;
  }
  if (visible_intent_->background_candidate) return BackgroundOutcome::CandidatePending;
  VESK_CHECK(store_.require_room());

  if (!document_->has_publication_footnote_index()) {
    document_->advance_publication_footnote_index_once();
    return BackgroundOutcome::FootnoteIndexAdvanced;
  }
  // Must be read before start_publication_once, which sets the publication revision. A new
  // revision is reported as RevisionCreated even when it yields no candidate; a later call then
  // tries for one again.
  const bool needs_revision = !store_.publication_revision();
  if (needs_revision) VESK_CHECK(start_publication_once());
  VESK_ASSIGN(candidate, try_publication_candidate());
  if (needs_revision) return BackgroundOutcome::RevisionCreated;
  return candidate ? BackgroundOutcome::CandidatePublished : BackgroundOutcome::Idle;
}

// The whole book is stored once it is laid out, even when the spread at the reader's place cannot be shown: the host
// sees no revision, only artifacts.
ReaderResult<void> ReaderSession::start_publication_once() {
  const runtime::LayoutConfig& layout = visible_intent_->layout;
  // Only the last refusal is remembered. The same layout gets the stored message without another
  // build, while a different layout is tried and, if refused, takes its place.
  if (!refused_book_ || refused_book_->layout != layout) {
    auto built = from_revision(document_->build_revision(layout));
    if (built) {
      store_.add_revision(document_->store_revision(std::move(*built)), layout);
      // Chosen again now that the revision is in the store, because try_publication_candidate
      // reads the publication revision without checking that there is one.
      store_.choose_publication_revision(layout);
      return {};
    }
    refused_book_ = {layout, std::move(built.error().message)};
  }
  return reader_error(Refused, fmt::format("there is no layout of the whole book, so its chapters are shown one at a "
                                           "time: {}",
                                           refused_book_->message));
}

// An empty result means that the reader's position has no page in the whole-book layout, which is
// not an error. Other failures to resolve the locator, or to prepare the spread, are returned as
// errors.
ReaderResult<std::optional<ReaderArtifact>> ReaderSession::try_publication_candidate() {
  const RevisionId revision = *store_.publication_revision();
  auto found = runtime::resolve_source_locator(document_->sources(), store_.revision(revision).built_layout,
                                               visible_intent_->locator);
  // The reader can go on in the chapter's own layout, so a position without a page is no reason to end the session.
  if (!found && found.error().kind == runtime::RuntimeSourceLocatorErrorKind::InvalidSelector) return std::nullopt;
  VESK_TRY(resolution, from_engine(std::move(found)));
  if (!resolution.position) return std::nullopt;

  // Uses the request id of the visible intent, so background work takes no id from the host's
  // sequence and makes no foreground request stale.
  VESK_TRY(pending, store_.prepare_spread(revision, resolution.position->spread_index, visible_intent_->request_id,
                                          store_.render_ratio()));
  ReaderArtifact artifact = store_.commit(std::move(pending));
  // Recorded so that the next step does not make a second candidate and the handoff can be matched
  // against this one.
  visible_intent_->background_candidate = artifact.ids.artifact;
  return artifact;
}

}  // namespace vesk::reader
