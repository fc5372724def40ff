/*
 * Answers questions about an opened publication by turning hrefs and list positions into archive
 * entries and passing these to the `EntryStore`. Hrefs go through the indexes, while fonts and
 * images have their entries in parallel lists. Chapters are resolved to an entry on demand, so a
 * missing chapter file shows up as an error there. Content is cached by entry in the store, and
 * parsed chapters are also cached here by position.
 */
#include "publication/loaded_document.h"

#include <utility>

#include "base/invariant.h"
#include "base/result.h"
#include "publication/entry_store.h"
#include "publication/resources/paths.h"

namespace vesk::publication {

// These are defined here because the header only declares `EntryStore`, and `unique_ptr` needs the
// complete type to destroy it.
LoadedEpubDocument::LoadedEpubDocument() = default;
LoadedEpubDocument::LoadedEpubDocument(LoadedEpubDocument&&) noexcept = default;
LoadedEpubDocument& LoadedEpubDocument::operator=(LoadedEpubDocument&&) noexcept = default;
LoadedEpubDocument::~LoadedEpubDocument() = default;

std::optional<std::size_t> LoadedEpubDocument::find_chapter(std::string_view href) const {
  return chapter_index_.resolve(href);
}

std::size_t LoadedEpubDocument::chapter_of_file(std::size_t position) const {
  // Falls back on the position itself when the index gives no single answer.
  return find_chapter(checked_at(chapters_, position).href).value_or(position);
}

std::optional<std::size_t> LoadedEpubDocument::find_stylesheet(std::string_view href) const {
  return stylesheet_index_.resolve(href);
}

std::optional<std::size_t> LoadedEpubDocument::find_font(std::string_view href) const {
  return font_index_.resolve(href);
}

std::optional<std::size_t> LoadedEpubDocument::find_image(std::string_view href) const {
  return image_index_.resolve(href);
}

EpubResult<std::size_t> LoadedEpubDocument::chapter_entry(std::size_t position) const {
  const std::string& href = checked_at(chapters_, position).href;
  return entries_->archive().resolve_entry_index(join_epub_href(package_directory_, href));
}

EpubResult<std::shared_ptr<const ParsedLoadedChapterSource>> LoadedEpubDocument::parsed_chapter(std::size_t position) {
  // A reference into the list, so that the assignment below fills the slot. Failures leave it
  // null.
  auto& parsed = checked_at(parsed_chapters_, position);
  if (parsed) return parsed;

  const LoadedChapter& chapter = chapters_[position];
  VESK_TRY(entry, chapter_entry(position));
  // The callback runs once per entry, not per spine item. That is enough, since it depends only on
  // the folder of the chapter's file, which all items naming that file share.
  VESK_TRY(parse, entries_->parse(entry, [&](ParseResult& result) {
    disambiguate_images(result.nodes, directory_of(entries_->archive().entry_name(entry)));
  }));
  parsed = std::make_shared<const ParsedLoadedChapterSource>(
      ParsedLoadedChapterSource{chapter.idref, chapter.href, chapter.linear, std::move(parse)});
  return parsed;
}

// Images are looked up by their `src` alone, which cannot tell "img/1.png" in one folder from "img/1.png" in another.
void LoadedEpubDocument::disambiguate_images(std::vector<DocumentNode>& nodes,
                                             std::string_view chapter_directory) const {
  for (DocumentNode& node : nodes) {
    if (auto* element = std::get_if<ElementNode>(&node.value)) {
      disambiguate_images(element->children, chapter_directory);
    } else if (auto* image = std::get_if<ImageNode>(&node.value)) {
      const auto entry = entries_->archive().find_entry(join_epub_href(chapter_directory, image->src));
      const auto meant = entry ? entry_images_[*entry] : std::nullopt;
      if (!meant) continue;
      const auto found = find_image(image->src);
      // The `src` is rewritten only when looking it up would miss the image or find another entry.
      // With the package in "OPS/", a chapter in "OPS/b/" means "OPS/b/img/1.png" by "img/1.png";
      // if the look-up finds the one in "OPS/a/", the `src` becomes the listed href, such as
      // "b/img/1.png".
      if (!found || image_entries_[*found] != entry) image->src = images_[*meant].href;
    }
  }
}

std::shared_ptr<const source::SourceArena> LoadedEpubDocument::chapter_source_with_epub_type(std::size_t position,
                                                                                             std::string_view word) {
  const auto entry = chapter_entry(position);
  // A chapter that does not resolve to an entry gives null, just like one without the type.
  return entry ? entries_->source_with_epub_type(*entry, word) : nullptr;
}

std::optional<ImageDimensions> LoadedEpubDocument::ensure_image_dimensions_loaded(std::size_t index) {
  return entries_->image_dimensions(checked_at(image_entries_, index));
}

void LoadedEpubDocument::ensure_all_fonts_loaded() {
  for (std::size_t index = 0; index < fonts_.size(); ++index) {
    // The pointer is shared with the store, so two fonts that name one entry hold the same buffer.
    // A failed read leaves null.
    fonts_[index].bytes = entries_->bytes(font_entries_[index]).value_or(nullptr);
  }
}

const std::string& LoadedEpubDocument::font_content_hash(std::size_t index) {
  // The font's entry must be readable, or the invariant in `content_hash` breaks.
  return entries_->content_hash(checked_at(font_entries_, index));
}

EpubResult<SharedBytes> LoadedEpubDocument::read_font_bytes(std::size_t index) {
  return entries_->bytes(checked_at(font_entries_, index));
}

EpubResult<SharedBytes> LoadedEpubDocument::read_image_bytes(std::size_t index) {
  return entries_->bytes(checked_at(image_entries_, index));
}

}  // namespace vesk::publication
