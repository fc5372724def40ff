// The `read` overloads are static and not in an anonymous namespace, where the cursor's templates would not find them.

#include "host/client/cursor.h"
#include "host/client/records.h"

namespace vesk::host {
namespace {

/// A word that always has one value.
template <std::uint32_t kValue>
struct Fixed {
  // Reads one 32-bit word, holds it to `kValue` and stores nothing, so a `Fixed` can stand in a
  // field list wherever the format has a constant. As a friend defined inside the class, it is
  // found through its argument's type.
  friend void read(Cursor& in, Fixed&) { in.require(in.next<std::uint32_t>() == kValue, "an unknown version"); }
};

using ProtocolVersion = Fixed<5>;

// The argument only picks the overload; its value is not read. Each tag is eight characters long,
// like those of the requests.
constexpr std::string_view tag_of(const Artifact&) { return "VESKART1"; }
constexpr std::string_view tag_of(const Publication&) { return "VESKPUB1"; }
constexpr std::string_view tag_of(const ForegroundAck&) { return "VESKFGA1"; }
constexpr std::string_view tag_of(const BackgroundAdvance&) { return "VESKBGA1"; }
constexpr std::string_view tag_of(const BackgroundAck&) { return "VESKHOA1"; }
constexpr std::string_view tag_of(const SearchResponse&) { return "VESKSRS1"; }
constexpr std::string_view tag_of(const TextRangeGeometry&) { return "VESKTRG1"; }
constexpr std::string_view tag_of(const ExactSourceRange&) { return "VESKESR1"; }
constexpr std::string_view tag_of(const Footnote&) { return "VESKFTN1"; }
constexpr std::string_view tag_of(const Resource&) { return "VESKRES1"; }

}  // namespace

// The least size of a list's item is its record's length, and its fields with every text and list empty and every
// option absent.
using namespace wire_size;

// ---- Codes

static void read(Cursor& in, Selector& code) { in.code(code, Selector::SourceRange, Selector::Href); }
// The two bounds given with a code are the first and last enumerators of its enum, so an
// enumerator added at the end has to move the bound here too.
static void read(Cursor& in, Navigation& code) { in.code(code, Navigation::SameRevision, Navigation::Terminal); }
static void read(Cursor& in, ResourceKind& code) { in.code(code, ResourceKind::Image, ResourceKind::Stylesheet); }
static void read(Cursor& in, FootnoteSource& code) {
  in.code(code, FootnoteSource::Revision, FootnoteSource::EntryTable);
}
static void read(Cursor& in, FootnoteKind& code) { in.code(code, FootnoteKind::Footnote, FootnoteKind::Note); }
static void read(Cursor& in, SemanticRole& code) { in.code(code, SemanticRole::Heading, SemanticRole::Other); }
static void read(Cursor& in, ExactRangeStatus& code) {
  in.code(code, ExactRangeStatus::Resolved, ExactRangeStatus::NotMatched);
}
static void read(Cursor& in, BackgroundStatus& code) {
  in.code(code, BackgroundStatus::BookLaidOut, BackgroundStatus::FootnotesIndexed);
}

// ---- Positions

static void read(Cursor& in, SourcePoint& point) { in.record(point.path, point.offset); }
static void read(Cursor& in, SourceRange& range) { in.record(range.start, range.end); }
// Four bare words with no record length, as the requests write them, which is why SearchResult
// counts `2 * 4 * kU32` for its two positions.
static void read(Cursor& in, TextPosition& at) { in(at.block, at.line, at.run, at.character); }

static void read(Cursor& in, Locator& at) {
  in.record(at.href, at.anchor, at.source_point, at.source_range, at.progression);
}

// ---- Artifacts

static void read(Cursor& in, EncodedDisplayList& list) {
  Fixed<2> version;
  // The version leads the record and is dropped once checked. The count and digest are only stored
  // here; `decode_display_list` holds the bytes to them.
  in.record(version, list.primitive_count, list.digest, list.bytes);
}

static void read(Cursor& in, ResourceRef& resource) { in.record(resource.kind, resource.href); }
static constexpr std::size_t least_wire_size(const ResourceRef*) { return kRecord + kU32 + kText; }

static void read(Cursor& in, CodeRange& range) { in(range.first, range.last); }
// A CodeRange has no record length and no optional part, so this is its exact size.
static constexpr std::size_t least_wire_size(const CodeRange*) { return 2 * kU32; }

static void read(Cursor& in, FontRef& font) {
  Trailing ranges{font.ranges};
  in.record(font.family, font.href, font.style, font.weight, font.fingerprint, font.byte_length, ranges);
  for (std::size_t i = 0; i < font.ranges.size(); ++i) {
    const CodeRange& range = font.ranges[i];
    // `ranges_hold` searches by `first` and then looks at a single range, so ranges must ascend
    // without overlap. After 0x41 to 0x5A, a range from 0x5B passes and one from 0x5A is refused.
    // 0x10FFFF is the last Unicode code point.
    in.require(range.first <= range.last && range.last <= 0x10FFFF && (i == 0 || font.ranges[i - 1].last < range.first),
               "font ranges out of order");
  }
}

static constexpr std::size_t least_wire_size(const FontRef*) { return kRecord + 3 * kText + kU16 + kText + kU64; }

static void read(Cursor& in, Hit& hit) {
  in.record(hit.page_index, hit.rect, hit.text, hit.href, hit.source_point, hit.image_source, hit.image_alternative,
            hit.footnote_key, hit.footnote_source);
}

// The five absent options are the link, the source point, the image's source and alternative, and
// the footnote key.
static constexpr std::size_t least_wire_size(const Hit*) { return kRecord + kU32 + kRect + kText + 5 * kAbsent + kU8; }

static void read(Cursor& in, SemanticNode& node) {
  // `children` come back to this same overload, so one call takes in a whole subtree.
  in.record(node.role, node.level, node.text, node.alternative, node.href, node.rect, node.children);
}

static constexpr std::size_t least_wire_size(const SemanticNode*) {
  return kRecord + kU32 + 4 * kAbsent + kRect + kList;
}

static void read(Cursor& in, PageTextRun& run) { in.record(run.start, run.end, run.block, run.line, run.run); }
static constexpr std::size_t least_wire_size(const PageTextRun*) { return kRecord + 2 * kU64 + 3 * kU32; }

static void read(Cursor& in, Page& page) {
  in.record(page.index, page.width, page.height, page.hits, page.semantic_nodes, page.text, page.text_length,
            page.text_runs);
}

static constexpr std::size_t least_wire_size(const Page*) {
  return kRecord + kU32 + 2 * kF64 + 2 * kList + kText + kU64 + kList;
}

// The fields follow the message's header with no record length around them, and the order of the
// calls is the wire order. The three fixed words are checked and dropped; leaving one out would
// shift every field after it by four bytes.
static void read(Cursor& in, Artifact& artifact) {
  in.next<ProtocolVersion>();
  in.next<Fixed<1>>();
  in(artifact.session_id, artifact.request_id, artifact.revision_id, artifact.revision_version, artifact.id);
  in(artifact.locator, artifact.selector);
  in(artifact.local_page_index, artifact.local_spread_index, artifact.local_page_indexes);
  in(artifact.width, artifact.height, artifact.book_page_index, artifact.book_page_count);
  in(artifact.previous, artifact.next);
  in.next<Fixed<0>>();
  in(artifact.display_list, artifact.resources, artifact.fonts, artifact.pages);
}

// ---- The publication

static void read(Cursor& in, Metadata& book) { in.record(book.title, book.language, book.identifier, book.creator); }
static void read(Cursor& in, SpineItem& item) { in.record(item.index, item.linear_index, item.idref, item.href); }
static constexpr std::size_t least_wire_size(const SpineItem*) { return kRecord + kU32 + kAbsent + 2 * kText; }

static void read(Cursor& in, TocTarget& target) {
  switch (in.next<std::uint8_t>()) {
    // Braces evaluate their initializers from left to right, so the spine index is read before the
    // locator. The arguments of a function call would have no such order.
    case 0: target = InternalTarget{in.next<std::uint32_t>(), in.next<Locator>()}; break;
    case 1: target = ExternalTarget{in.next<std::string>()}; break;
    case 2: target = UnresolvedTarget{in.next<std::string>()}; break;
    default: in.require(false, "an unknown kind of target");
  }
}

static void read(Cursor& in, TocEntry& entry) { in.record(entry.id, entry.label, entry.target, entry.children); }
// The least target is a kind and an href.
static constexpr std::size_t least_wire_size(const TocEntry*) { return kRecord + kU32 + kText + kU8 + kText + kList; }

static void read(Cursor& in, Publication& book) {
  in.next<ProtocolVersion>();
  in(book.session_id, book.metadata, book.spine, book.toc);
}

// ---- Other responses

static void read(Cursor& in, ForegroundAck& ack) {
  in(ack.intent_request_id, ack.replaced_artifact_id, ack.visible_artifact_id);
}

// The fields match those of ForegroundAck by name, but the replaced id is a plain one here and
// optional there.
static void read(Cursor& in, BackgroundAck& ack) {
  in(ack.intent_request_id, ack.replaced_artifact_id, ack.visible_artifact_id);
}

static void read(Cursor& in, BackgroundAdvance& step) {
  in(step.status, step.intent_request_id, step.replaces_artifact_id, step.moves_visible_content);
  // The candidate is a complete artifact message in a blob, with a tag, version and length of its
  // own; an empty blob means that there is none.
  const ByteView message = in.blob();
  if (message.empty()) return;
  if (auto candidate = decode<Artifact>(message)) {
    step.candidate = std::move(*candidate);
  } else {
    // Passes the inner error on to the outer message, so that a bad candidate is not taken for an
    // absent one.
    in.require(false, candidate.error().message);
  }
}

static void read(Cursor& in, SearchResult& match) {
  in.record(match.page_index, match.spread_index, match.start, match.end, match.context, match.locator);
}

static constexpr std::size_t least_wire_size(const SearchResult*) {
  return kRecord + 2 * kU32 + 2 * 4 * kU32 + kText + kAbsent;
}

static void read(Cursor& in, SearchResponse& search) {
  in(search.artifact_id, search.query, search.truncated, search.searched_page_count, search.results);
}

// The `leading` fields go into the same record, ahead of the rectangle. An ExactSourceRect is thus
// one record that begins with its page index, and not a record around another.
static void read_text_rect(Cursor& in, TextRect& text, auto&... leading) {
  in.record(leading..., text.rect, text.block, text.line, text.run, text.start_character, text.end_character);
}

static void read(Cursor& in, TextRect& text) { read_text_rect(in, text); }
static void read(Cursor& in, ExactSourceRect& rect) { read_text_rect(in, rect.text, rect.page_index); }
static constexpr std::size_t least_wire_size(const TextRect*) { return kRecord + kRect + 5 * kU32; }
static constexpr std::size_t least_wire_size(const ExactSourceRect*) {
  // The null pointer only names the type. The record's length is counted once, since both parts
  // share it.
  return least_wire_size(static_cast<const TextRect*>(nullptr)) + kU32;
}
static void read(Cursor& in, TextRangeGeometry& range) { in(range.artifact_id, range.page_index, range.rects); }

static void read(Cursor& in, ExactSourceRange& range) {
  in(range.artifact_id, range.status, range.first_page_index, range.text, range.rects);
}

static void read(Cursor& in, Footnote& note) { in(note.artifact_id, note.key, note.kind, note.text, note.html); }

static void read(Cursor& in, Resource& resource) {
  in(resource.artifact_id, resource.kind, resource.href, resource.media_type, resource.bytes, resource.pixel_width,
     resource.pixel_height);
}

// Checks the header before the fields: the tag, version 1, then a length that must equal the size
// of the whole message, header included. A message of 100 bytes that arrives as 99 is refused at
// that step. `in(response)` then reads the fields through the type's own `read`.
template <class Response>
Result<Response> decode(ByteView message) {
  Response response;
  const std::string_view tag = tag_of(response);
  Cursor in(message);
  in.tag(tag);
  in.next<Fixed<1>>();
  in.require(in.next<std::uint64_t>() == message.size(), "a length that is not its own");
  in(response);
  return in.finish(tag, std::move(response));
}

// The template is only declared in records.h, so each response type has to be instantiated here
// for other sources to link to it. A new one also needs its `tag_of` and `read`.
template Result<Artifact> decode(ByteView);
template Result<Publication> decode(ByteView);
template Result<ForegroundAck> decode(ByteView);
template Result<BackgroundAdvance> decode(ByteView);
template Result<BackgroundAck> decode(ByteView);
template Result<SearchResponse> decode(ByteView);
template Result<TextRangeGeometry> decode(ByteView);
template Result<ExactSourceRange> decode(ByteView);
template Result<Footnote> decode(ByteView);
template Result<Resource> decode(ByteView);

}  // namespace vesk::host
