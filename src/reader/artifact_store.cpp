/*
 * Artifacts come about in two steps. The `prepare` methods are const and all end in `build`, which
 * stamps the artifact with the next ids without using them up. `commit` then uses them up, stores
 * a new revision in the document and makes the artifact live. No other commit may therefore come
 * between the two steps. Releasing an artifact, or choosing another publication revision, ends in
 * `retire_if_unused`, which gives a revision back to the document once nothing holds it.
 */
#include "reader/artifact_store.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/debug_form.h"
#include "base/fnv.h"
#include "base/result.h"
#include "reader/wire/encode.h"
#include "reader/wire/frame.h"
#include "runtime/locate/chapter_file.h"

namespace vesk::reader {
namespace {

using enum ReaderAdjacentDirection;

// Covers the pages' texts and lengths in page order and no geometry, so the same text at other
// positions gives the same digest.
std::uint64_t painted_digest(const std::vector<ReaderPage>& pages) {
  Fnv1a digest;
  for (const ReaderPage& page : pages) {
    digest.add_bytes(page.text);
    digest.add(page.text_length);
  }
  return digest.value();
}

// What cannot be built of a chapter refuses it for the request that needed it.
std::unexpected<ReaderError> refused_chapter(const publication::LoadedEpubDocument& document,
                                             const runtime::FragmentBuiltLayout& layout, std::size_t page,
                                             std::string_view why) {
  const runtime::FragmentBackendChapter* chapter = layout.chapter_of_page(page);
  invariant(chapter != nullptr, "an artifact's page lies in a chapter of its revision");
  const std::string_view href = runtime::chapter_file_href(document, chapter->chapter_index);
  // The kind is `Refused` whatever failed underneath, even a size limit. Navigation depends on
  // that kind when it looks for the first chapter that can be shown.
  return reader_error(ReaderErrorKind::Refused, fmt::format("chapter {} cannot be shown: {}", quoted(href), why));
}

}  // namespace

// Five live artifacts leave room for one more, six do not. `commit` does not ask, so the cap holds
// through callers that check here first.
ReaderResult<void> ArtifactStore::require_room() const {
  if (artifacts_.size() < kMaxLiveArtifacts) return {};
  return reader_error(ReaderErrorKind::InvalidArgument,
                      fmt::format("live artifact cap {} reached; release an old artifact", kMaxLiveArtifacts));
}

// The pointer leads into a map node. It survives the insertion and removal of other artifacts and
// dies with the release of this one.
ReaderResult<ReaderArtifactOwner*> ArtifactStore::find(ArtifactId id) {
  if (const auto found = artifacts_.find(id); found != artifacts_.end()) return &found->second;
  return reader_error(ReaderErrorKind::UnknownArtifact, fmt::format("unknown or released artifact: {}", id));
}

runtime::RuntimeRevision& ArtifactStore::revision(RevisionId id) const {
  const auto revision = document_->revisions().validate_revision_handle(owner_of(id).handle);
  invariant(revision.has_value(), "a revision lives as long as its owner");
  return **revision;
}

// Ids are handed out in rising order, so a larger id means a newer revision.
RevisionId ArtifactStore::add_revision(const runtime::RuntimeRevisionSummary& summary, runtime::LayoutConfig layout) {
  revisions_.emplace(next_revision_id_, ReaderRevisionOwner{summary.handle, std::move(layout), summary.spread_count});
  return next_revision_id_++;
}

void ArtifactStore::choose_publication_revision(const runtime::LayoutConfig& layout) {
  // Cleared at once, so that no revision is current when none fits the layout.
  const std::optional<RevisionId> previous = std::exchange(publication_revision_, std::nullopt);
  // The map runs in ascending id order and the last match wins: if 2 and 5 both fit, 5 is chosen.
  for (const auto& [id, owner] : revisions_) {
    if (owner.is_whole_book() && owner.layout == layout) publication_revision_ = id;
  }
  // Must follow the choice, because retiring spares the current publication revision. If the same
  // one was chosen again, it stays.
  if (previous) retire_if_unused(*previous);
}

ReaderResult<PendingArtifact> ArtifactStore::prepare(RevisionId revision_id, ResolvedArtifactTarget target,
                                                     RequestId request_id, double render_ratio) const {
  return build(owner_of(revision_id), revision_id, revision(revision_id), std::move(target), request_id, render_ratio);
}

ReaderResult<PendingArtifact> ArtifactStore::prepare_new(runtime::RuntimeBuiltRevision revision,
                                                         runtime::LayoutConfig layout, ResolvedArtifactTarget target,
                                                         RequestId request_id, double render_ratio) const {
  const runtime::RuntimeRevision& built = *revision.revision;
  // The handle that the document will give it when it is stored.
  const ReaderRevisionOwner owner{.handle = {.id = revision.id, .chapter_index = built.chapter_index},
                                  .layout = layout,
                                  .spread_count = built.built_layout.spreads().count()};
  // The revision has no id yet, so it is built under the one that `commit` will give it.
  VESK_TRY(pending, build(owner, next_revision_id_, *revision.revision, std::move(target), request_id, render_ratio));
  pending.new_revision = std::move(revision);
  pending.layout = std::move(layout);
  return std::move(pending);
}

ReaderResult<PendingArtifact> ArtifactStore::prepare_spread(RevisionId revision_id, std::size_t spread,
                                                            RequestId request_id, double render_ratio) const {
  const runtime::FragmentBuiltLayout& layout = revision(revision_id).built_layout;
  const std::size_t page = layout.spreads().spread_pages(spread).first;
  auto anchor = runtime::get_page_reading_anchor(document_->sources(), layout, page);
  if (!anchor) return refused_chapter(document_->publication(), layout, page, anchor.error());
  // A chapter-local artifact names its place in one way only.
  if (anchor->locator.source_point && !owner_of(revision_id).is_whole_book()) anchor->locator.progression.reset();
  return prepare(revision_id, {std::move(anchor->locator), anchor->position}, request_id, render_ratio);
}

ReaderResult<PendingArtifact> ArtifactStore::build(const ReaderRevisionOwner& owner, RevisionId revision_id,
                                                   runtime::RuntimeRevision& revision, ResolvedArtifactTarget target,
                                                   RequestId request_id, double render_ratio) const {
  // Both are read before the target is moved into the builder. The page is needed afterwards to
  // name the chapter in a refusal.
  const std::size_t spread = target.position.spread_index;
  const std::size_t page = target.position.page_index;
  auto artifact = build_reader_artifact(document_->publication(), revision, std::move(target), render_ratio);
  if (!artifact) {
    return refused_chapter(document_->publication(), revision.built_layout, page, artifact.error().message);
  }
  // Ids and navigation must be set before encoding, because the record is made from the artifact
  // as it then stands. The artifact id is not used up here, so a failed build leaves no gap.
  artifact->ids = {session_id_, request_id, revision_id, owner.handle.version, next_artifact_id_};
  artifact->previous = reader_navigation(owner, spread, Previous);
  artifact->next = reader_navigation(owner, spread, Next);
  auto record = wire::encode_reader_artifact(*artifact);
  // An oversized record becomes an error and takes the same way out as a failed encoding. A record
  // of exactly the limit passes.
  if (record && record->size() > wire::kMaxArtifactBytes) record = exceeds_protocol_limits("artifact wire byte limit");
  if (!record) return refused_chapter(document_->publication(), revision.built_layout, page, record.error().message);
  artifact->record = std::move(*record);
  // The store keeps its own copies of the locator and resources, as the artifact itself goes to
  // the caller.
  ReaderArtifactOwner live{.revision_id = revision_id,
                           .request_id = request_id,
                           .spread_index = spread,
                           .locator = artifact->locator,
                           .resources = artifact->resources,
                           .painted_digest = painted_digest(artifact->pages)};
  return PendingArtifact{.artifact = std::move(*artifact), .owner = std::move(live)};
}

ReaderArtifact ArtifactStore::commit(PendingArtifact pending) {
  // Two artifacts prepared side by side would both carry, say, id 7. Committing the first moves
  // the counter to 8, and the second stops here.
  invariant(pending.artifact.ids.artifact == next_artifact_id_, "an artifact is committed as it was built");
  if (pending.new_revision) {
    // Checked before `add_revision`, which gives out this very id and moves the counter on.
    invariant(pending.owner.revision_id == next_revision_id_, "a new revision is committed as it was built");
    const runtime::RuntimeRevisionSummary summary = document_->store_revision(std::move(*pending.new_revision));
    add_revision(summary, std::move(pending.layout));
  }
  ++next_artifact_id_;
  artifacts_.emplace(pending.artifact.ids.artifact, std::move(pending.owner));
  return std::move(pending.artifact);
}

ReaderResult<bool> ArtifactStore::release(ArtifactId id) {
  // With 5 as the next id, releasing a live 3 gives true and releasing it again gives false, while
  // 9 was never given out and ends as `UnknownArtifact`.
  if (id < next_artifact_id_ && !artifacts_.contains(id)) return false;
  VESK_TRY(artifact, find(id));
  // Copied out, as `artifact` points into the entry that is erased next.
  const RevisionId revision_id = artifact->revision_id;
  artifacts_.erase(id);
  // After the erasure, or the artifact would still count as a holder of its revision.
  retire_if_unused(revision_id);
  return true;
}

ReaderNavigation ArtifactStore::reader_navigation(const ReaderRevisionOwner& owner, std::size_t spread,
                                                  ReaderAdjacentDirection direction) const {
  if (adjacent_spread(owner, spread, direction)) return ReaderNavigation::SameRevision;
  // The chapter index is read only for a chapter-local revision, which has one.
  const bool goes_on = !owner.is_whole_book() && reading_order_.adjacent(*owner.handle.chapter_index, direction);
  return goes_on ? ReaderNavigation::OtherChapter : ReaderNavigation::Terminal;
}

void ArtifactStore::retire_if_unused(RevisionId id) {
  const auto holds_it = [&](const auto& artifact) { return artifact.second.revision_id == id; };
  if (id == publication_revision_ || std::ranges::any_of(artifacts_, holds_it)) return;
  // The handle comes from the owner's entry, so the document releases the revision before that
  // entry is erased.
  const auto released = document_->revisions().release_revision(owner_of(id).handle);
  invariant(released.has_value(), "a revision is retired once");
  revisions_.erase(id);
}

std::optional<std::size_t> adjacent_spread(const ReaderRevisionOwner& owner, std::size_t spread,
                                           ReaderAdjacentDirection direction) {
  // Tested before subtracting, since the unsigned index would wrap below 0. Of 3 spreads, 0 has no
  // previous one and 2 no next one.
  if (direction == Previous) return spread > 0 ? std::optional(spread - 1) : std::nullopt;
  return spread + 1 < owner.spread_count ? std::optional(spread + 1) : std::nullopt;
}

}  // namespace vesk::reader
