// What a host can ask about an artifact that it holds.
#include <algorithm>

#include <fmt/core.h>

#include "base/debug_form.h"
#include "base/result.h"
#include "reader/session.h"

namespace vesk::reader {
namespace {

using enum ReaderErrorKind;

// A stylesheet leaves the switch to share the last return, which also serves a value outside the
// enumerators. 16 << 20 is 16777216 bytes.
constexpr std::uint64_t byte_limit_of(ReaderResourceKind kind) {
  switch (kind) {
    case ReaderResourceKind::Image: return 32 << 20;
    case ReaderResourceKind::Font: return 16 << 20;
    case ReaderResourceKind::Stylesheet: break;
  }
  return 4 << 20;
}

// The pages that an artifact shows.
class ShownSpread {
 public:
  // Keeps a reference to the layout's config, so a ShownSpread must not outlive the layout that it
  // was made from.
  ShownSpread(const runtime::FragmentBuiltLayout& layout, std::size_t spread)
      : config_(layout.config()), pages_(layout.spreads().spread_pages(spread)) {}

  bool shows(std::size_t page) const { return pages_.contains(page); }
  // The page must be one that shows() accepts: the subtraction is unsigned and would wrap for a
  // page before the spread. In a spread that starts at page 6, page 7 is slot 1, and the rectangle
  // moves by that slot's origin.
  void move_into_spread(Rect& rect, std::size_t page) const {
    rect = rect.translated(page_display_origin(config_, page - pages_.first));
  }

 private:
  const runtime::LayoutConfig& config_;
  runtime::PageRange pages_;
};

}  // namespace

// Answers from the artifact's own revision. A key that no definition has and one whose definition
// is still to be indexed look the same here: both give NotPublished.
ReaderResult<ReaderFootnote> ReaderSession::read_footnote(ArtifactId id, const std::string& key) {
  VESK_CHECK(require_id(id, "artifactId"));
  if (key.empty()) return reader_error(InvalidArgument, "footnote key must not be empty");
  VESK_TRY(artifact, store_.find(id));
  const runtime::FootnoteEntry* entry = store_.revision(artifact->revision_id).footnotes().footnote(key);
  if (entry == nullptr) return reader_error(NotPublished, "footnote definition is not indexed yet");
  return ReaderFootnote{id, key, *entry};
}

ReaderResult<ReaderResource> ReaderSession::read_resource(ArtifactId id, const ReaderResourceRef& resource) {
  VESK_CHECK(require_id(id, "artifactId"));
  VESK_TRY(artifact, store_.find(id));
  const auto& [kind, href] = resource;
  if (std::ranges::find(artifact->resources, resource) == artifact->resources.end()) {
    return reader_error(InvalidArgument, fmt::format("artifact {} does not reference {}", id, href));
  }
  // The archive refuses an entry whose length is not the recorded one.
  if (runtime::resource_byte_length(document_->publication(), kind, href) > byte_limit_of(kind)) {
    return reader_error(InvalidArgument, fmt::format("resource {} exceeds its reader session byte limit ({})",
                                                     quoted(href), byte_limit_of(kind)));
  }
  VESK_TRY(content, from_engine(runtime::get_resource(document_->publication(), kind, href)));
  return ReaderResource{id, resource, std::move(content)};
}

ReaderResult<ReaderSearchResponse> ReaderSession::search(const ReaderSearchRequest& request) {
  VESK_CHECK(validate_query(request.session_id, request.artifact_id, "search"));
  if (request.query.empty()) return reader_error(InvalidArgument, "search query must not be empty");
  VESK_TRY(artifact, store_.find(request.artifact_id));
  const runtime::FragmentBuiltLayout& layout = store_.revision(artifact->revision_id).built_layout;

  runtime::RuntimeSearchRequest options{request.query, request.case_sensitive, request.whole_word};
  // One more than the host wants shows whether there were more.
  if (request.limit != 0) options.limit = std::size_t{request.limit} + 1;
  std::vector<ReaderSearchResult> results = runtime::search_revision(document_->sources(), layout, options);
  // This relies on the search stopping at options.limit. For a host limit of 20 it is asked for
  // 21: 21 results mean truncated, and dropping the last leaves 20, while exactly 20 mean that
  // nothing was left out.
  const bool truncated = results.size() == options.limit;
  if (truncated) results.pop_back();
  return ReaderSearchResponse{.artifact_id = request.artifact_id,
                              .query = request.query,
                              .truncated = truncated,
                              .searched_page_count = static_cast<std::uint32_t>(layout.page_count()),
                              .results = std::move(results)};
}

ReaderResult<ReaderTextRangeGeometry> ReaderSession::get_text_range_geometry(const ReaderTextRangeRequest& request) {
  VESK_CHECK(validate_query(request.session_id, request.artifact_id, "text range"));
  VESK_TRY(artifact, store_.find(request.artifact_id));
  runtime::FragmentBuiltLayout& layout = store_.revision(artifact->revision_id).built_layout;
  const ShownSpread spread(layout, artifact->spread_index);
  if (!spread.shows(request.page_index)) {
    return reader_error(InvalidArgument, fmt::format("page {} is not part of this artifact", request.page_index));
  }
  VESK_TRY(page, from_engine(layout.page(request.page_index)));
  std::vector<ReaderTextRect> rects = page.artifact().text_range_geometry(request.start, request.end);
  // An empty answer is an error, so a successful one holds at least one rectangle.
  if (rects.empty()) return reader_error(Engine, fmt::format("text range not found on page: {}", request.page_index));
  for (ReaderTextRect& piece : rects) spread.move_into_spread(piece.rect, request.page_index);
  return ReaderTextRangeGeometry{request.artifact_id, request.page_index, std::move(rects)};
}

// A range that cannot be prepared is an error, but one that prepares and then fails to resolve is
// a successful answer whose status says why, with no text, page or rectangles filled in.
ReaderResult<ReaderExactSourceRangeResolution> ReaderSession::resolve_exact_source_range(
    const ReaderExactSourceRangeRequest& request) {
  VESK_CHECK(validate_query(request.session_id, request.artifact_id, "exact source range"));
  VESK_TRY(artifact, store_.find(request.artifact_id));
  VESK_TRY(prepared,
           from_engine(runtime::prepare_exact_source_range(document_->sources(), request.href, request.range)));
  runtime::FragmentBuiltLayout& layout = store_.revision(artifact->revision_id).built_layout;

  ReaderExactSourceRangeResolution resolution{.artifact_id = request.artifact_id};
  auto range = runtime::resolve_prepared_in(layout, prepared);
  if (!range) {
    const bool is_placed = range.error() == runtime::ExactRangeFailure::Unresolved;
    resolution.status = is_placed ? ExactRangeStatus::NotResolved : ExactRangeStatus::NotPlaced;
    return resolution;
  }
  resolution.status = ExactRangeStatus::Resolved;
  resolution.text = std::move(range->text);
  // Taken before the filter below, so the host learns the page even when this artifact does not
  // show it. With rectangles on pages 8 and 9 and a spread of 4 and 5, the page is 8 and the list
  // stays empty.
  if (!range->rects.empty()) resolution.first_page_index = range->rects.front().page_index;
  const ShownSpread spread(layout, artifact->spread_index);
  for (const ReaderExactSourceRect& rect : range->rects) {
    if (!spread.shows(rect.page_index)) continue;
    spread.move_into_spread(resolution.rects.emplace_back(rect).piece.rect, rect.page_index);
  }
  return resolution;
}

// The session is compared first, so a request for another session gets WrongSession even when its
// artifact id is bad too.
ReaderResult<void> ReaderSession::validate_query(SessionId session_id, ArtifactId id, std::string_view label) const {
  if (session_id != session_id_) {
    return reader_error(WrongSession, fmt::format("{} request belongs to a different session", label));
  }
  return require_id(id, "artifactId");
}

}  // namespace vesk::reader
