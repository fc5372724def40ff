/*
 * Turns reader values into tagged binary messages. Each public function opens a Writer with its
 * own eight-character tag, writes the fields in a fixed order and takes the bytes from
 * finish_message. The helpers write shared pieces, such as rectangles, locators and run keys, into
 * the same Writer, so the order of their calls is the layout of the record. The writes return
 * nothing, so a value that the Writer refuses can show only in the result of finish_message.
 * Locators and text positions have counterparts in decode.cpp, and the two sides must change
 * together.
 */
#include "reader/wire/encode.h"

#include <array>

#include "base/overloaded.h"
#include "base/result.h"
#include "reader/wire/writer.h"

namespace vesk::reader::wire {
namespace {

// Only the artifact and publication messages carry this number, right after the tag; the others
// have the tag alone.
constexpr std::uint32_t kProtocolVersion = 5;
constexpr std::uint32_t kArtifactVersion = 1;
// 16777216 bytes; a message of exactly this size still passes.
constexpr std::size_t kMaxPublicationBytes = std::size_t{16} << 20;

// Positions

using RectSubjects = std::array<std::string_view, 4>;
constexpr RectSubjects kPageRect = {"rectangle x", "rectangle y", "rectangle width", "rectangle height"};
constexpr RectSubjects kTextRect = {"text rect x", "text rect y", "text rect width", "text rect height"};
constexpr RectSubjects kExactRect = {"exact source rect x", "exact source rect y", "exact source rect width",
                                     "exact source rect height"};

void rect(Writer& out, const Rect& value, const RectSubjects& subjects) {
  out.f64(value.x, subjects[0]);
  out.f64(value.y, subjects[1]);
  out.f64(value.width, subjects[2]);
  out.f64(value.height, subjects[3]);
}

void run_key(Writer& out, runtime::RunKey key) {
  out.u32(key.block);
  out.u32(key.line);
  out.u32(key.run);
}

void text_position(Writer& out, ReaderTextPosition position) {
  run_key(out, position.key);
  out.u32(position.offset);
}

// 52 bytes in all: four 64-bit numbers, the three 32-bit parts of the run key, then start and end.
void text_rect(Writer& out, const ReaderTextRect& piece, const RectSubjects& subjects) {
  rect(out, piece.rect, subjects);
  run_key(out, piece.key);
  out.u32(piece.start);
  out.u32(piece.end);
}

// The count goes ahead of the steps because paths differ in length; without it the offset could
// not be found.
void source_point(Writer& out, const ReaderSourcePoint& point) {
  out.record([&] {
    out.count(point.path.size(), "source point path count");
    for (const std::uint32_t step : point.path) out.u32(step);
    out.u64(point.offset);
  });
}

void source_range(Writer& out, const ReaderSourceRange& range) {
  out.record([&] {
    source_point(out, range.start);
    source_point(out, range.end);
  });
}

void locator(Writer& out, const ReaderLocator& value) {
  out.record([&] {
    out.string(value.href, "locator href");
    out.option(value.anchor_id, "locator anchor");
    out.option(value.source_point, [&](const ReaderSourcePoint& point) { source_point(out, point); });
    out.option(value.source_range, [&](const ReaderSourceRange& range) { source_range(out, range); });
    out.option(value.progression, [&](double progression) { out.f64(progression, "locator progression"); });
  });
}

// Artifacts

void absent(Writer& out) { out.boolean(false); }

void hit_entry(Writer& out, const ReaderHitEntry& hit, std::uint32_t page_index) {
  out.u32(page_index);
  rect(out, hit.target.rect, kPageRect);
  out.string(hit.target.text, "hit text");
  out.option(hit.target.href, "hit href");
  absent(out);  // The record has room for a source point.
  out.option(hit.target.image_src, "hit image source");
  out.option(hit.target.image_alt, "hit image alternative");
  out.option(hit.footnote, [&](const runtime::FootnoteHit& note) { out.string(note.key, "hit footnote key"); });
  // True only for a footnote hit whose entry is not there. A hit without a footnote also gives
  // false, so the presence of the key above is what tells it from a footnote that has its entry.
  out.boolean(hit.footnote && !hit.footnote->has_entry);
}

void semantic_node(Writer& out, const ReaderSemanticNode& node) {
  out.enumeration(node.role);
  out.option(node.heading_level, [&](std::uint8_t level) { out.u8(level); });
  out.option(node.text, "semantic text");
  // The record has room for an alternative text, an href and children; a page's nodes are a flat list without them.
  absent(out);
  absent(out);
  rect(out, node.rect, kPageRect);
  // The count of children. It must be written even though it is 0, or whatever follows would be
  // taken for it.
  out.u32(0);
}

void text_run(Writer& out, const ReaderPageTextRun& run) {
  out.u64(run.start);
  out.u64(run.end);
  run_key(out, run.key);
}

void page(Writer& out, const ReaderPage& value) {
  out.u32(value.page_index);
  out.f64(value.size.width, "page width");
  out.f64(value.size.height, "page height");
  // The lambda is needed because a hit's record repeats the page number, which comes from the page
  // and not from the hit.
  out.records(value.hits, "page hit count",
              [&](Writer&, const ReaderHitEntry& hit) { hit_entry(out, hit, value.page_index); });
  out.records(value.semantic_nodes, "page semantic count", semantic_node);
  out.string(value.text, "page text");
  out.u64(value.text_length);
  out.records(value.text_runs, "page text run count", text_run);
}

void display_list(Writer& out, const render::ReaderEncodedDisplayList& list) {
  out.record([&] {
    out.u32(list.version);
    out.u32(list.primitive_count);
    // The digest's length in bytes goes ahead of it. sizeof gives that only while the digest is an
    // array held in the struct; for a pointer or a vector it would give the size of the handle.
    out.u32(sizeof list.digest);
    out.raw(list.digest);
    out.blob(list.bytes, "display list bytes");
  });
}

void resource_ref(Writer& out, const ReaderResourceRef& resource) {
  out.enumeration(resource.kind);
  out.string(resource.href, "resource href");
}

// The ranges must stay last: with none, the record just ends after the byte length, without a
// count of 0, so a field added behind them could be mistaken for the range count.
void font_ref(Writer& out, const ReaderFontRef& font) {
  out.string(font.family, "font family");
  out.string(font.href, "font href");
  out.string(font.style, "font style");
  out.u16(font.weight);
  out.string(font.shape_fingerprint, "font shape fingerprint");
  out.u64(font.byte_length);
  // A face that serves every character leaves its ranges out, as records did before faces had them.
  if (font.ranges.empty()) return;
  out.count(font.ranges.size(), "font range count");
  for (const CodePointRange& range : font.ranges) {
    out.u32(range.first);
    out.u32(range.last);
  }
}

void artifact_ids(Writer& out, const ReaderArtifactIds& ids) {
  out.external_id(ids.session, "sessionId");
  out.external_id(ids.request, "requestId");
  out.external_id(ids.revision, "revisionId");
  out.u32(ids.revision_version);
  out.external_id(ids.artifact, "artifactId");
}

void artifact_position(Writer& out, const ReaderArtifact& artifact) {
  locator(out, artifact.locator);
  // The kind is worked out from the locator just written, so the two cannot disagree.
  out.enumeration(artifact.locator.selector_kind());
  out.u32(artifact.page_index);
  out.u32(artifact.spread_index);
  out.count(artifact.pages.size(), "local page index count");
  for (const ReaderPage& shown : artifact.pages) out.u32(shown.page_index);
  out.f64(artifact.viewport.width, "artifact width");
  out.f64(artifact.viewport.height, "artifact height");
  // The count serves here only as a condition: this page index is sent only when the book's page
  // count is known. With index 41 and count 300 the two options hold 41 and 300; without a count
  // both are absent.
  out.option(artifact.book_page_count, [&](std::uint32_t) { out.u32(artifact.page_index); });
  out.option(artifact.book_page_count);
  out.enumeration(artifact.previous);
  out.enumeration(artifact.next);
  out.u32(0);  // Reserved.
}

// The publication

void spine_item(Writer& out, const ReaderPublicationSpineItem& item) {
  out.u32(item.spine_index);
  out.option(item.linear_index);
  out.string(item.idref, "publication spine idref");
  out.string(item.href, "publication spine href");
}

// The tag is the index of the alternative in the variant, so the order of alternatives in
// ReaderPublicationTocTarget is part of the format: reordering them changes the codes without a
// compile error.
void toc_target(Writer& out, const ReaderPublicationTocTarget& target) {
  out.u8(static_cast<std::uint8_t>(target.index()));
  match(
      target,
      [&](const InternalTocTarget& internal) {
        out.u32(internal.spine_index);
        locator(out, internal.locator);
      },
      [&](const ExternalTocTarget& external) { out.string(external.href, "publication external TOC href"); },
      [&](const UnresolvedTocTarget& unresolved) { out.string(unresolved.href, "publication unresolved TOC href"); });
}

// Calls itself for the children, so a parent goes out before its children and a leaf ends in a
// list of no entries. The calls nest as deep as the table of contents does.
void toc_entries(Writer& out, const std::vector<ReaderPublicationTocEntry>& entries) {
  out.records(entries, "publication TOC child count", [&](Writer&, const ReaderPublicationTocEntry& entry) {
    out.u32(entry.id);
    out.string(entry.label, "publication TOC label");
    toc_target(out, entry.target);
    toc_entries(out, entry.children);
  });
}

// Content

void search_result(Writer& out, const ReaderSearchResult& result) {
  out.u32(result.page_index);
  out.u32(result.spread_index);
  text_position(out, result.start);
  text_position(out, result.end);
  out.string(result.context, "search context");
  out.option(result.locator, [&](const ReaderLocator& present) { locator(out, present); });
}

// Each rectangle names its own page, since one range can have rectangles on both pages of a
// spread.
void exact_source_rect(Writer& out, const ReaderExactSourceRect& value) {
  out.u32(value.page_index);
  text_rect(out, value.piece, kExactRect);
}

// At least what a page's record takes, so that a page of a great many cells is written without its buffer growing
// again and again. Each item takes its texts and at most that many bytes besides.
constexpr std::size_t kPageBytes = 64, kHitBytes = 80, kSemanticNodeBytes = 64, kTextRunBytes = 36;

std::size_t size_of(const std::optional<std::string>& text) { return text ? text->size() : 0; }

// Only an estimate for the buffer. A page with 1000 bytes of text, 2 hits and 3 nodes without
// texts, and 10 text runs gives 64 + 1000 + 160 + 192 + 360 = 1776.
std::size_t room_for(const ReaderPage& value) {
  std::size_t room = kPageBytes + value.text.size() + kHitBytes * value.hits.size() +
                     kSemanticNodeBytes * value.semantic_nodes.size() + kTextRunBytes * value.text_runs.size();
  for (const ReaderHitEntry& hit : value.hits) {
    room += hit.target.text.size() + size_of(hit.target.href) + size_of(hit.target.image_src) +
            size_of(hit.target.image_alt) + (hit.footnote ? hit.footnote->key.size() : 0);
  }
  for (const ReaderSemanticNode& node : value.semantic_nodes) room += size_of(node.text);
  return room;
}

}  // namespace

ReaderResult<Bytes> encode_reader_artifact(const ReaderArtifact& artifact) {
  // Twice the display list, for it and the few records around it, and room for the pages.
  std::size_t room = 2 * artifact.display_list.bytes.size();
  for (const ReaderPage& shown : artifact.pages) room += room_for(shown);
  Writer out("VESKART1", room);
  out.u32(kProtocolVersion);
  out.u32(kArtifactVersion);
  artifact_ids(out, artifact.ids);
  artifact_position(out, artifact);
  display_list(out, artifact.display_list);
  out.records(artifact.resources, "resource count", resource_ref);
  out.records(artifact.fonts, "font count", font_ref);
  out.records(artifact.pages, "page count", page);
  // finish_message is called on an rvalue and uses the Writer up, so it must be the last call.
  return std::move(out).finish_message();
}

ReaderResult<Bytes> encode_reader_publication(const ReaderPublication& publication) {
  Writer out("VESKPUB1");
  out.u32(kProtocolVersion);
  out.external_id(publication.session_id, "sessionId");
  out.record([&] {
    out.string(publication.metadata.title, "publication title");
    out.string(publication.metadata.language, "publication language");
    out.string(publication.metadata.identifier, "publication identifier");
    out.option(publication.metadata.creator, "publication creator");
  });
  out.records(publication.spine, "publication spine count", spine_item);
  toc_entries(out, publication.toc);
  // The size is known only once the message is finished, so the whole of it is built before it can
  // be refused.
  VESK_TRY(message, std::move(out).finish_message());
  if (message.size() > kMaxPublicationBytes) return exceeds_protocol_limits("publication wire byte limit");
  return std::move(message);
}

// Takes the advance by value so that it can move a ready record out and drop the candidate early.
// A candidate that already has its record is not encoded again; for one without, a failure to
// encode ends the call.
ReaderResult<Bytes> encode_reader_background_advance(ReaderBackgroundAdvance advance) {
  // A candidate's record can be as large as its pages' text, and they go before the message is made.
  Bytes candidate;
  if (advance.candidate && !advance.candidate->record.empty()) {
    candidate = std::move(advance.candidate->record);
  } else if (advance.candidate) {
    VESK_ASSIGN(candidate, encode_reader_artifact(*advance.candidate));
  }
  advance.candidate.reset();
  Writer out("VESKBGA1", candidate.size() + 256);
  out.enumeration(advance.outcome);
  out.external_id(advance.intent_request_id, "intentRequestId");
  out.external_id(advance.replaces_artifact_id, "replacesArtifactId");
  out.boolean(advance.moves_visible_content);
  // Written even without a candidate: an empty blob then says that there is none.
  out.blob(candidate, "background artifact");
  return std::move(out).finish_message();
}

ReaderResult<Bytes> encode_reader_background_handoff_ack(const ReaderBackgroundHandoffAck& ack) {
  Writer out("VESKHOA1");
  out.external_id(ack.intent_request_id, "intentRequestId");
  out.external_id(ack.replaced_artifact_id, "replacedArtifactId");
  out.external_id(ack.visible_artifact_id, "visibleArtifactId");
  return std::move(out).finish_message();
}

ReaderResult<Bytes> encode_reader_foreground_handoff_ack(const ReaderForegroundHandoffAck& ack) {
  Writer out("VESKFGA1");
  out.external_id(ack.intent_request_id, "intentRequestId");
  // The absent case keeps the same width: a 32-bit flag and a 64-bit id are written either way,
  // with 0 for both when nothing was replaced. Id 42 gives 1 and 42.
  out.u32(ack.replaced_artifact_id ? 1 : 0);
  out.u64(ack.replaced_artifact_id.value_or(0));
  out.external_id(ack.visible_artifact_id, "visibleArtifactId");
  return std::move(out).finish_message();
}

ReaderResult<Bytes> encode_reader_search_response(const ReaderSearchResponse& response) {
  Writer out("VESKSRS1");
  out.external_id(response.artifact_id, "artifactId");
  out.string(response.query, "search query");
  out.boolean(response.truncated);
  out.u32(response.searched_page_count);
  out.records(response.results, "search result count", search_result);
  return std::move(out).finish_message();
}

ReaderResult<Bytes> encode_reader_text_range_geometry(const ReaderTextRangeGeometry& geometry) {
  Writer out("VESKTRG1");
  out.external_id(geometry.artifact_id, "artifactId");
  out.u32(geometry.page_index);
  out.records(geometry.rects, "text range rect count",
              [&](Writer&, const ReaderTextRect& piece) { text_rect(out, piece, kTextRect); });
  return std::move(out).finish_message();
}

// The fields are the same for each status. For NotPlaced or NotResolved the session fills in no
// page, text or rectangles, and they go out absent or empty.
ReaderResult<Bytes> encode_reader_exact_source_range_resolution(const ReaderExactSourceRangeResolution& resolution) {
  Writer out("VESKESR1");
  out.external_id(resolution.artifact_id, "artifactId");
  out.enumeration(resolution.status);
  out.option(resolution.first_page_index);
  out.string(resolution.text, "exact source range text");
  out.records(resolution.rects, "exact source rect count", exact_source_rect);
  return std::move(out).finish_message();
}

ReaderResult<Bytes> encode_reader_footnote(const ReaderFootnote& footnote) {
  Writer out("VESKFTN1");
  out.external_id(footnote.artifact_id, "artifactId");
  out.string(footnote.key, "footnote key");
  out.enumeration(footnote.entry.kind);
  out.string(footnote.entry.text, "footnote text");
  out.string(footnote.entry.html, "footnote html");
  return std::move(out).finish_message();
}

ReaderResult<Bytes> encode_reader_resource(const ReaderResource& resource) {
  constexpr std::size_t kRoomForFields = 1024;
  // The names bind by position, so the order of the members of content matters. bytes is a pointer
  // and must not be null: its size is read before anything is written.
  const auto& [href, media_type, bytes, pixels] = resource.content;
  Writer out("VESKRES1", bytes->size() + kRoomForFields);
  out.external_id(resource.artifact_id, "artifactId");
  resource_ref(out, resource.ref);
  out.string(media_type, "resource media type");
  out.blob(*bytes, "resource bytes");
  // Each dimension has its own presence flag, but both come from the same optional, so they are
  // present or absent together.
  out.option(pixels, [&](publication::ImageDimensions size) { out.u32(size.width); });
  out.option(pixels, [&](publication::ImageDimensions size) { out.u32(size.height); });
  return std::move(out).finish_message();
}

}  // namespace vesk::reader::wire
