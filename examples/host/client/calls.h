// The functions of vesk.h, one for one, with values in place of buffers. They keep no state and add no rule: ids, order
// and releasing are the caller's to get right. book_reader.h shows how.

#pragma once

#include <span>
#include <string_view>

#include "host/client/pinned_face.h"
#include "host/client/records.h"

namespace vesk::host {

/// A VeskBuffer that frees itself.
class Buffer {
 public:
  Buffer() = default;
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  ~Buffer() { vesk_buffer_free(&buffer_); }

  /// Empties it, for a call to fill.
  VeskBuffer* out();
  ByteView bytes() const { return {buffer_.ptr, buffer_.len}; }
  std::string text() const { return {bytes().begin(), bytes().end()}; }

 private:
  VeskBuffer buffer_{};
};

/// Owns a session id, one that no other SessionId of the process has, and ends its session.
class SessionId {
 public:
  SessionId();
  SessionId(SessionId&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  SessionId& operator=(SessionId&& other) noexcept;
  ~SessionId();

  operator Id() const { return id_; }

 private:
  Id id_;
};

Result<Artifact> open(ByteView epub, const ArtifactRequest& request, std::span<const PinnedFace> faces);
Result<Artifact> open(ByteView epub, const ArtifactRequest& request);
Result<> dispose(Id session_id);
Result<Publication> read_publication(Id session_id);

Result<Artifact> request_artifact(const ArtifactRequest& request);
Result<Artifact> request_adjacent(const AdjacentRequest& request);
Result<Artifact> peek_adjacent(const AdjacentRequest& request);
Result<ForegroundAck> adopt_foreground_candidate(const ForegroundHandoff& request);
Result<ForegroundAck> commit_peeked_artifact(const ForegroundHandoff& request);
Result<> release_artifact(Id session_id, Id artifact_id);

Result<BackgroundAdvance> advance_background(const BackgroundRequest& request);
Result<BackgroundAck> adopt_background_candidate(const BackgroundHandoff& request);

Result<SearchResponse> search(const SearchRequest& request);
Result<TextRangeGeometry> get_text_range_geometry(const TextRangeRequest& request);
Result<ExactSourceRange> resolve_exact_source_range(const ExactSourceRangeRequest& request);
Result<Footnote> read_footnote(Id session_id, Id artifact_id, std::string_view key);
Result<Resource> read_resource(Id session_id, Id artifact_id, const ResourceRef& resource);

}  // namespace vesk::host
