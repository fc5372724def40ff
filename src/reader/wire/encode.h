// Values into response records. Encoding fails for what the protocol cannot carry: a number that is not finite, or a
// string, list or message over its limit.
#pragma once

#include "base/bytes.h"
#include "reader/error.h"
#include "reader/publication_record.h"
#include "reader/responses.h"

namespace vesk::reader::wire {

ReaderResult<Bytes> encode_reader_artifact(const ReaderArtifact& artifact);
ReaderResult<Bytes> encode_reader_publication(const ReaderPublication& publication);
ReaderResult<Bytes> encode_reader_background_advance(ReaderBackgroundAdvance advance);
ReaderResult<Bytes> encode_reader_background_handoff_ack(const ReaderBackgroundHandoffAck& ack);
ReaderResult<Bytes> encode_reader_foreground_handoff_ack(const ReaderForegroundHandoffAck& ack);
ReaderResult<Bytes> encode_reader_search_response(const ReaderSearchResponse& response);
ReaderResult<Bytes> encode_reader_text_range_geometry(const ReaderTextRangeGeometry& geometry);
ReaderResult<Bytes> encode_reader_exact_source_range_resolution(const ReaderExactSourceRangeResolution& resolution);
ReaderResult<Bytes> encode_reader_footnote(const ReaderFootnote& footnote);
ReaderResult<Bytes> encode_reader_resource(const ReaderResource& resource);

}  // namespace vesk::reader::wire
