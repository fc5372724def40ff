// Finds or makes the revision that a foreground request needs, and publishes an artifact from it.
#pragma once

#include <optional>

#include "reader/artifact_store.h"

namespace vesk::reader {

// Serves one request. It builds the artifact aside, with its revision if that is new, and commits it to the store only
// when all of it has succeeded: a request that fails has changed nothing.
class Navigation {
 public:
  Navigation(runtime::RuntimeDocument& document, ArtifactStore& store, std::optional<ArtifactId> visible,
             RequestId request_id, double render_ratio)
      : document_(document), store_(store), visible_(visible), request_id_(request_id), render_ratio_(render_ratio) {}

  // A position that its chapter does not have gives way to its progression, and that to the start of the chapter. The
  // start of the book, a locator without an href, passes over the chapters that are refused.
  ReaderResult<ReaderArtifact> go_to(const runtime::LayoutConfig& layout, ReaderLocator locator);

  // A whole-book artifact leads to whole-book ones; a chapter-local one leads on into the next chapter.
  ReaderResult<ReaderArtifact> turn(const ReaderArtifactOwner& from, ReaderAdjacentDirection direction);

 private:
  ReaderResult<ReaderArtifact> create_revision_artifact(const runtime::LayoutConfig& layout, ReaderLocator locator);
  std::vector<RevisionId> reusable_revisions(const runtime::LayoutConfig& layout,
                                             const runtime::CanonicalSourceLocator& target) const;

  runtime::RuntimeDocument& document_;
  ArtifactStore& store_;
  std::optional<ArtifactId> visible_;
  RequestId request_id_;
  double render_ratio_;
};

}  // namespace vesk::reader
