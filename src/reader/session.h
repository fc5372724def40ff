// One open publication, and what its host shows of it. No artifact becomes visible by itself: a request, a peek or a
// background step only offers one, and the host adopts it, saying which artifact it believes to be visible. That way an
// answer that arrives late can never undo a newer one. A session belongs to its reader thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "reader/artifact_store.h"
#include "reader/navigation.h"
#include "reader/responses.h"

namespace vesk::reader {

class ReaderSession {
 public:
  static ReaderResult<ReaderSession> open(SessionId session_id, Bytes epub,
                                          std::optional<runtime::RuntimePinnedFontPolicyInput> pinned_fonts);

  const ReaderResult<Bytes>& publication_record() const { return publication_record_; }

  // The foreground. A request's id is used up once it has passed its checks, even if its work then fails.
  ReaderResult<ReaderArtifact> request_artifact(const ReaderArtifactRequest& request);
  ReaderResult<ReaderArtifact> request_adjacent(const ReaderAdjacentRequest& request);
  ReaderResult<ReaderArtifact> peek_adjacent(const ReaderAdjacentRequest& request);
  ReaderResult<ReaderForegroundHandoffAck> adopt_foreground_candidate(const ReaderForegroundHandoff& handoff);
  ReaderResult<ReaderForegroundHandoffAck> commit_peeked_artifact(const ReaderForegroundHandoff& handoff);
  // False when it was released before.
  ReaderResult<bool> release_artifact(ArtifactId id);

  // The background, which yields while a foreground candidate is pending.
  ReaderResult<ReaderBackgroundAdvance> advance_background_once(const ReaderBackgroundRequest& request);
  ReaderResult<ReaderBackgroundHandoffAck> adopt_background_candidate(const ReaderBackgroundHandoff& handoff);

  // Questions about a live artifact, which change nothing.
  ReaderResult<ReaderFootnote> read_footnote(ArtifactId id, const std::string& key);
  ReaderResult<ReaderResource> read_resource(ArtifactId id, const ReaderResourceRef& resource);
  ReaderResult<ReaderSearchResponse> search(const ReaderSearchRequest& request);
  ReaderResult<ReaderTextRangeGeometry> get_text_range_geometry(const ReaderTextRangeRequest& request);
  ReaderResult<ReaderExactSourceRangeResolution> resolve_exact_source_range(
      const ReaderExactSourceRangeRequest& request);

 private:
  // What the host shows. Its artifacts are live.
  struct ReaderVisibleIntent {
    RequestId request_id = 0;
    ArtifactId artifact_id = 0;
    ReaderLocator locator;
    runtime::LayoutConfig layout;
    std::optional<ArtifactId> background_candidate;
  };

  // The newest foreground artifact, until it is adopted. It is live.
  struct ReaderForegroundCandidate {
    ArtifactId artifact_id = 0;
    std::optional<ArtifactId> expected_visible;
  };

  ReaderSession(SessionId session_id, std::unique_ptr<runtime::RuntimeDocument> document,
                ReaderResult<Bytes> publication_record);

  std::optional<ArtifactId> visible_artifact() const;
  ReaderResult<void> require_session(SessionId session_id, std::string_view what) const;

  ReaderResult<void> validate_request_identity(SessionId session_id, RequestId request_id,
                                               std::string_view label) const;
  ReaderResult<const ReaderArtifactOwner*> validate_adjacent(const ReaderAdjacentRequest& request,
                                                             std::string_view label);
  // Without a ratio of its own, the request draws at the ratio of the last one that had one.
  Navigation accept_request(RequestId request_id, std::optional<double> render_ratio = std::nullopt);
  ReaderResult<ReaderArtifact> install_foreground_candidate(ReaderResult<ReaderArtifact> artifact);
  ReaderResult<void> validate_foreground_handoff_request(const ReaderForegroundHandoff& handoff) const;
  ReaderResult<void> require_foreground_visible(std::optional<ArtifactId> expected) const;
  ReaderForegroundHandoffAck show(ArtifactId id);

  ReaderResult<void> require_foreground_idle() const;
  ReaderResult<void> require_background_visible(ArtifactId expected) const;
  ReaderResult<BackgroundOutcome> take_background_step(std::optional<ReaderArtifact>& candidate);
  // Refused when the book has a chapter that is, and so can only be read chapter by chapter in this layout.
  ReaderResult<void> start_publication_once();
  ReaderResult<std::optional<ReaderArtifact>> try_publication_candidate();

  ReaderResult<void> validate_query(SessionId session_id, ArtifactId id, std::string_view label) const;

  SessionId session_id_;
  std::unique_ptr<runtime::RuntimeDocument> document_;
  ReaderResult<Bytes> publication_record_;
  ArtifactStore store_;
  RequestId last_request_id_ = 0;
  std::optional<ReaderVisibleIntent> visible_intent_;
  std::optional<ReaderForegroundCandidate> foreground_candidate_;
  // Where the whole book was refused once, and why, so that the background does not try again.
  struct RefusedBook {
    runtime::LayoutConfig layout;
    std::string message;
  };
  std::optional<RefusedBook> refused_book_;
};

}  // namespace vesk::reader
