#include "reader/navigation.h"

#include <algorithm>
#include <set>

#include "base/result.h"

namespace vesk::reader {
namespace {

// The href's fragment names an anchor as `anchor_id` does, and gives way with it. An href that is nothing but a
// fragment names no chapter at all, so cutting it would not lead into one.
std::optional<std::size_t> fragment_start(const ReaderLocator& locator) {
  const std::size_t hash = locator.href.find('#');
  return hash != std::string::npos && hash > 0 ? std::optional(hash) : std::nullopt;
}

// False when the locator is down to its href.
bool weaken(ReaderLocator& locator) {
  const std::optional<std::size_t> fragment = fragment_start(locator);
  if (!locator.is_exact() && !fragment) return std::exchange(locator.progression, std::nullopt).has_value();
  if (fragment) locator.href.resize(*fragment);
  locator = {.href = std::move(locator.href), .progression = locator.progression};
  return true;
}

}  // namespace

ReaderResult<ReaderArtifact> Navigation::go_to(const runtime::LayoutConfig& layout, ReaderLocator locator) {
  const bool at_start = locator.href.empty();
  auto artifact = create_revision_artifact(layout, locator);
  while (!artifact && artifact.error().kind == ReaderErrorKind::InvalidLocator && weaken(locator)) {
    artifact = create_revision_artifact(layout, locator);
  }
  if (artifact || artifact.error().kind != ReaderErrorKind::Refused || !at_start) return artifact;

  // The book begins where the first chapter that can be shown begins. When none can, the first refusal stands.
  auto first = document_.sources().validate_source_locator({});
  std::optional<std::size_t> chapter = first ? std::optional(first->chapter_index) : std::nullopt;
  while (chapter && (chapter = store_.reading_order().adjacent(*chapter, ReaderAdjacentDirection::Next))) {
    auto later = create_revision_artifact(layout, {.href = document_.sources().href_of(*chapter)});
    if (later || later.error().kind != ReaderErrorKind::Refused) return later;
  }
  return artifact;
}

ReaderResult<ReaderArtifact> Navigation::turn(const ReaderArtifactOwner& from, ReaderAdjacentDirection direction) {
  const ReaderRevisionOwner& owner = store_.owner_of(from.revision_id);
  if (const auto spread = adjacent_spread(owner, from.spread_index, direction)) {
    VESK_TRY(pending, store_.prepare_spread(from.revision_id, *spread, request_id_, render_ratio_));
    return store_.commit(std::move(pending));
  }
  const auto chapter =
      owner.is_whole_book() ? std::nullopt : store_.reading_order().adjacent(*owner.handle.chapter_index, direction);
  if (!chapter) return reader_error(ReaderErrorKind::NotPublished, "publication boundary is terminal");
  ReaderLocator edge{.href = document_.sources().href_of(*chapter)};
  if (direction == ReaderAdjacentDirection::Previous) edge.progression = 1;
  return create_revision_artifact(owner.layout, std::move(edge));
}

ReaderResult<ReaderArtifact> Navigation::create_revision_artifact(const runtime::LayoutConfig& layout,
                                                                  ReaderLocator locator) {
  auto validated = document_.sources().validate_source_locator(std::move(locator));
  // A chapter that cannot be read is refused, as it is when its layout needs it.
  const bool unreadable =
      !validated && validated.error().kind == runtime::RuntimeSourceLocatorErrorKind::SourceUnavailable;
  if (unreadable) validated.error().message.insert(0, runtime::kSourceLoad);
  VESK_TRY(target,
           from_engine(std::move(validated), unreadable ? ReaderErrorKind::Refused : ReaderErrorKind::InvalidLocator));
  for (const RevisionId id : reusable_revisions(layout, target)) {
    VESK_TRY(found,
             from_engine(document_.resolve_chapter_local_source_locator(store_.owner_of(id).handle, target.locator)));
    if (!found.position) continue;
    VESK_TRY(pending, store_.prepare(id, {std::move(found.locator), *found.position}, request_id_, render_ratio_));
    return store_.commit(std::move(pending));
  }

  VESK_TRY(built,
           from_revision(document_.build_chapter_local_revision({layout, target.locator, target.chapter_index})));
  auto& [revision, resolution] = built;
  if (!resolution.position) {
    return reader_error(ReaderErrorKind::NotPublished,
                        "exact locator cannot be published from the completed chapter-local revision");
  }
  VESK_TRY(pending,
           store_.prepare_new(std::move(revision), layout, {std::move(resolution.locator), *resolution.position},
                              request_id_, render_ratio_));
  return store_.commit(std::move(pending));
}

// The visible artifact's revision first, then the oldest. A position that is not exact only reuses a revision that
// already has an artifact for it.
std::vector<RevisionId> Navigation::reusable_revisions(const runtime::LayoutConfig& layout,
                                                       const runtime::CanonicalSourceLocator& target) const {
  std::set<RevisionId> fitting;
  for (const auto& [id, artifact] : store_.live()) {
    const ReaderRevisionOwner& owner = store_.owner_of(artifact.revision_id);
    if (owner.handle.chapter_index != target.chapter_index || owner.layout != layout) continue;
    if (target.locator.is_exact() || artifact.locator == target.locator) fitting.insert(artifact.revision_id);
  }
  std::vector<RevisionId> ordered(fitting.begin(), fitting.end());
  if (visible_) {
    const RevisionId shown = store_.live().at(*visible_).revision_id;
    std::ranges::stable_partition(ordered, [&](RevisionId id) { return id == shown; });
  }
  return ordered;
}

}  // namespace vesk::reader
