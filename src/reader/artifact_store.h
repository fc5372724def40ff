// A session's live artifacts and the revisions that they hold. A revision is retired with its last artifact, except the
// current one of the whole book, which stays for the background to publish from. Ids count up from 1 and never return.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "reader/artifact_builder.h"
#include "reader/reading_order.h"
#include "runtime/runtime_document.h"

namespace vesk::reader {

struct ReaderRevisionOwner {
  runtime::RuntimeRevisionHandle handle;
  runtime::LayoutConfig layout;  // As the host asked for it, which a chapter-local revision departs from.
  std::size_t spread_count = 0;

  bool is_whole_book() const { return !handle.chapter_index; }
};

struct ReaderArtifactOwner {
  RevisionId revision_id = 0;
  RequestId request_id = 0;
  std::size_t spread_index = 0;
  ReaderLocator locator;
  std::vector<ReaderResourceRef> resources;
  std::uint64_t painted_digest = 0;  // Of its pages' texts.
  bool is_peeked = false;            // And not committed yet.
};

// An artifact built aside, with its revision when that is new. Nothing refers to it until it is committed, so a request
// that fails before then has changed nothing.
struct PendingArtifact {
  ReaderArtifact artifact;
  ReaderArtifactOwner owner;
  std::optional<runtime::RuntimeBuiltRevision> new_revision;
  runtime::LayoutConfig layout;  // Of the new revision.
};

class ArtifactStore {
 public:
  static constexpr std::size_t kMaxLiveArtifacts = 6;

  ArtifactStore(SessionId session_id, runtime::RuntimeDocument& document)
      : session_id_(session_id), document_(&document), reading_order_(document.publication()) {}

  // Device pixels per CSS px, for the artifacts published from now on.
  void set_render_ratio(double ratio) { render_ratio_ = ratio; }
  double render_ratio() const { return render_ratio_; }

  ReaderResult<void> require_room() const;
  const ReadingOrder& reading_order() const { return reading_order_; }
  const std::map<ArtifactId, ReaderArtifactOwner>& live() const { return artifacts_; }
  // Never null.
  ReaderResult<ReaderArtifactOwner*> find(ArtifactId id);

  const ReaderRevisionOwner& owner_of(RevisionId id) const { return revisions_.at(id); }
  runtime::RuntimeRevision& revision(RevisionId id) const;
  RevisionId add_revision(const runtime::RuntimeRevisionSummary& summary, runtime::LayoutConfig layout);

  std::optional<RevisionId> publication_revision() const { return publication_revision_; }
  // Makes the newest whole-book revision with that layout the current one, if there is any.
  void choose_publication_revision(const runtime::LayoutConfig& layout);

  // Builds an artifact of a stored revision, or of one that is not stored yet, and its wire record. Whatever fails on
  // the way refuses the chapter of the spread's first page, and changes nothing.
  ReaderResult<PendingArtifact> prepare(RevisionId revision_id, ResolvedArtifactTarget target, RequestId request_id,
                                        double render_ratio) const;
  ReaderResult<PendingArtifact> prepare_new(runtime::RuntimeBuiltRevision revision, runtime::LayoutConfig layout,
                                            ResolvedArtifactTarget target, RequestId request_id,
                                            double render_ratio) const;
  // The artifact stands for the position where the spread's first page begins.
  ReaderResult<PendingArtifact> prepare_spread(RevisionId revision_id, std::size_t spread, RequestId request_id,
                                               double render_ratio) const;
  // Makes it live, and stores its revision if that is new. It cannot fail.
  ReaderArtifact commit(PendingArtifact pending);

  // False when it was released before.
  ReaderResult<bool> release(ArtifactId id);

 private:
  ReaderResult<PendingArtifact> build(const ReaderRevisionOwner& owner, RevisionId revision_id,
                                      runtime::RuntimeRevision& revision, ResolvedArtifactTarget target,
                                      RequestId request_id, double render_ratio) const;
  ReaderNavigation reader_navigation(const ReaderRevisionOwner& owner, std::size_t spread,
                                     ReaderAdjacentDirection direction) const;
  void retire_if_unused(RevisionId id);

  SessionId session_id_;
  runtime::RuntimeDocument* document_;
  ReadingOrder reading_order_;
  double render_ratio_ = 1;
  std::map<RevisionId, ReaderRevisionOwner> revisions_;
  std::map<ArtifactId, ReaderArtifactOwner> artifacts_;
  std::optional<RevisionId> publication_revision_;
  RevisionId next_revision_id_ = 1;
  ArtifactId next_artifact_id_ = 1;
};

// A revision that the engine was asked to build, as the session answers it.
template <typename T>
ReaderResult<T> from_revision(runtime::RevisionResult<T> result) {
  const bool refused = !result && result.error().kind == runtime::RuntimeRevisionErrorKind::ChapterRefused;
  return from_engine(std::move(result), refused ? ReaderErrorKind::Refused : ReaderErrorKind::Engine);
}

// The neighbouring spread of the same revision, if there is one.
std::optional<std::size_t> adjacent_spread(const ReaderRevisionOwner& owner, std::size_t spread,
                                           ReaderAdjacentDirection direction);

}  // namespace vesk::reader
