// A document's live revisions. They are reached only through handles, which are checked at every use, and no id is ever
// issued twice, so a handle that outlives its revision finds nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "runtime/revision/cleanup_queue.h"
#include "runtime/revision/revision.h"

namespace vesk::runtime {

struct RuntimeRevisionHandle {
  std::string id;
  std::uint32_t version = RuntimeRevision::kVersion;
  std::optional<std::size_t> chapter_index;  // The coordinate of a chapter-local revision.

  bool operator==(const RuntimeRevisionHandle&) const = default;
};

enum class RuntimeRevisionErrorKind : std::uint8_t {
  InvalidTarget,  // The locator makes no sense, or names another chapter.
  RevisionNotFound,
  StaleVersion,
  CoordinateMismatch,
  ChapterRefused,  // A chapter cannot be read, or styled, or laid out. Nothing has changed.
  OperationFailed,
};

struct RuntimeRevisionError {
  RuntimeRevisionErrorKind kind = RuntimeRevisionErrorKind::OperationFailed;
  std::string message;
};

template <typename T>
using RevisionResult = std::expected<T, RuntimeRevisionError>;

inline std::unexpected<RuntimeRevisionError> revision_error(RuntimeRevisionErrorKind kind, std::string message) {
  return std::unexpected(RuntimeRevisionError{kind, std::move(message)});
}

class RevisionStore {
 public:
  // A build takes its id first, and has used it up even if it fails.
  std::string allocate_id();
  RuntimeRevisionHandle insert_new_revision(std::string id, std::unique_ptr<RuntimeRevision> revision);

  // Never null.
  RevisionResult<RuntimeRevision*> validate_revision_handle(const RuntimeRevisionHandle& handle) const;

  // Queues the revision's teardown and advances the queue.
  RevisionResult<void> release_revision(const RuntimeRevisionHandle& handle);
  RevisionResult<void> release_revision_immediately(const RuntimeRevisionHandle& handle);

  void advance_cleanup();
  void finish_cleanup() { cleanup_queue_.drain_sync(); }

 private:
  RevisionResult<std::unique_ptr<RuntimeRevision>> remove(const RuntimeRevisionHandle& handle);

  std::map<std::string, std::unique_ptr<RuntimeRevision>> revisions_;
  RuntimeCleanupQueue cleanup_queue_;
  std::uint64_t next_revision_id_ = 1;
};

}  // namespace vesk::runtime
