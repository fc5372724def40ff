/*
 * Drives a document through layout and encoding, and throws from require as soon as a promise
 * fails. check_book runs the whole path: lay_out makes a revision, the text it shows is compared
 * with its source, and then some spreads are encoded and decoded again. A book or layout that the
 * engine refuses with an ordinary error ends the checks without a finding.
 */
#include "fuzz/common/checks.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include <fmt/core.h>

#include "base/utf8.h"
#include "base/white_space.h"
#include "host/client/display_list.h"
#include "reader/artifact_builder.h"
#include "reader/layout_request.h"
#include "reader/wire/encode.h"

namespace vesk::fuzz {
namespace {

constexpr std::size_t kFirstSpreadsChecked = 6;

using ShownUnits = std::map<publication::SourcePath, std::vector<bool>>;

// Flags are kept per source path and indexed by offset in the source: a segment at offset 3 of
// length 4 sets flags 3 to 6, and a later one at offset 5 throws. The caller passes the same map
// for all pages of a chapter, so a repeat across a page break is found too.
void mark_as_shown(const runtime::SearchPageText& page, const runtime::FragmentRunRecord& run, ShownUnits& shown) {
  for (const runtime::RunSegment& segment : page.segments_of(run)) {
    std::vector<bool>& units = shown[page.path_of(run)->path()];
    const std::size_t end = std::size_t{segment.source_offset} + segment.length;
    // Must not shrink: a later segment may end earlier, and cutting the vector would forget units
    // already marked.
    units.resize(std::max(units.size(), end));
    for (std::size_t unit = segment.source_offset; unit < end; ++unit) {
      require(!units[unit], "no text is shown twice", page.text);
      units[unit] = true;
    }
  }
}

std::size_t count_visible(std::string_view text) {
  std::size_t count = 0;
  for (const std::string_view word : split_white_space(text)) count += count_chars(word);
  return count;
}

// An artifact that the protocol cannot carry may be refused, but what is sent has to be readable.
void check_spread(runtime::RuntimeDocument& document, runtime::RuntimeRevision& revision, std::size_t spread,
                  double render_ratio) {
  const std::size_t page = revision.built_layout.spreads().spread_pages(spread).first;
  auto artifact =
      reader::build_reader_artifact(document.publication(), revision, {.position = {page, spread}}, render_ratio);
  if (!artifact) return;
  artifact->ids = {.session = 1, .request = 1, .revision = 1, .artifact = 1};
  const auto record = reader::wire::encode_reader_artifact(*artifact);
  if (!record) return;

  const auto decoded = host::decode<host::Artifact>(*record);
  // The message is read only on failure, and require(false) throws, so the dereference that
  // follows has a value.
  if (!decoded) require(false, "a host can read an artifact", decoded.error().message);
  const auto list = host::decode_display_list(decoded->display_list);
  if (!list) require(false, "a host can read a display list", list.error().message);
}

}  // namespace

void require(bool holds, std::string_view promise, std::string_view detail) {
  if (!holds) throw std::logic_error(fmt::format("broken promise: {}\n{}", promise, detail));
}

reader::ReaderLayout small_layout() { return {.viewport_width = 200, .viewport_height = 120, .root_font_size = 16}; }

std::unique_ptr<runtime::RuntimeDocument> open_book(Bytes epub, const runtime::RuntimePinnedFontPolicy& fonts) {
  auto publication = publication::open_document_with_chapter_loading_owned(std::move(epub));
  return publication ? std::make_unique<runtime::RuntimeDocument>(std::move(*publication), fonts) : nullptr;
}

runtime::RevisionResult<runtime::RuntimeRevision*> lay_out(runtime::RuntimeDocument& document,
                                                           const runtime::LayoutConfig& layout) {
  const auto summary = document.create_revision(layout);
  if (summary) return document.revisions().validate_revision_handle(summary->handle);
  // The message may quote the book's own names, so only layout's own form of the failure counts.
  const std::string& message = summary.error().message;
  // The raw string includes the quote after the parenthesis, so the bare words alone do not match.
  // Any other error goes back to the caller as a plain failure.
  require(!message.contains(R"(Invalid("layout made no progress)"), "pagination ends", message);
  return std::unexpected(summary.error());
}

std::size_t check_text_is_shown_once(const runtime::FragmentBuiltLayout& layout) {
  std::size_t visible = 0;
  for (const runtime::FragmentBackendChapter& chapter : layout.chapters()) {
    // A new map for each chapter, so a source path that recurs in another chapter does not count
    // as a repeat.
    ShownUnits shown;
    for (const runtime::PackedPageText& packed : chapter.digest->pages) {
      const runtime::SearchPageText page = packed.unpack();
      require(is_valid_utf8(page.text), "a page's text is UTF-8");
      visible += count_visible(page.text);
      for (const runtime::FragmentRunRecord& run : page.runs) mark_as_shown(page, run, shown);
    }
  }
  return visible;
}

void check_spreads(runtime::RuntimeDocument& document, runtime::RuntimeRevision& revision, double render_ratio) {
  const std::size_t count = revision.built_layout.spreads().count();
  for (std::size_t spread = 0; spread < std::min(count, kFirstSpreadsChecked); ++spread) {
    check_spread(document, revision, spread, render_ratio);
  }
  // With 20 spreads, 0 to 5 and then 19 are checked; with six or fewer the loop has already
  // reached the last.
  if (count > kFirstSpreadsChecked) check_spread(document, revision, count - 1, render_ratio);
}

void check_book(runtime::RuntimeDocument& document) {
  const auto revision = lay_out(document, reader::layout_config(small_layout()).value());
  if (!revision) return;
  check_text_is_shown_once((*revision)->built_layout);
  check_spreads(document, **revision, 1);
}

}  // namespace vesk::fuzz
