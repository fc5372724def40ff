#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "publication/epub_error.h"
#include "publication/loaded_resources.h"
#include "publication/package/package_document.h"
#include "publication/resources/href_index.h"
#include "publication/resources/image_dimensions.h"

namespace vesk::publication {

class EntryStore;

// An opened publication. Its lists never change length, and their elements never move. Chapters, fonts and images are
// read from the archive when first needed, and nothing is inflated, parsed, measured or hashed twice.
//
// A position or index passed to a member must be inside its list.
class LoadedEpubDocument {
 public:
  LoadedEpubDocument(LoadedEpubDocument&&) noexcept;
  LoadedEpubDocument& operator=(LoadedEpubDocument&&) noexcept;
  ~LoadedEpubDocument();

  [[nodiscard]] const PackageMetadata& metadata() const { return package_.metadata; }
  [[nodiscard]] std::span<const ManifestItem> manifest() const { return package_.manifest; }
  [[nodiscard]] std::span<const SpineItem> spine() const { return package_.spine; }
  [[nodiscard]] std::span<const TocEntry> toc() const { return package_.toc; }
  // What the opening passed over in the package, in the order met: spine items that name nothing.
  [[nodiscard]] std::span<const std::string> warnings() const { return warnings_; }
  // The archive folder of the package document, which its hrefs are relative to: empty, or ending in "/".
  [[nodiscard]] std::string_view package_directory() const { return package_directory_; }

  // One for each spine item.
  [[nodiscard]] std::span<const LoadedChapter> chapters() const { return chapters_; }
  // In manifest order, without those that the archive lacks. Images that only the archive has come last.
  [[nodiscard]] std::span<const LoadedTextResource> stylesheets() const { return stylesheets_; }
  [[nodiscard]] std::span<const LoadedBinaryResource> fonts() const { return fonts_; }
  [[nodiscard]] std::span<const LoadedBinaryResource> images() const { return images_; }

  // Tolerant look-ups (see `ResourceHrefIndex`); each gives a position in its list.
  [[nodiscard]] std::optional<std::size_t> find_chapter(std::string_view href) const;
  // The chapter that a locator into the file of this spine item leads to: the first item that names that file, whatever
  // the fragments of their hrefs. Books repeat a file in the spine to list its sections as items of their own.
  [[nodiscard]] std::size_t chapter_of_file(std::size_t position) const;
  [[nodiscard]] std::optional<std::size_t> find_stylesheet(std::string_view href) const;
  [[nodiscard]] std::optional<std::size_t> find_font(std::string_view href) const;
  [[nodiscard]] std::optional<std::size_t> find_image(std::string_view href) const;

  // Fails only when the chapter's text cannot be read. A text beyond repair gives an empty chapter.
  [[nodiscard]] EpubResult<std::shared_ptr<const ParsedLoadedChapterSource>> parsed_chapter(std::size_t position);
  // The chapter's source tree, if it can be read and parsed and may declare an `epub:type` that contains `word`. Other
  // chapters are neither parsed nor kept, so a whole book can be searched this way.
  [[nodiscard]] std::shared_ptr<const source::SourceArena> chapter_source_with_epub_type(std::size_t position,
                                                                                         std::string_view word);

  // Measures the image on first use. Nothing when its format is unknown or its entry is damaged.
  std::optional<ImageDimensions> ensure_image_dimensions_loaded(std::size_t index);

  // Afterwards every font has its bytes, except those that are damaged and so unusable.
  void ensure_all_fonts_loaded();
  // `hash_bytes` of a font that has its bytes.
  [[nodiscard]] const std::string& font_content_hash(std::size_t index);

  [[nodiscard]] EpubResult<SharedBytes> read_font_bytes(std::size_t index);
  [[nodiscard]] EpubResult<SharedBytes> read_image_bytes(std::size_t index);

 private:
  friend class DocumentOpener;
  LoadedEpubDocument();

  [[nodiscard]] EpubResult<std::size_t> chapter_entry(std::size_t position) const;
  void disambiguate_images(std::vector<DocumentNode>& nodes, std::string_view chapter_directory) const;

  std::unique_ptr<EntryStore> entries_;
  std::string package_directory_;
  PackageDocument package_;
  std::vector<std::string> warnings_;

  std::vector<LoadedChapter> chapters_;
  std::vector<LoadedTextResource> stylesheets_;
  std::vector<LoadedBinaryResource> fonts_;
  std::vector<LoadedBinaryResource> images_;

  // Parallel to the lists above.
  std::vector<std::shared_ptr<const ParsedLoadedChapterSource>> parsed_chapters_;
  std::vector<std::size_t> font_entries_;
  std::vector<std::size_t> image_entries_;
  // By archive entry: the first image that it holds.
  std::vector<std::optional<std::size_t>> entry_images_;

  ResourceHrefIndex chapter_index_;
  ResourceHrefIndex stylesheet_index_;
  ResourceHrefIndex font_index_;
  ResourceHrefIndex image_index_;
};

// Takes over the bytes of an EPUB file and reads its package, contents and style sheets. It is strict about the archive
// and the package; a style sheet, font or image that is missing is left out, and a chapter whose file is missing or
// unreadable fails only when it is wanted.
[[nodiscard]] EpubResult<LoadedEpubDocument> open_document_with_chapter_loading_owned(Bytes bytes);

}  // namespace vesk::publication
