// A request record. One that decodes is put to a session that shows the first page of the small book.

#include "fuzz/common/checks.h"
#include "fuzz/common/small_book.h"
#include "fuzz/common/small_font.h"
#include "fuzz/target.h"
#include "host/client/records.h"
#include "reader/session.h"
#include "reader/wire/decode.h"
#include "reader/wire/encode.h"

namespace vesk::fuzz {
namespace {

using namespace reader::wire;
using reader::ReaderSession;

// Offers the input to each request decoder in turn, and serves what decodes on a fresh session.
// The session's answer is encoded as a response record, which the host's own decoder must then be
// able to read. Refusals along the way are fine; only an unreadable response is a failure. This id
// is shared by the session, the check in serve and the seeds, which have to agree for a request to
// be served.
constexpr host::Id kSession = 1;
// The id of the artifact that open_session adopts. Seeds that ask about a visible artifact name
// it.
constexpr host::Id kVisible = 1;

// Archives the book once but opens a new session each time, so no request sees what an earlier one
// did. It uses up request id 1, which is why the seeds use 2. Nothing is visible before the
// adoption, so no artifact is expected. Every step has to succeed, or value() throws.
ReaderSession open_session() {
  static const Bytes book = stored_archive(small_book().entries());
  ReaderSession session = ReaderSession::open(kSession, book, {{{face_input(small_font())}}}).value();
  session.request_artifact({kSession, 1, small_layout()}).value();
  session.adopt_foreground_candidate({kSession, std::nullopt, kVisible}).value();
  return session;
}

template <typename Response>
void serve(const auto& request, auto call, auto encode) {
  // Checked before a session is opened, since opening one and laying out its first page is wasted
  // on a request meant for another.
  if (!request || request->session_id != kSession) return;
  ReaderSession session = open_session();
  const auto response = (session.*call)(*request);
  // Brings an error of the call and one of the encoder into the same type, so both end at the next
  // line.
  const auto record = response ? encode(*response) : std::unexpected(response.error());
  if (!record) return;
  const auto decoded = host::decode<Response>(*record);
  if (!decoded) require(false, "a host can read a response", decoded.error().message);
}

void run(ByteSpan input) {
  // The response type, the method and the encoder of each line belong together; a mismatched type
  // would make the host's decoder reject a sound record.
  serve<host::Artifact>(decode_reader_artifact_request(input), &ReaderSession::request_artifact,
                        encode_reader_artifact);
  serve<host::Artifact>(decode_reader_adjacent_request(input), &ReaderSession::request_adjacent,
                        encode_reader_artifact);
  serve<host::ForegroundAck>(decode_reader_foreground_handoff(input), &ReaderSession::adopt_foreground_candidate,
                             encode_reader_foreground_handoff_ack);
  serve<host::BackgroundAdvance>(decode_reader_background_request(input), &ReaderSession::advance_background_once,
                                 encode_reader_background_advance);
  serve<host::BackgroundAck>(decode_reader_background_handoff(input), &ReaderSession::adopt_background_candidate,
                             encode_reader_background_handoff_ack);
  serve<host::SearchResponse>(decode_reader_search_request(input), &ReaderSession::search,
                              encode_reader_search_response);
  serve<host::TextRangeGeometry>(decode_reader_text_range_request(input), &ReaderSession::get_text_range_geometry,
                                 encode_reader_text_range_geometry);
  serve<host::ExactSourceRange>(decode_reader_exact_source_range_request(input),
                                &ReaderSession::resolve_exact_source_range,
                                encode_reader_exact_source_range_resolution);
}

std::vector<Bytes> make_seeds() {
  const host::Layout spread{.viewport_width = 900,
                            .viewport_height = 150,
                            .spread_mode = host::SpreadMode::Double,
                            .spread_gap = 8,
                            .line_height = 1.5,
                            .font_family = "S, \"a b\", serif"};
  // Starts at offset 4 under the path 1, 0 and ends at offset 5 under 1, 2, so it spans more than
  // one node. Its start also serves alone as a source point.
  const host::SourceRange range{{{1, 0}, 4}, {{1, 2}, 5}};
  return {
      encode(host::ArtifactRequest{kSession, 2, {}, {}}),
      encode(host::ArtifactRequest{kSession, 2, spread, {.href = "two.xhtml", .anchor = "end", .progression = 0.5}}),
      encode(host::ArtifactRequest{kSession, 2, {}, {.href = "one.xhtml", .source_point = range.start}}),
      encode(host::ArtifactRequest{kSession, 2, spread, {.href = "one.xhtml#top", .source_range = range}}),
      encode(host::AdjacentRequest{kSession, 2, kVisible, host::Direction::Next}),
      encode(host::ForegroundHandoff{kSession, kVisible, 2}),
      encode(host::BackgroundRequest{kSession, kVisible}),
      encode(host::BackgroundHandoff{kSession, kVisible, 2}),
      encode(host::SearchRequest{kSession, kVisible, {.text = "the first", .whole_word = true, .limit = 2}}),
      encode(host::TextRangeRequest{kSession, kVisible, 0, {0, 0, 0, 1}, {1, 0, 0, 3}}),
      encode(host::ExactSourceRangeRequest{kSession, kVisible, "one.xhtml", range}),
  };
}

}  // namespace

const Target kRequest{"request", run, make_seeds};

}  // namespace vesk::fuzz
