// The entry point of styling. One styler serves one publication, and keeps what its chapters share: each sheet is
// screened and parsed once, and each combination of sheets is indexed once for a layout.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "publication/epub_error.h"
#include "publication/loaded_resources.h"
#include "style/cascader/style_tables.h"
#include "style/chapter/font_face_sources.h"
#include "style/chapter/options.h"

namespace vesk::publication {
class LoadedEpubDocument;
}

namespace vesk::style {

struct StyleBackendError {
  enum class Kind : std::uint8_t {
    MissingSourceArena,
    MissingBodyNode,
    UnsupportedConfiguration,
    SourceSelectionRejected,
    SourceArenaRejected,
    InvalidViewport,
    DocumentConstruction,
    CascadeOrProjection,
  };

  Kind kind;
  std::string detail;

  std::string message() const;
};

class PublicationStyler {
 public:
  // The texts are shared, not copied, and not looked at until a chapter or the font faces need them.
  explicit PublicationStyler(std::span<const publication::LoadedTextResource> stylesheets);
  PublicationStyler(PublicationStyler&&) noexcept;
  PublicationStyler& operator=(PublicationStyler&&) noexcept;
  ~PublicationStyler();

  // A chapter that is beyond repair gets empty tables. The error names the chapter.
  publication::EpubResult<StyleTables> chapter_style_tables(const publication::ParsedLoadedChapterSource& chapter,
                                                            const StyleViewport& viewport,
                                                            const ChapterStyleOptions& options);

  std::expected<StyleTables, StyleBackendError> resolve_prepared_chapter_style(
      std::string_view chapter_path, const publication::ParseResult& chapter,
      const std::optional<StyleViewport>& viewport, const ChapterStyleOptions& options);

  // Resolved afresh at each call: the faces of the publication's sheets, and then those of the <style> elements of
  // `chapters`, in their order.
  std::vector<ResolvedFontFaceSource> font_face_sources(
      std::span<const publication::LoadedBinaryResource> fonts,
      std::span<const publication::ParsedLoadedChapterSource* const> chapters = {});
  // Of every chapter of the document, which are parsed for it when the document has fonts.
  std::vector<ResolvedFontFaceSource> font_face_sources(publication::LoadedEpubDocument& document);

 private:
  struct Caches;

  std::unique_ptr<Caches> caches_;
};

}  // namespace vesk::style
