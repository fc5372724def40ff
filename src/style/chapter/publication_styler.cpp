/*
 * Turns a parsed chapter and a reader's settings into style tables, and gathers the font faces
 * that the publication declares. For a chapter, author sheets are selected, style attributes
 * screened, and the device and the reader's own sheet built; a document made from the source is
 * then resolved against a cascade taken from the cache. The first step that fails ends the work
 * with an error of its kind, which `chapter_style_tables` wraps in one that names the chapter.
 * Styles and font faces draw on the same sheet library, held in `Caches`.
 */
#include "style/chapter/publication_styler.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "base/debug_form.h"
#include "base/number.h"
#include "base/result.h"
#include "css/values/font.h"
#include "publication/loaded_document.h"
#include "publication/resources/publication_url.h"
#include "publication/xhtml/parse.h"
#include "style/cascader/style_document.h"
#include "style/chapter/cascade_cache.h"
#include "style/chapter/gate.h"
#include "style/chapter/selection.h"
#include "style/chapter/sheet_library.h"

namespace vesk::style {
namespace {

using Kind = StyleBackendError::Kind;

template <typename T>
using BackendResult = std::expected<T, StyleBackendError>;

std::unexpected<StyleBackendError> failure(Kind kind, std::string detail = {}) {
  return std::unexpected(StyleBackendError{kind, std::move(detail)});
}

// The engine computes in single precision, so a number is judged as it will arrive there.
BackendResult<float> positive_float(double value, Kind kind, std::string_view complaint) {
  // A double such as 1e-50 is positive but becomes zero here, and is refused; the test for finite
  // values also refuses NaN.
  const auto narrow = static_cast<float>(value);
  if (std::isfinite(narrow) && narrow > 0) return narrow;
  return failure(kind, std::string(complaint));
}

BackendResult<css::Device> make_device(const std::optional<StyleViewport>& viewport, float root_font_size) {
  if (!viewport) return failure(Kind::InvalidViewport, "viewport is missing");
  VESK_TRY(width, positive_float(viewport->width, Kind::InvalidViewport, "width"));
  VESK_TRY(height, positive_float(viewport->height, Kind::InvalidViewport, "height"));
  VESK_TRY(ratio, positive_float(viewport->device_pixel_ratio, Kind::InvalidViewport, "device pixel ratio"));
  // Two finite factors can still have an infinite product: at 1e30 each, the result is beyond the
  // range of a float.
  if (!std::isfinite(width * ratio) || !std::isfinite(height * ratio)) {
    return failure(Kind::InvalidViewport, "physical dimensions overflow f32");
  }
  return css::Device{width, height, ratio, root_font_size, viewport->color_scheme};
}

// Empty when the reader overrides nothing.
BackendResult<std::string> user_sheet(const ChapterStyleOptions& options) {
  // A forced line height of 1.5 alone gives `* { line-height: 1.5 !important; }`.
  std::string declarations;
  const auto declare = [&](std::string_view property, std::string_view value, bool is_forced) {
    declarations += fmt::format("{}: {}{}; ", property, value, is_forced ? " !important" : "");
  };
  if (options.line_height_override) {
    const auto line_height = static_cast<float>(*options.line_height_override);
    if (!std::isfinite(line_height) || line_height < 0) {
      return failure(Kind::UnsupportedConfiguration, "line height override must be finite and non-negative");
    }
    declare("line-height", shortest_decimal(line_height), options.force_line_height);
  }
  if (options.font_family_override) {
    // Only the engine's own spelling of the list enters the sheet, so the host's text can add no other declaration.
    const auto families = css::canonical_font_families(*options.font_family_override);
    if (!families) {
      return failure(Kind::UnsupportedConfiguration, "font family override must be a valid CSS font-family list");
    }
    declare("font-family", *families, options.force_font_family);
  }
  return declarations.empty() ? declarations : fmt::format("* {{ {}}}", declarations);
}

}  // namespace

// The two kinds for missing parts have fixed texts; the others end with `detail`. A new kind needs
// a case here, or control reaches `std::unreachable`, which is undefined behaviour.
std::string StyleBackendError::message() const {
  switch (kind) {
    case Kind::MissingSourceArena: return "canonical source arena is missing";
    case Kind::MissingBodyNode: return "canonical body source node id is missing";
    case Kind::UnsupportedConfiguration: return "unsupported style configuration: " + detail;
    case Kind::SourceSelectionRejected: return "stylesheet source selection rejected: " + detail;
    case Kind::SourceArenaRejected: return "source arena validation rejected: " + detail;
    case Kind::InvalidViewport: return "invalid viewport: " + detail;
    case Kind::DocumentConstruction: return "Cascader document construction failed: " + detail;
    case Kind::CascadeOrProjection: return "Cascader cascade or projection failed: " + detail;
  }
  std::unreachable();
}

// `library` must stay declared before `selector`, which is built from it, since members are
// initialised in the order of their declaration. The struct is on the heap, so moving a styler
// does not change its address.
struct PublicationStyler::Caches {
  explicit Caches(std::span<const publication::LoadedTextResource> stylesheets) : library(stylesheets) {}

  SheetLibrary library;
  SheetSelector selector{library};
  CascadeCache cascades;
};

PublicationStyler::PublicationStyler(std::span<const publication::LoadedTextResource> stylesheets)
    : caches_(std::make_unique<Caches>(stylesheets)) {}

// Defaulted here, where `Caches` is complete, because `unique_ptr` needs the whole type to destroy
// it. A styler that has been moved from holds a null pointer and must not be asked for styles or
// faces.
PublicationStyler::PublicationStyler(PublicationStyler&&) noexcept = default;
PublicationStyler& PublicationStyler::operator=(PublicationStyler&&) noexcept = default;
PublicationStyler::~PublicationStyler() = default;

publication::EpubResult<StyleTables> PublicationStyler::chapter_style_tables(
    const publication::ParsedLoadedChapterSource& chapter, const StyleViewport& viewport,
    const ChapterStyleOptions& options) {
  // Only a chapter with neither a source nor nodes gets empty tables without an error; one with
  // nodes but no source goes on and fails below.
  if (!chapter.parse->source && chapter.parse->nodes.empty()) return StyleTables();
  auto tables = resolve_prepared_chapter_style(chapter.href, *chapter.parse, viewport, options);
  if (tables) return *std::move(tables);
  return publication::epub_error(
      fmt::format("style resolution failed for chapter {}: {}", quoted(chapter.href), tables.error().message()));
}

BackendResult<StyleTables> PublicationStyler::resolve_prepared_chapter_style(
    std::string_view chapter_path, const publication::ParseResult& chapter,
    const std::optional<StyleViewport>& viewport, const ChapterStyleOptions& options) {
  // The order of the checks decides which error is reported when several apply: a bad root font
  // size, for one, hides a missing source.
  VESK_TRY(root_font_size, positive_float(options.root_font_size, Kind::UnsupportedConfiguration,
                                          "root font size must be finite and greater than zero"));
  if (!chapter.source) return failure(Kind::MissingSourceArena);
  if (!chapter.body_source_node) return failure(Kind::MissingBodyNode);

  const auto author_sheets =
      caches_->selector.select_cascader_sources(chapter_path, chapter.stylesheets, chapter.encoding);
  if (!author_sheets) return failure(Kind::SourceSelectionRejected, describe(author_sheets.error()));
  const auto screened = validate_cascader_source_arena(*chapter.source);
  if (!screened) return failure(Kind::SourceArenaRejected, describe(screened.error()));
  VESK_TRY(device, make_device(viewport, root_font_size));
  VESK_TRY(overrides, user_sheet(options));

  const auto document = StyleDocument::from_source(*chapter.source, publication::publication_url(chapter_path));
  if (!document) return failure(Kind::DocumentConstruction, document.error().message);
  // The document is built anew at each call, but the cascade is asked for by device, reader's
  // sheet and author sheets alone, so nothing specific to this chapter's elements may enter it.
  const auto cascade = caches_->cascades.get(device, overrides, *author_sheets);
  if (!cascade) return failure(Kind::DocumentConstruction, cascade.error().message);

  auto tables = document->resolve_production_slice(*cascade, options.page_writing_mode, *chapter.body_source_node);
  if (!tables) return failure(Kind::CascadeOrProjection, tables.error().message);
  return *std::move(tables);
}

std::vector<ResolvedFontFaceSource> PublicationStyler::font_face_sources(
    std::span<const publication::LoadedBinaryResource> fonts,
    std::span<const publication::ParsedLoadedChapterSource* const> chapters) {
  SheetLibrary& library = caches_->library;
  // These pointers are used after the calls to `embedded` below, so the library must not move a
  // sheet when it hands out another.
  std::vector<Sheet*> sheets;
  for (Sheet& sheet : library.resources()) sheets.push_back(&sheet);
  // A <style> element that its chapter does not read declares nothing, and one that cannot be parsed costs the other
  // sheets none of their faces.
  for (const publication::ParsedLoadedChapterSource* chapter : chapters) {
    for (const publication::AuthorStylesheetSource& source : chapter->parse->stylesheets) {
      if (source.kind != publication::AuthorStylesheetSource::Kind::Style || !source.selection_issues.empty() ||
          !source.media_issues.empty()) {
        continue;
      }
      Sheet& sheet = library.embedded(chapter->href, source.content);
      // The publication's own sheets get no such test above, so one of them that cannot be parsed
      // still leaves the result empty.
      if (sheet.parsed()) sheets.push_back(&sheet);
    }
  }
  return resolve_font_face_sources(sheets, fonts);
}

std::vector<ResolvedFontFaceSource> PublicationStyler::font_face_sources(publication::LoadedEpubDocument& document) {
  // A book without fonts has its chapters parsed only as they are laid out.
  if (document.fonts().empty()) return {};
  std::vector<std::shared_ptr<const publication::ParsedLoadedChapterSource>> kept;
  std::vector<const publication::ParsedLoadedChapterSource*> chapters;
  for (std::size_t position = 0; position < document.chapters().size(); ++position) {
    // Only a position that `chapter_of_file` maps to itself is read: for results of 0, 0 and 2,
    // positions 0 and 2 are parsed and 1 is passed over.
    if (document.chapter_of_file(position) != position) continue;
    // A chapter that fails to parse is left out without an error and costs only its own faces.
    if (auto chapter = document.parsed_chapter(position)) {
      // The raw pointer is taken before the owner is moved, which would leave it null. `kept` then
      // keeps the chapters alive until the faces are resolved.
      chapters.push_back(chapter->get());
      kept.push_back(*std::move(chapter));
    }
  }
  return font_face_sources(document.fonts(), chapters);
}

}  // namespace vesk::style
