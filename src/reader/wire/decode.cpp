// The members of a braced list are initialised from left to right, so each list here is its record in wire order.
#include "reader/wire/decode.h"

#include "reader/wire/reader.h"

namespace vesk::reader::wire {
namespace {

// An absent string comes back as an empty optional, which keeps it apart from a string that is
// present but has no characters.
std::optional<std::string> optional_string(Reader& in, std::string_view subject) {
  return in.option(subject, [&] { return in.string(subject); });
}

// The designators must follow the order in which ReaderLayout declares its members, so that
// declaration is tied to the wire: moving a member there means changing the record. Nothing here
// compares the margins with the viewport.
ReaderLayout layout(Reader& in) {
  return in.record("layout", [&] {
    return ReaderLayout{
        .viewport_width = in.f64("viewport width"),
        .viewport_height = in.f64("viewport height"),
        .margin_top = in.f64("top margin"),
        .margin_right = in.f64("right margin"),
        .margin_bottom = in.f64("bottom margin"),
        .margin_left = in.f64("left margin"),
        .spread_mode = in.enumeration("spread mode", ReaderSpreadMode::Double),
        .first_page_alone = in.boolean("first page alone"),
        .spread_gap = in.f64("spread gap"),
        .root_font_size = in.f64("root font size"),
        .line_height_override = in.option("line height", [&] { return in.f64("line height override"); }),
        .font_family_override = optional_string(in, "font family override"),
        .render_ratio = in.f64("render ratio"),
    };
  });
}

// The path comes first, as a counted list of steps, and then the offset, just as source_point in
// encode.cpp writes them.
ReaderSourcePoint source_point(Reader& in) {
  return in.record("source point", [&] { return ReaderSourcePoint{in.collection("source point path"), in.u64()}; });
}

// Start, then end. Both have the same form, so swapped points would still decode, and nothing here
// compares one with the other.
ReaderSourceRange source_range(Reader& in) {
  return in.record("source range", [&] { return ReaderSourceRange{source_point(in), source_point(in)}; });
}

// Each part after the href has its own presence flag, so a locator may carry a point, a range,
// both or neither. The order must match locator in encode.cpp, which writes the same record.
ReaderLocator locator(Reader& in) {
  return in.record("locator", [&] {
    return ReaderLocator{
        .href = in.string("locator href"),
        .anchor_id = optional_string(in, "locator anchor"),
        .source_point = in.option("source point", [&] { return source_point(in); }),
        .source_range = in.option("source range", [&] { return source_range(in); }),
        .progression = in.option("locator progression", [&] { return in.f64("locator progression"); }),
    };
  });
}

// Four 32-bit numbers, 16 bytes, with no record around them: the three parts of the key, then the
// offset.
ReaderTextPosition text_position(Reader& in) {
  return {.key = {.block = in.u32(), .line = in.u32(), .run = in.u32()}, .offset = in.u32()};
}

}  // namespace

// The field calls return plain values, not results, so a bad field does not stop the calls after
// it: the failure shows only in what finish returns. Until then the request may hold meaningless
// values and must not be used.
ReaderResult<ReaderArtifactRequest> decode_reader_artifact_request(ByteSpan message) {
  Reader in(message, "VESKREQ1");
  ReaderArtifactRequest request{
      .session_id = in.external_id("sessionId"),
      .request_id = in.external_id("requestId"),
      .layout = layout(in),
      .locator = locator(in),
      .text_profile = in.enumeration("text profile", ReaderTextProfile::PositionedGlyphs),
  };
  return in.finish("request wire message", std::move(request));
}

ReaderResult<ReaderAdjacentRequest> decode_reader_adjacent_request(ByteSpan message) {
  Reader in(message, "VESKNAV1");
  const ReaderAdjacentRequest request{
      .session_id = in.external_id("sessionId"),
      .request_id = in.external_id("requestId"),
      .from_artifact_id = in.external_id("fromArtifactId"),
      .direction = in.enumeration("adjacent direction", ReaderAdjacentDirection::Next),
  };
  return in.finish("adjacent request wire message", request);
}

// The work budget is passed on as it is, 0 included.
ReaderResult<ReaderBackgroundRequest> decode_reader_background_request(ByteSpan message) {
  Reader in(message, "VESKBGQ1");
  const ReaderBackgroundRequest request{
      .session_id = in.external_id("sessionId"),
      .expected_visible_artifact_id = in.external_id("expectedVisibleArtifactId"),
      .work_budget = in.u32(),
  };
  return in.finish("background request wire message", request);
}

// The two artifact ids have the same form, so only their order tells the visible artifact from the
// candidate.
ReaderResult<ReaderBackgroundHandoff> decode_reader_background_handoff(ByteSpan message) {
  Reader in(message, "VESKHOF1");
  const ReaderBackgroundHandoff handoff{
      .session_id = in.external_id("sessionId"),
      .expected_visible_artifact_id = in.external_id("expectedVisibleArtifactId"),
      .candidate_artifact_id = in.external_id("candidateArtifactId"),
  };
  return in.finish("background handoff wire message", handoff);
}

// Unlike in the background record, the expected visible artifact may be absent, but the candidate
// may not.
ReaderResult<ReaderForegroundHandoff> decode_reader_foreground_handoff(ByteSpan message) {
  Reader in(message, "VESKFGH1");
  const ReaderForegroundHandoff handoff{
      .session_id = in.external_id("sessionId"),
      .expected_visible_artifact_id = in.optional_external_id("expectedVisibleArtifactId"),
      .candidate_artifact_id = in.external_id("candidateArtifactId"),
  };
  return in.finish("foreground handoff wire message", handoff);
}

// A limit of 0 passes here; ReaderSession::search then leaves the search its default limit.
ReaderResult<ReaderSearchRequest> decode_reader_search_request(ByteSpan message) {
  Reader in(message, "VESKSRQ1");
  ReaderSearchRequest request{
      .session_id = in.external_id("sessionId"),
      .artifact_id = in.external_id("artifactId"),
      .query = in.string("search query"),
      .case_sensitive = in.boolean("search case sensitive"),
      .whole_word = in.boolean("search whole word"),
      .limit = in.u32(),
  };
  return in.finish("search request wire message", std::move(request));
}

// Whether the page belongs to the artifact is checked later, in get_text_range_geometry. The two
// positions take 32 bytes together, start first.
ReaderResult<ReaderTextRangeRequest> decode_reader_text_range_request(ByteSpan message) {
  Reader in(message, "VESKTRQ1");
  const ReaderTextRangeRequest request{
      .session_id = in.external_id("sessionId"),
      .artifact_id = in.external_id("artifactId"),
      .page_index = in.u32(),
      .start = text_position(in),
      .end = text_position(in),
  };
  return in.finish("text range request wire message", request);
}

// Whether the href and the range fit the publication is left to resolve_exact_source_range, which
// prepares them against the session's sources.
ReaderResult<ReaderExactSourceRangeRequest> decode_reader_exact_source_range_request(ByteSpan message) {
  Reader in(message, "VESKESQ1");
  ReaderExactSourceRangeRequest request{
      .session_id = in.external_id("sessionId"),
      .artifact_id = in.external_id("artifactId"),
      .href = in.string("exact source range href"),
      .range = source_range(in),
  };
  return in.finish("exact source range request wire message", std::move(request));
}

}  // namespace vesk::reader::wire
