/*
 * Passes typed requests to the library's C functions as bytes and turns what comes back into
 * records or an error. Requests that are records enter at `send`, which encodes them and goes on
 * to `call`; calls with plain arguments enter at `call`, and those without a response at
 * `call_for_status`, where the status is checked for all three. The buffers live only as long as
 * one call. The one state shared here is the counter that `SessionId` draws its ids from.
 */
#include "host/client/calls.h"

#include <atomic>

namespace vesk::host {
namespace {

// The error buffer goes last, after the response buffer that `call` may have added. The message is
// copied into the Error, since the buffer is freed on return.
Result<> call_for_status(auto function, auto... arguments) {
  Buffer error;
  const VeskStatus status = function(arguments..., error.out());
  if (status != VESK_OK) return std::unexpected(Error{status, error.text()});
  return {};
}

template <class Response>
Result<Response> call(auto function, auto... arguments) {
  // `response` owns the bytes and frees them on return, so the decoded value must not keep a view
  // into them.
  Buffer response;
  HOST_CHECK(call_for_status(function, arguments..., response.out()));
  return decode<Response>(response.bytes());
}

template <class Response>
Result<Response> send(auto function, const auto& request) {
  // Kept in a local because the function gets only a pointer and a size, which must stay valid
  // until it returns.
  const Bytes message = encode(request);
  return call<Response>(function, request.session_id, message.data(), message.size());
}

const std::uint8_t* bytes_of(std::string_view text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

// Far above the ids that somebody would choose by hand.
std::atomic<Id> next_session_id = Id{1} << 32;

}  // namespace

VeskBuffer* Buffer::out() {
  // Frees what an earlier call left, so that a buffer can be filled again without a leak.
  vesk_buffer_free(&buffer_);
  return &buffer_;
}

// The increment is atomic, so sessions made on two threads at once still get different ids.
SessionId::SessionId() : id_(next_session_id++) {}

SessionId& SessionId::operator=(SessionId&& other) noexcept {
  // The session held until now passes to `other` and ends when that is destroyed, not at the
  // assignment.
  std::swap(id_, other.id_);
  return *this;
}

SessionId::~SessionId() {
  // Zero marks an object that was moved from, which has no session to end. The temporary Buffer
  // lives until the call returns; the status and the error text are dropped.
  if (id_ != 0) vesk_dispose(id_, Buffer().out());
}

Result<Artifact> open(ByteView epub, const ArtifactRequest& request, std::span<const PinnedFace> faces) {
  std::vector<VeskPinnedFontFace> records;
  for (const PinnedFace& face : faces) records.push_back(face.record());
  const Bytes message = encode(request);
  return call<Artifact>(vesk_open_with_pinned_fonts, epub.data(), epub.size(), message.data(), message.size(),
                        records.data(), static_cast<std::uint32_t>(records.size()));
}

Result<Artifact> open(ByteView epub, const ArtifactRequest& request) {
  const Bytes message = encode(request);
  return call<Artifact>(vesk_open, epub.data(), epub.size(), message.data(), message.size());
}

// Not for the id of a live `SessionId`, whose destructor would dispose of the same session again.
Result<> dispose(Id session_id) { return call_for_status(vesk_dispose, session_id); }

Result<Publication> read_publication(Id session_id) { return call<Publication>(vesk_read_publication, session_id); }

Result<Artifact> request_artifact(const ArtifactRequest& request) {
  return send<Artifact>(vesk_request_artifact, request);
}

Result<Artifact> request_adjacent(const AdjacentRequest& request) {
  return send<Artifact>(vesk_request_adjacent, request);
}

Result<Artifact> peek_adjacent(const AdjacentRequest& request) { return send<Artifact>(vesk_peek_adjacent, request); }

Result<ForegroundAck> adopt_foreground_candidate(const ForegroundHandoff& request) {
  return send<ForegroundAck>(vesk_adopt_foreground_candidate, request);
}

Result<ForegroundAck> commit_peeked_artifact(const ForegroundHandoff& request) {
  return send<ForegroundAck>(vesk_commit_peeked_artifact, request);
}

Result<> release_artifact(Id session_id, Id artifact_id) {
  return call_for_status(vesk_release_artifact, session_id, artifact_id);
}

Result<BackgroundAdvance> advance_background(const BackgroundRequest& request) {
  return send<BackgroundAdvance>(vesk_advance_background, request);
}

Result<BackgroundAck> adopt_background_candidate(const BackgroundHandoff& request) {
  return send<BackgroundAck>(vesk_adopt_background_candidate, request);
}

Result<SearchResponse> search(const SearchRequest& request) { return send<SearchResponse>(vesk_search, request); }

Result<TextRangeGeometry> get_text_range_geometry(const TextRangeRequest& request) {
  return send<TextRangeGeometry>(vesk_get_text_range_geometry, request);
}

Result<ExactSourceRange> resolve_exact_source_range(const ExactSourceRangeRequest& request) {
  return send<ExactSourceRange>(vesk_resolve_exact_source_range, request);
}

Result<Footnote> read_footnote(Id session_id, Id artifact_id, std::string_view key) {
  // The key goes as a pointer and a length, so it needs no terminating zero.
  return call<Footnote>(vesk_read_footnote, session_id, artifact_id, bytes_of(key), key.size());
}

Result<Resource> read_resource(Id session_id, Id artifact_id, const ResourceRef& resource) {
  return call<Resource>(vesk_read_resource, session_id, artifact_id, std::to_underlying(resource.kind),
                        bytes_of(resource.href), resource.href.size());
}

}  // namespace vesk::host
