// Request records into values. Decoding checks the form of a record, the range of its ids and its codes, and leaves
// what the values mean to the session. The first bad field in wire order decides the error.
#pragma once

#include "base/bytes.h"
#include "reader/error.h"
#include "reader/requests.h"

namespace vesk::reader::wire {

ReaderResult<ReaderArtifactRequest> decode_reader_artifact_request(ByteSpan message);
ReaderResult<ReaderAdjacentRequest> decode_reader_adjacent_request(ByteSpan message);
ReaderResult<ReaderBackgroundRequest> decode_reader_background_request(ByteSpan message);
ReaderResult<ReaderBackgroundHandoff> decode_reader_background_handoff(ByteSpan message);
ReaderResult<ReaderForegroundHandoff> decode_reader_foreground_handoff(ByteSpan message);
ReaderResult<ReaderSearchRequest> decode_reader_search_request(ByteSpan message);
ReaderResult<ReaderTextRangeRequest> decode_reader_text_range_request(ByteSpan message);
ReaderResult<ReaderExactSourceRangeRequest> decode_reader_exact_source_range_request(ByteSpan message);

}  // namespace vesk::reader::wire
