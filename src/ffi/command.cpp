/*
 * Packs requests to a reader session into commands, each a response name and a closure that runs
 * later, when it is given the session. The closure calls the session, then encodes what it answers
 * into bytes. Building a command touches no session. Nearly all go through `mutation` or `query`,
 * which differ in what a failed encoding means: the end of the session for the first, an ordinary
 * error for the second.
 */
#include "ffi/command.h"

#include "base/result.h"
#include "reader/session.h"
#include "reader/wire/encode.h"

namespace vesk::ffi::command {
namespace {

namespace wire = reader::wire;
using reader::ReaderSession;

constexpr std::string_view kUnencodable = "reader session terminated after a committed mutation could not be encoded: ";

// A session operation builds what it needs aside and commits it only once all of it has succeeded, so any failure that
// it answers has left the session as it was. What it has committed was encoded beforehand; a response that still cannot
// be encoded is a broken invariant, and ends the session.
template <typename Operation, typename Encode, typename... Arguments>
Command mutation(std::string_view response_name, Operation operation, Encode encode, Arguments... arguments) {
  // The closure owns its arguments, so they outlive the caller's. It passes them on as constants,
  // so a run does not use them up.
  return {response_name, [=, ... arguments = std::move(arguments)](ReaderSession& session) -> FfiResult<Bytes> {
            auto result = (session.*operation)(arguments...);
            // Nothing was committed, so the reader's error is passed on as an ordinary one and the
            // session can go on.
            if (!result) return std::unexpected(FfiError::from(std::move(result.error())));
            reader::ReaderResult<Bytes> response = encode(std::move(*result));
            // The change is already committed and cannot be answered with a plain error, which
            // would suggest that it never happened. The encoder's message follows the prefix.
            if (!response) return ffi_error(VESK_TERMINATED, std::string(kUnencodable) + response.error().message);
            return std::move(*response);
          }};
}

// Its wire record, which the session made before it committed the artifact.
reader::ReaderResult<Bytes> artifact_record(reader::ReaderArtifact artifact) { return std::move(artifact.record); }

// For operations that commit nothing: a failure of the operation or of its encoding is returned as
// the reader's own error, and the session stays usable.
template <typename Operation, typename Encode, typename... Arguments>
Command query(std::string_view response_name, Operation operation, Encode encode, Arguments... arguments) {
  return {response_name, [=, ... arguments = std::move(arguments)](ReaderSession& session) -> FfiResult<Bytes> {
            VESK_TRY(result, from_reader((session.*operation)(arguments...)));
            return from_reader(encode(result));
          }};
}

}  // namespace

Command request_artifact(reader::ReaderArtifactRequest request) {
  // Copied before `request` is moved into the closure below.
  const reader::RequestId id = request.request_id;
  Command command = mutation("artifact", &ReaderSession::request_artifact, artifact_record, std::move(request));
  // The other commands here leave this field as it is by default.
  command.foreground_request = id;
  return command;
}

Command request_adjacent(reader::ReaderAdjacentRequest request) {
  return mutation("adjacent artifact", &ReaderSession::request_adjacent, artifact_record, request);
}

Command peek_adjacent(reader::ReaderAdjacentRequest request) {
  // A peek is built as a mutation too, so a response that cannot be encoded would end the session
  // here as well.
  return mutation("peeked artifact", &ReaderSession::peek_adjacent, artifact_record, request);
}

Command adopt_foreground_candidate(reader::ReaderForegroundHandoff handoff) {
  return mutation("foreground handoff acknowledgement", &ReaderSession::adopt_foreground_candidate,
                  wire::encode_reader_foreground_handoff_ack, handoff);
}

Command commit_peeked_artifact(reader::ReaderForegroundHandoff handoff) {
  // The answer has the same wire form as that of `adopt_foreground_candidate`; the response name
  // tells them apart.
  return mutation("peeked commit acknowledgement", &ReaderSession::commit_peeked_artifact,
                  wire::encode_reader_foreground_handoff_ack, handoff);
}

Command advance_background(reader::ReaderBackgroundRequest request) {
  // Each run makes one call of `advance_background_once`, so further progress takes another run.
  return mutation("background advance", &ReaderSession::advance_background_once, wire::encode_reader_background_advance,
                  request);
}

Command adopt_background_candidate(reader::ReaderBackgroundHandoff handoff) {
  return mutation("background handoff acknowledgement", &ReaderSession::adopt_background_candidate,
                  wire::encode_reader_background_handoff_ack, handoff);
}

Command request_release(reader::ArtifactId artifact) {
  // Whether the artifact was still live is not reported: both cases succeed with empty bytes.
  const auto no_response = [](bool /*was_live*/) { return Bytes(); };
  return mutation("release", &ReaderSession::release_artifact, no_response, artifact);
}

Command request_publication() {
  // The session hands out this record as bytes already, so there is no encoder to pass and neither
  // template is used.
  return {"publication metadata", [](ReaderSession& session) { return from_reader(session.publication_record()); }};
}

Command request_search(reader::ReaderSearchRequest request) {
  return query("search", &ReaderSession::search, wire::encode_reader_search_response, std::move(request));
}

Command request_text_range_geometry(reader::ReaderTextRangeRequest request) {
  return query("text range geometry", &ReaderSession::get_text_range_geometry, wire::encode_reader_text_range_geometry,
               request);
}

Command request_exact_source_range(reader::ReaderExactSourceRangeRequest request) {
  return query("exact source range", &ReaderSession::resolve_exact_source_range,
               wire::encode_reader_exact_source_range_resolution, std::move(request));
}

Command request_footnote(reader::ArtifactId artifact, std::string key) {
  // The key is moved into the command, which therefore does not depend on the caller's string when
  // it runs.
  return query("footnote", &ReaderSession::read_footnote, wire::encode_reader_footnote, artifact, std::move(key));
}

Command request_resource(reader::ArtifactId artifact, reader::ReaderResourceRef resource) {
  return query("resource", &ReaderSession::read_resource, wire::encode_reader_resource, artifact, std::move(resource));
}

}  // namespace vesk::ffi::command
