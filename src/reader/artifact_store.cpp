#include "reader/artifact_store.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/fnv.h"
#include "base/result.h"

namespace vesk::reader {
namespace {

using enum ReaderAdjacentDirection;

std::uint64_t painted_digest(const std::vector<ReaderPage>& pages) {
  Fnv1a digest;
  for (const ReaderPage& page : pages) {
    digest.add_bytes(page.text);
    digest.add(page.text_length);
  }
  return digest.value();
}

}  // namespace

ReaderResult<void> ArtifactStore::require_room() const {
  if (artifacts_.size() < kMaxLiveArtifacts) return {};
  return reader_error(ReaderErrorKind::InvalidArgument,
                      fmt::format("live artifact cap {} reached; release an old artifact", kMaxLiveArtifacts));
}

ReaderResult<ReaderArtifactOwner*> ArtifactStore::find(ArtifactId id) {
  if (const auto found = artifacts_.find(id); found != artifacts_.end()) return &found->second;
  return reader_error(ReaderErrorKind::UnknownArtifact, fmt::format("unknown or released artifact: {}", id));
}

runtime::RuntimeRevision& ArtifactStore::revision(RevisionId id) const {
  const auto revision = document_->revisions().validate_revision_handle(owner_of(id).handle);
  invariant(revision.has_value(), "a revision lives as long as its owner");
  return **revision;
}

RevisionId ArtifactStore::add_revision(const runtime::RuntimeRevisionSummary& summary, runtime::LayoutConfig layout) {
  revisions_.emplace(next_revision_id_, ReaderRevisionOwner{summary.handle, std::move(layout), summary.spread_count});
  return next_revision_id_++;
}

void ArtifactStore::choose_publication_revision(const runtime::LayoutConfig& layout) {
  const std::optional<RevisionId> previous = std::exchange(publication_revision_, std::nullopt);
  for (const auto& [id, owner] : revisions_) {
    if (owner.is_whole_book() && owner.layout == layout) publication_revision_ = id;
  }
  if (previous) retire_if_unused(*previous);
}

ReaderResult<ReaderArtifact> ArtifactStore::publish(RevisionId revision_id, ResolvedArtifactTarget target,
                                                    RequestId request_id) {
  const ReaderRevisionOwner& owner = owner_of(revision_id);
  const std::size_t spread = target.position.spread_index;
  auto artifact =
      build_reader_artifact(document_->publication(), revision(revision_id), std::move(target), render_ratio_);
  if (!artifact) {
    retire_if_unused(revision_id);
    return artifact;
  }
  artifact->ids = {session_id_, request_id, revision_id, owner.handle.version, next_artifact_id_++};
  artifact->previous = reader_navigation(owner, spread, Previous);
  artifact->next = reader_navigation(owner, spread, Next);
  artifacts_[artifact->ids.artifact] = {.revision_id = revision_id,
                                        .request_id = request_id,
                                        .spread_index = spread,
                                        .locator = artifact->locator,
                                        .resources = artifact->resources,
                                        .painted_digest = painted_digest(artifact->pages)};
  return artifact;
}

ReaderResult<ReaderArtifact> ArtifactStore::publish_spread(RevisionId revision_id, std::size_t spread,
                                                           RequestId request_id) {
  const runtime::FragmentBuiltLayout& layout = revision(revision_id).built_layout;
  const std::size_t page = layout.spreads().spread_pages(spread).first;
  VESK_TRY(anchor, from_engine(runtime::get_page_reading_anchor(document_->sources(), layout, page)));
  // A chapter-local artifact names its place in one way only.
  if (anchor.locator.source_point && !owner_of(revision_id).is_whole_book()) anchor.locator.progression.reset();
  return publish(revision_id, {std::move(anchor.locator), anchor.position}, request_id);
}

ReaderResult<bool> ArtifactStore::release(ArtifactId id) {
  if (id < next_artifact_id_ && !artifacts_.contains(id)) return false;
  VESK_TRY(artifact, find(id));
  const RevisionId revision_id = artifact->revision_id;
  artifacts_.erase(id);
  retire_if_unused(revision_id);
  return true;
}

ReaderNavigation ArtifactStore::reader_navigation(const ReaderRevisionOwner& owner, std::size_t spread,
                                                  ReaderAdjacentDirection direction) const {
  if (adjacent_spread(owner, spread, direction)) return ReaderNavigation::SameRevision;
  const bool goes_on = !owner.is_whole_book() && reading_order_.adjacent(*owner.handle.chapter_index, direction);
  return goes_on ? ReaderNavigation::OtherChapter : ReaderNavigation::Terminal;
}

void ArtifactStore::retire_if_unused(RevisionId id) {
  const auto holds_it = [&](const auto& artifact) { return artifact.second.revision_id == id; };
  if (id == publication_revision_ || std::ranges::any_of(artifacts_, holds_it)) return;
  const auto released = document_->revisions().release_revision(owner_of(id).handle);
  invariant(released.has_value(), "a revision is retired once");
  revisions_.erase(id);
}

std::optional<std::size_t> adjacent_spread(const ReaderRevisionOwner& owner, std::size_t spread,
                                           ReaderAdjacentDirection direction) {
  if (direction == Previous) return spread > 0 ? std::optional(spread - 1) : std::nullopt;
  return spread + 1 < owner.spread_count ? std::optional(spread + 1) : std::nullopt;
}

}  // namespace vesk::reader
