/*
 * Holds revisions under their ids and checks a handle before it gives access or removes anything.
 * Both ways of release go through the same removal, and differ in whether the revision is then
 * queued for gradual teardown or destroyed at once.
 */
#include "runtime/revision/revision_store.h"

#include <fmt/core.h>

#include "base/result.h"

namespace vesk::runtime {
namespace {

using enum RuntimeRevisionErrorKind;

constexpr std::size_t kCleanupStepsPerCall = 64;

std::unexpected<RuntimeRevisionError> not_found(const RuntimeRevisionHandle& handle) {
  return revision_error(RevisionNotFound,
                        fmt::format("unknown {}revision: {}", handle.chapter_index ? "chapter-local " : "", handle.id));
}

std::unexpected<RuntimeRevisionError> stale(const RuntimeRevisionHandle& handle) {
  const std::string what =
      handle.chapter_index ? "chapter-local revision version" : "revision version for " + handle.id;
  return revision_error(StaleVersion,
                        fmt::format("stale {}: expected {}, got {}", what, RuntimeRevision::kVersion, handle.version));
}

}  // namespace

std::string RevisionStore::allocate_id() { return fmt::format("rev-{}", next_revision_id_++); }

RuntimeRevisionHandle RevisionStore::insert_new_revision(std::string id, std::unique_ptr<RuntimeRevision> revision) {
  // Filled in before the next line moves the id and the revision away.
  RuntimeRevisionHandle handle{.id = id, .chapter_index = revision->chapter_index};
  const bool is_new = revisions_.emplace(std::move(id), std::move(revision)).second;
  invariant(is_new, "runtime revision id must be unique");
  return handle;
}

RevisionResult<RuntimeRevision*> RevisionStore::validate_revision_handle(const RuntimeRevisionHandle& handle) const {
  const auto found = revisions_.find(handle.id);
  if (found == revisions_.end()) return not_found(handle);
  RuntimeRevision* const revision = found->second.get();
  // A handle of the wrong kind counts as unknown, and this comes before the version check, so it
  // is never reported as stale.
  if (revision->chapter_index.has_value() != handle.chapter_index.has_value()) return not_found(handle);
  if (handle.version != RuntimeRevision::kVersion) return stale(handle);
  // Both have a chapter or both lack one by now, so only two different chapters fail here, such as
  // a handle for 5 on a revision of 3.
  if (handle.chapter_index != revision->chapter_index) {
    return revision_error(CoordinateMismatch, "chapter-local handle coordinate does not own the revision");
  }
  return revision;
}

RevisionResult<void> RevisionStore::release_revision(const RuntimeRevisionHandle& handle) {
  VESK_TRY(revision, remove(handle));
  cleanup_queue_.enqueue(std::move(revision));
  // The revision just queued takes part in these steps, so a small one may be gone already on
  // return.
  advance_cleanup();
  return {};
}

RevisionResult<void> RevisionStore::release_revision_immediately(const RuntimeRevisionHandle& handle) {
  VESK_CHECK(remove(handle));
  return {};
}

void RevisionStore::advance_cleanup() { cleanup_queue_.advance(kCleanupStepsPerCall); }

RevisionResult<std::unique_ptr<RuntimeRevision>> RevisionStore::remove(const RuntimeRevisionHandle& handle) {
  VESK_CHECK(validate_revision_handle(handle));
  // The check above has found the id, so the extracted node is not empty.
  return std::move(revisions_.extract(handle.id).mapped());
}

}  // namespace vesk::runtime
