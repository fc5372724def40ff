// The requests and responses of docs/wire-format.md as plain values. Fields are in wire order, and lengths in CSS px.

#pragma once

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "host/client/heap_optional.h"
#include "host/client/result.h"

namespace vesk::host {

/// Of a session, request, revision or artifact: at least 1.
using Id = std::int64_t;
using Digest = std::array<std::uint8_t, 32>;

struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

// ---- Positions

/// A place in a chapter's source: child indexes down to a node, and an offset in UTF-16 units.
struct SourcePoint {
  std::vector<std::uint32_t> path;
  std::uint64_t offset = 0;
  bool operator==(const SourcePoint&) const = default;
};

struct SourceRange {
  SourcePoint start, end;
  bool operator==(const SourceRange&) const = default;
};

/// A reading position that outlasts a change of layout. The empty one is the start of the book.
struct Locator {
  std::string href;
  std::optional<std::string> anchor;
  std::optional<SourcePoint> source_point;
  std::optional<SourceRange> source_range;
  std::optional<double> progression;
  bool operator==(const Locator&) const = default;
};

/// A place in the text of one page, good for one layout only.
struct TextPosition {
  std::uint32_t block = 0, line = 0, run = 0, character = 0;
  bool operator==(const TextPosition&) const = default;
};

// ---- Requests

enum class SpreadMode : std::uint32_t { Single, Double };
enum class TextProfile : std::uint32_t { Clusters, PositionedGlyphs };
enum class Direction : std::uint32_t { Previous, Next };

struct Layout {
  double viewport_width = 600;
  double viewport_height = 800;
  double margin_top = 40;
  double margin_right = 40;
  double margin_bottom = 40;
  double margin_left = 40;
  SpreadMode spread_mode = SpreadMode::Single;
  bool first_page_alone = false;
  double spread_gap = 0;
  double root_font_size = 16;
  std::optional<double> line_height;
  std::optional<std::string> font_family;
  double render_ratio = 1;
};

struct ArtifactRequest {
  Id session_id = 0;
  Id request_id = 0;
  Layout layout;
  Locator locator;
  TextProfile text_profile = TextProfile::Clusters;
};

struct AdjacentRequest {
  Id session_id = 0;
  Id request_id = 0;
  Id from_artifact_id = 0;
  Direction direction = Direction::Next;
};

struct ForegroundHandoff {
  Id session_id = 0;
  std::optional<Id> expected_visible_artifact_id;
  Id candidate_artifact_id = 0;
};

struct BackgroundRequest {
  Id session_id = 0;
  Id expected_visible_artifact_id = 0;
  std::uint32_t work_budget = 1;
};

struct BackgroundHandoff {
  Id session_id = 0;
  Id expected_visible_artifact_id = 0;
  Id candidate_artifact_id = 0;
};

struct SearchQuery {
  std::string text;
  bool case_sensitive = false;
  bool whole_word = false;
  std::uint32_t limit = 0;  ///< 0 for every match.
};

struct SearchRequest {
  Id session_id = 0;
  Id artifact_id = 0;
  SearchQuery query;
};

struct TextRangeRequest {
  Id session_id = 0;
  Id artifact_id = 0;
  std::uint32_t page_index = 0;
  TextPosition start, end;
};

struct ExactSourceRangeRequest {
  Id session_id = 0;
  Id artifact_id = 0;
  std::string href;
  SourceRange range;
};

// ---- Artifacts

/// The part of a locator that decided the page.
enum class Selector : std::uint32_t { SourceRange, SourcePoint, Anchor, Progression, Href };
/// Where the spread on one side of an artifact lies.
enum class Navigation : std::uint32_t { SameRevision, OtherChapter, Terminal };
enum class ResourceKind : std::uint32_t { Image, Font, Stylesheet };
enum class FootnoteSource : std::uint8_t { Revision, EntryTable };
enum class SemanticRole : std::uint32_t { Heading, Paragraph, List, ListItem, Quotation = 6, Table, Other };

struct EncodedDisplayList {
  std::uint32_t primitive_count = 0;
  Digest digest{};
  Bytes bytes;
  bool operator==(const EncodedDisplayList&) const = default;
};

struct ResourceRef {
  ResourceKind kind = ResourceKind::Image;
  std::string href;
  bool operator==(const ResourceRef&) const = default;
};

/// Code points from `first` to `last`, both included.
struct CodeRange {
  std::uint32_t first = 0, last = 0;
  auto operator<=>(const CodeRange&) const = default;
};

/// Whether ranges in ascending order hold a character; no ranges hold every one.
inline bool ranges_hold(const std::vector<CodeRange>& ranges, char32_t c) {
  if (ranges.empty()) return true;
  const auto after = std::ranges::upper_bound(ranges, std::uint32_t{c}, {}, &CodeRange::first);
  return after != ranges.begin() && c <= std::prev(after)->last;
}

/// One of the book's own faces.
struct FontRef {
  std::string family, href, style;
  std::uint16_t weight = 400;
  std::string fingerprint;
  std::uint64_t byte_length = 0;
  std::vector<CodeRange> ranges;  ///< The characters that the face serves, in order; empty for every one.
  bool operator==(const FontRef&) const = default;
};

struct Hit {
  std::uint32_t page_index = 0;
  Rect rect;
  std::string text;
  std::optional<std::string> href;
  std::optional<SourcePoint> source_point;
  std::optional<std::string> image_source, image_alternative, footnote_key;
  FootnoteSource footnote_source = FootnoteSource::Revision;
  bool operator==(const Hit&) const = default;
};

/// A page can have one for each cell of a table, so what is seldom there takes little room when it is not.
struct SemanticNode {
  SemanticRole role = SemanticRole::Other;
  std::optional<std::uint8_t> level;
  std::optional<std::string> text;
  HeapOptional<std::string> alternative, href;
  Rect rect;
  std::vector<SemanticNode> children;
  bool operator==(const SemanticNode&) const = default;
};

/// A stretch of a page's text, in UTF-16 units, and where it was laid out.
struct PageTextRun {
  std::uint64_t start = 0, end = 0;
  std::uint32_t block = 0, line = 0, run = 0;
  bool operator==(const PageTextRun&) const = default;
};

struct Page {
  std::uint32_t index = 0;
  double width = 0, height = 0;
  std::vector<Hit> hits;
  std::vector<SemanticNode> semantic_nodes;
  std::string text;
  std::uint64_t text_length = 0;  ///< In UTF-16 units.
  std::vector<PageTextRun> text_runs;
  bool operator==(const Page&) const = default;
};

struct Artifact {
  Id session_id = 0;
  Id request_id = 0;
  Id revision_id = 0;
  std::uint32_t revision_version = 0;
  Id id = 0;
  Locator locator;
  Selector selector = Selector::Href;
  std::uint32_t local_page_index = 0;
  std::uint32_t local_spread_index = 0;
  std::vector<std::uint32_t> local_page_indexes;
  double width = 0, height = 0;
  std::optional<std::uint32_t> book_page_index, book_page_count;  ///< Only in a layout of the whole book.
  Navigation previous = Navigation::Terminal, next = Navigation::Terminal;
  EncodedDisplayList display_list;
  std::vector<ResourceRef> resources;
  std::vector<FontRef> fonts;
  std::vector<Page> pages;
};

// ---- The publication

struct Metadata {
  std::string title, language, identifier;
  std::optional<std::string> creator;
};

struct SpineItem {
  std::uint32_t index = 0;
  std::optional<std::uint32_t> linear_index;
  std::string idref, href;
};

struct InternalTarget {
  std::uint32_t spine_index = 0;
  Locator locator;
};
struct ExternalTarget {
  std::string href;
};
struct UnresolvedTarget {
  std::string href;
};
using TocTarget = std::variant<InternalTarget, ExternalTarget, UnresolvedTarget>;

struct TocEntry {
  std::uint32_t id = 0;
  std::string label;
  TocTarget target;
  std::vector<TocEntry> children;
};

struct Publication {
  Id session_id = 0;
  Metadata metadata;
  std::vector<SpineItem> spine;
  std::vector<TocEntry> toc;
};

// ---- Other responses

struct ForegroundAck {
  Id intent_request_id = 0;
  std::optional<Id> replaced_artifact_id;
  Id visible_artifact_id = 0;
};

enum class BackgroundStatus : std::uint32_t {
  BookLaidOut = 0,
  CandidatePublished = 2,
  CandidatePending,
  Idle,
  FootnotesIndexed,
};

struct BackgroundAdvance {
  BackgroundStatus status = BackgroundStatus::Idle;
  Id intent_request_id = 0;
  Id replaces_artifact_id = 0;
  bool moves_visible_content = false;
  std::optional<Artifact> candidate;
};

struct BackgroundAck {
  Id intent_request_id = 0;
  Id replaced_artifact_id = 0;
  Id visible_artifact_id = 0;
};

struct SearchResult {
  std::uint32_t page_index = 0, spread_index = 0;
  TextPosition start, end;
  std::string context;
  std::optional<Locator> locator;
};

struct SearchResponse {
  Id artifact_id = 0;
  std::string query;
  bool truncated = false;
  std::uint32_t searched_page_count = 0;
  std::vector<SearchResult> results;
};

struct TextRect {
  Rect rect;
  std::uint32_t block = 0, line = 0, run = 0, start_character = 0, end_character = 0;
  bool operator==(const TextRect&) const = default;
};

struct TextRangeGeometry {
  Id artifact_id = 0;
  std::uint32_t page_index = 0;
  std::vector<TextRect> rects;
};

enum class ExactRangeStatus : std::uint32_t { Resolved, NotPlaced, NotMatched };

struct ExactSourceRect {
  std::uint32_t page_index = 0;
  TextRect text;
};

struct ExactSourceRange {
  Id artifact_id = 0;
  ExactRangeStatus status = ExactRangeStatus::NotPlaced;
  std::optional<std::uint32_t> first_page_index;
  std::string text;
  std::vector<ExactSourceRect> rects;
};

enum class FootnoteKind : std::uint32_t { Footnote, Endnote, Rearnote, Note };

struct Footnote {
  Id artifact_id = 0;
  std::string key;
  FootnoteKind kind = FootnoteKind::Footnote;
  std::string text, html;
};

struct Resource {
  Id artifact_id = 0;
  ResourceKind kind = ResourceKind::Image;
  std::string href, media_type;
  Bytes bytes;
  std::optional<std::uint32_t> pixel_width, pixel_height;
};

// ---- The codec

/// Requests are written as they stand; judging them is the library's business.
Bytes encode(const ArtifactRequest& request);
Bytes encode(const AdjacentRequest& request);
Bytes encode(const ForegroundHandoff& request);
Bytes encode(const BackgroundRequest& request);
Bytes encode(const BackgroundHandoff& request);
Bytes encode(const SearchRequest& request);
Bytes encode(const TextRangeRequest& request);
Bytes encode(const ExactSourceRangeRequest& request);

/// Reads an Artifact, Publication, ForegroundAck, BackgroundAdvance, BackgroundAck, SearchResponse, TextRangeGeometry,
/// ExactSourceRange, Footnote or Resource. It refuses whatever the format does not allow, down to one byte too many.
template <class Response>
Result<Response> decode(ByteView message);

}  // namespace vesk::host
