// One host call as work for a reader thread, and the rule for which failures a session cannot survive.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "ffi/error.h"
#include "reader/artifact.h"
#include "reader/requests.h"

namespace vesk::reader {
class ReaderSession;
}

namespace vesk::ffi {

struct Command {
  // What a caller that gets no answer is told was dropped.
  std::string_view response_name;
  // Gives the encoded response. With the status VESK_TERMINATED the session has to end.
  std::function<FfiResult<Bytes>(reader::ReaderSession&)> run;
  // Set on a request for an artifact at a position, which a newer one replaces while it waits.
  std::optional<reader::RequestId> foreground_request;
};

namespace command {

Command request_artifact(reader::ReaderArtifactRequest request);
Command request_adjacent(reader::ReaderAdjacentRequest request);
Command peek_adjacent(reader::ReaderAdjacentRequest request);
Command adopt_foreground_candidate(reader::ReaderForegroundHandoff handoff);
Command commit_peeked_artifact(reader::ReaderForegroundHandoff handoff);
Command advance_background(reader::ReaderBackgroundRequest request);
Command adopt_background_candidate(reader::ReaderBackgroundHandoff handoff);
Command request_release(reader::ArtifactId artifact);

Command request_publication();
Command request_search(reader::ReaderSearchRequest request);
Command request_text_range_geometry(reader::ReaderTextRangeRequest request);
Command request_exact_source_range(reader::ReaderExactSourceRangeRequest request);
Command request_footnote(reader::ArtifactId artifact, std::string key);
Command request_resource(reader::ArtifactId artifact, reader::ReaderResourceRef resource);

}  // namespace command
}  // namespace vesk::ffi
