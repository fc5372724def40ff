// Opening, and the foreground.
#include "reader/session.h"

#include <fmt/core.h>

#include "base/debug_form.h"
#include "base/result.h"
#include "reader/layout_request.h"
#include "reader/wire/encode.h"

namespace vesk::reader {

using enum ReaderErrorKind;

ReaderResult<ReaderSession> ReaderSession::open(SessionId session_id, Bytes epub,
                                                std::optional<runtime::RuntimePinnedFontPolicyInput> pinned_fonts) {
  using runtime::RuntimeDocument;
  VESK_CHECK(require_id(session_id, "sessionId", WrongSession));
  VESK_TRY(document, from_engine(pinned_fonts ? RuntimeDocument::open_owned_with_pinned_font_policy(
                                                    std::move(epub), std::move(*pinned_fonts))
                                              : RuntimeDocument::open_owned(std::move(epub))));
  VESK_TRY(publication, build_reader_publication(session_id, document->publication()));
  // A record too large for the wire fails only the calls that ask for it.
  return ReaderSession(session_id, std::move(document), wire::encode_reader_publication(publication));
}

// The members are initialised in the order of their declaration, so document_ already owns the
// document when store_ is built from it. The parameter has been moved from by then, which is why
// store_ takes the member.
ReaderSession::ReaderSession(SessionId session_id, std::unique_ptr<runtime::RuntimeDocument> document,
                             ReaderResult<Bytes> publication_record)
    : session_id_(session_id),
      document_(std::move(document)),
      publication_record_(std::move(publication_record)),
      store_(session_id, *document_) {}

// All the checks, the conversion of the layout among them, come before accept_request. A request
// that they refuse has not used up its id and leaves the pending candidate as it was.
ReaderResult<ReaderArtifact> ReaderSession::request_artifact(const ReaderArtifactRequest& request) {
  VESK_CHECK(validate_request_identity(request.session_id, request.request_id, "artifact"));
  if (request.text_profile == ReaderTextProfile::PositionedGlyphs) {
    return reader_error(Unsupported, "positioned glyph output is not available in the reader protocol yet");
  }
  VESK_CHECK(store_.require_room());
  VESK_TRY(layout, layout_config(request.layout));
  auto artifact = accept_request(request.request_id, request.layout.render_ratio).go_to(layout, request.locator);
  // Turning from the artifacts that stay live keeps to the ratio that they were drawn for.
  if (artifact) store_.set_render_ratio(request.layout.render_ratio);
  return install_foreground_candidate(std::move(artifact));
}

ReaderResult<ReaderArtifact> ReaderSession::request_adjacent(const ReaderAdjacentRequest& request) {
  VESK_TRY(from, validate_adjacent(request, "adjacent"));
  return install_foreground_candidate(accept_request(request.request_id).turn(*from, request.direction));
}

// Unlike request_adjacent, this leaves foreground_candidate_ alone and marks the artifact instead,
// so that commit_peeked_artifact will take it. It still uses up a request id.
ReaderResult<ReaderArtifact> ReaderSession::peek_adjacent(const ReaderAdjacentRequest& request) {
  VESK_TRY(from, validate_adjacent(request, "peek"));
  auto artifact = accept_request(request.request_id).turn(*from, request.direction);
  if (artifact) store_.find(artifact->ids.artifact).value()->is_peeked = true;
  return artifact;
}

ReaderResult<ReaderForegroundHandoffAck> ReaderSession::adopt_foreground_candidate(
    const ReaderForegroundHandoff& handoff) {
  VESK_CHECK(validate_foreground_handoff_request(handoff));
  VESK_CHECK(require_foreground_visible(handoff.expected_visible_artifact_id));
  VESK_TRY(candidate, store_.find(handoff.candidate_artifact_id));
  if (!foreground_candidate_) return reader_error(Stale, "no foreground candidate is pending");
  // The candidate must be the pending one, made while the same artifact was visible, and from the
  // newest accepted request. The last test matters after a peek, which does not replace the
  // candidate: if the candidate came from request 5 and a peek was accepted as 6, adopting it is
  // Stale.
  if (foreground_candidate_->artifact_id != handoff.candidate_artifact_id ||
      foreground_candidate_->expected_visible != handoff.expected_visible_artifact_id ||
      candidate->request_id != last_request_id_) {
    return reader_error(Stale, "foreground candidate no longer matches the latest request intent");
  }
  return show(handoff.candidate_artifact_id);
}

// The request id is not compared with the newest one here, so a peeked artifact can still be
// committed after later requests, as long as it is live and the host is right about what is
// visible.
ReaderResult<ReaderForegroundHandoffAck> ReaderSession::commit_peeked_artifact(const ReaderForegroundHandoff& handoff) {
  VESK_CHECK(validate_foreground_handoff_request(handoff));
  const auto candidate = store_.find(handoff.candidate_artifact_id);
  // An id that the store does not find gets the same answer as an artifact that was never peeked
  // or has already been committed; the store's own error is dropped.
  if (!candidate || !(*candidate)->is_peeked) {
    return reader_error(InvalidArgument, "commit candidate was not produced by peek");
  }
  VESK_CHECK(require_foreground_visible(handoff.expected_visible_artifact_id));
  (*candidate)->is_peeked = false;
  return show(handoff.candidate_artifact_id);
}

ReaderResult<bool> ReaderSession::release_artifact(ArtifactId id) {
  VESK_CHECK(require_id(id, "artifactId"));
  VESK_TRY(released, store_.release(id));
  // Without a visible artifact the intent has nothing to describe, and its background candidate is
  // forgotten with it. A foreground candidate goes too, because it expects the artifact that has
  // just gone and could no longer be adopted.
  if (id == visible_artifact()) {
    visible_intent_.reset();
    foreground_candidate_.reset();
  }
  // Left set, a released candidate would keep require_foreground_idle failing and so hold up the
  // background.
  if (foreground_candidate_ && foreground_candidate_->artifact_id == id) foreground_candidate_.reset();
  // Left set, it would make each background step answer CandidatePending, and
  // adopt_background_candidate would look up an artifact that is no longer live.
  if (visible_intent_ && visible_intent_->background_candidate == id) visible_intent_->background_candidate.reset();
  return released;
}

std::optional<ArtifactId> ReaderSession::visible_artifact() const {
  return visible_intent_ ? std::optional(visible_intent_->artifact_id) : std::nullopt;
}

ReaderResult<void> ReaderSession::require_session(SessionId session_id, std::string_view what) const {
  if (session_id == session_id_) return {};
  return reader_error(WrongSession, fmt::format("{} belongs to a different or invalid session", what));
}

// Only compares the id. It is recorded by accept_request, once the caller's other checks have
// passed too.
ReaderResult<void> ReaderSession::validate_request_identity(SessionId session_id, RequestId request_id,
                                                            std::string_view label) const {
  VESK_CHECK(require_session(session_id, std::string(label) + " request"));
  VESK_CHECK(require_id(request_id, "requestId"));
  if (request_id > last_request_id_) return {};
  return reader_error(Stale, fmt::format("requestId {} is not newer than {}", request_id, last_request_id_));
}

// Returns a pointer to the store's own entry, from which turn then starts. The check for room
// stands here so that a full store is reported before the id is used up.
ReaderResult<const ReaderArtifactOwner*> ReaderSession::validate_adjacent(const ReaderAdjacentRequest& request,
                                                                          std::string_view label) {
  VESK_CHECK(validate_request_identity(request.session_id, request.request_id, label));
  VESK_CHECK(require_id(request.from_artifact_id, "fromArtifactId"));
  VESK_CHECK(store_.require_room());
  return store_.find(request.from_artifact_id);
}

// From here on the id counts as used, whatever the navigation returns. The navigation gets the
// artifact that is visible at this moment.
Navigation ReaderSession::accept_request(RequestId request_id, std::optional<double> render_ratio) {
  last_request_id_ = request_id;
  return {*document_, store_, visible_artifact(), request_id, render_ratio.value_or(store_.render_ratio())};
}

// A request that fails leaves no candidate at all: the one before it is out of date either way.
ReaderResult<ReaderArtifact> ReaderSession::install_foreground_candidate(ReaderResult<ReaderArtifact> artifact) {
  foreground_candidate_.reset();
  // Remembers what was visible when the candidate was made, so that adoption can compare it with
  // what the host expects.
  if (artifact) foreground_candidate_ = {artifact->ids.artifact, visible_artifact()};
  return artifact;
}

ReaderResult<void> ReaderSession::validate_foreground_handoff_request(const ReaderForegroundHandoff& handoff) const {
  VESK_CHECK(require_session(handoff.session_id, "foreground handoff"));
  if (handoff.expected_visible_artifact_id) {
    VESK_CHECK(require_id(*handoff.expected_visible_artifact_id, "expectedVisibleArtifactId"));
  }
  return require_id(handoff.candidate_artifact_id, "candidateArtifactId");
}

// Two empty values are equal, so the first adoption passes when the host names no visible
// artifact.
ReaderResult<void> ReaderSession::require_foreground_visible(std::optional<ArtifactId> expected) const {
  if (expected == visible_artifact()) return {};
  return reader_error(Stale, fmt::format("foreground expected visible artifact {}, but current visible artifact is {}",
                                         debug_form(expected), debug_form(visible_artifact())));
}

// The id must be live, which both callers have checked with find.
ReaderForegroundHandoffAck ReaderSession::show(ArtifactId id) {
  const ReaderArtifactOwner& artifact = store_.live().at(id);
  // Built before the intent is overwritten, since it needs the artifact being replaced: with 4
  // visible, showing 9 reports 4 as replaced and 9 as visible.
  const ReaderForegroundHandoffAck ack{artifact.request_id, visible_artifact(), id};
  // The layout comes from the artifact's revision, so the background lays out the whole book just
  // as this artifact was laid out. The background candidate is left empty, which drops one that
  // was pending for the previous intent.
  visible_intent_ = {artifact.request_id, id, artifact.locator, store_.owner_of(artifact.revision_id).layout};
  foreground_candidate_.reset();
  return ack;
}

}  // namespace vesk::reader
