/*
 * Builds a `LoadedEpubDocument` from the bytes of an EPUB file. `DocumentOpener` reads the
 * container and package, sorts the manifest into style sheets, fonts and images, adds images found
 * only in the archive, lists the chapters, and then indexes the lists by href. The order matters:
 * each step uses what earlier ones put into `document_`, and the indexes hold positions in
 * finished lists. Style sheets are read and decoded here, while fonts and images are only
 * described by their size.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include <absl/container/flat_hash_map.h>
#include <absl/container/flat_hash_set.h>
#include <fmt/core.h>

#include "base/result.h"
#include "base/uri.h"
#include "publication/archive/entry_name.h"
#include "publication/entry_store.h"
#include "publication/loaded_document.h"
#include "publication/package/toc.h"
#include "publication/resources/media_types.h"
#include "publication/resources/paths.h"

namespace vesk::publication {
namespace {

// The href by which a manifest in `directory` would name the file at `path`. Both are in normal form.
std::string relative_href(std::string_view directory, std::string_view path) {
  // The common part is cut back to a whole folder, since names may agree in their first letters:
  // "OPS/text/" and "OPS/temp/a.png" agree up to "OPS/te" but share only "OPS/". Each folder left
  // in `directory` then costs one "../", which gives "../temp/a.png".
  const auto differs = std::ranges::mismatch(directory, path).in1;
  const std::size_t common = directory_of({directory.begin(), differs}).size();

  std::string href;
  for (const char c : directory.substr(common)) {
    if (c == '/') href += "../";
  }
  // Left bare in an href, these three characters would be read as the start of an escape, a query
  // or a fragment.
  append_percent_encoded_if(href, path.substr(common), [](char c) { return c == '%' || c == '?' || c == '#'; });
  return href;
}

template <typename Resource>
ResourceHrefIndex index_by_href(const std::vector<Resource>& resources) {
  ResourceHrefIndex index;
  for (std::size_t position = 0; position < resources.size(); ++position) {
    index.insert(resources[position].href, position);
  }
  return index;
}

// A spine may name one file more than once, with fragments or without. Every item that does so is found by the file's
// path as the first of them, so that the others are not taken for files of their own, nor make the path ambiguous.
ResourceHrefIndex index_chapters_by_file(const std::vector<LoadedChapter>& chapters) {
  ResourceHrefIndex index;
  for (std::size_t position = 0; position < chapters.size(); ++position) {
    const std::string_view href = chapters[position].href;
    // Without a '#', `find` gives `npos` and the whole href is kept; "a.xhtml#s2" is indexed as
    // "a.xhtml".
    index.insert(href.substr(0, href.find('#')), position);
  }
  return index;
}

}  // namespace

class DocumentOpener {
 public:
  explicit DocumentOpener(EpubArchive archive) {
    // The entries are counted before the archive is moved into the store. One slot for each lets
    // `entry_images_` be indexed by any entry number.
    document_.entry_images_.resize(archive.entry_count());
    document_.entries_ = std::make_unique<EntryStore>(std::move(archive));
  }

  // Can be called only on an rvalue, because it moves the document out and leaves the opener
  // spent.
  EpubResult<LoadedEpubDocument> open() && {
    VESK_CHECK(read_package());
    // Manifest images must be in place before the archive is searched, as the search skips entries
    // that already have one.
    for (const ManifestItem& item : document_.manifest()) add_manifest_resource(item);
    append_archive_image_resources();
    VESK_CHECK(list_chapters());

    document_.chapter_index_ = index_chapters_by_file(document_.chapters_);
    document_.stylesheet_index_ = index_by_href(document_.stylesheets_);
    document_.font_index_ = index_by_href(document_.fonts_);
    document_.image_index_ = index_by_href(document_.images_);
    return std::move(document_);
  }

 private:
  const EpubArchive& archive() const { return document_.entries_->archive(); }

  EpubResult<void> read_package() {
    VESK_TRY(container, archive().read_text("META-INF/container.xml"));
    VESK_TRY(rootfile, parse_container(container));
    const std::string package_path = join_epub_href("", rootfile);
    VESK_TRY(package_text, archive().read_text(package_path));
    // This replaces the whole package, so the table of contents can be filled in only afterwards.
    // Loading it also needs the manifest and the directory set here.
    VESK_ASSIGN(document_.package_, parse_package_document(package_text));
    document_.package_directory_ = directory_of(package_path);
    document_.package_.toc = load_toc(archive(), document_.manifest(), document_.package_directory_);
    return {};
  }

  void add_manifest_resource(const ManifestItem& item) {
    const auto entry = archive().find_entry(join_epub_href(document_.package_directory_, item.href));
    if (!entry) return;
    if (is_stylesheet_media_type(item.media_type)) {
      // `stylesheet_text` has to run first, because it is what records the undeclared bytes
      // fetched below. A sheet that cannot be read is left out.
      if (const auto& text = document_.entries_->stylesheet_text(*entry)) {
        document_.stylesheets_.push_back({item.href, *text, document_.entries_->undeclared_stylesheet_bytes(*entry)});
      }
    } else if (is_font_media_type(item.media_type)) {
      add_font(*entry, item.href, item.media_type);
    } else if (is_image_media_type(item.media_type)) {
      add_image(*entry, item.href, item.media_type);
    }
  }

  // Chapters refer to images that the manifest forgot often enough for these to be worth finding.
  void append_archive_image_resources() {
    // Holds copies, not views, because `images_` grows in the loop below and may move its strings.
    absl::flat_hash_set<std::string> known_hrefs;
    for (const LoadedBinaryResource& image : document_.images_) known_hrefs.insert(image.href);

    for (std::size_t entry = 0; entry < archive().entry_count(); ++entry) {
      const std::string& path = archive().entry_name(entry);
      const auto media_type = image_media_type_of(path);
      if (!media_type || document_.entry_images_[entry] || !is_safe_file_name(path)) continue;
      const std::string href = relative_href(document_.package_directory_, path);
      // An href that is already listed is not added a second time.
      if (known_hrefs.insert(href).second) add_image(entry, href, *media_type);
    }
  }

  std::optional<LoadedBinaryResource> describe(std::size_t entry, std::string_view href,
                                               std::string_view media_type) const {
    const auto size = archive().entry_size(entry);
    if (!size) return std::nullopt;
    return LoadedBinaryResource{std::string(href), std::string(media_type), *size, nullptr};
  }

  void add_font(std::size_t entry, std::string_view href, std::string_view media_type) {
    auto font = describe(entry, href, media_type);
    if (!font) return;
    document_.fonts_.push_back(std::move(*font));
    // Pushed together with the font, so that one index serves both lists.
    document_.font_entries_.push_back(entry);
  }

  void add_image(std::size_t entry, std::string_view href, std::string_view media_type) {
    auto image = describe(entry, href, media_type);
    if (!image) return;
    // The size before the push is the position the new image will take. When several manifest
    // items name one entry, each is listed, but the entry keeps pointing to the first.
    if (!document_.entry_images_[entry]) document_.entry_images_[entry] = document_.images_.size();
    document_.images_.push_back(std::move(*image));
    document_.image_entries_.push_back(entry);
  }

  // A spine item that names no manifest item is left out, with a warning; the book is refused only when nothing of its
  // spine is left. No chapter is read here: one that cannot be read costs only itself, when it is wanted.
  EpubResult<void> list_chapters() {
    absl::flat_hash_map<std::string_view, const ManifestItem*> first_item_by_id;
    // `try_emplace` keeps the first item when an id is repeated. The keys are views of the
    // manifest's ids, so the manifest must stay unchanged while the map is in use.
    for (const ManifestItem& item : document_.manifest()) first_item_by_id.try_emplace(item.id, &item);

    std::vector<SpineItem> kept;
    std::optional<std::string> first_missing;
    for (SpineItem& spine_item : document_.package_.spine) {
      const auto item = first_item_by_id.find(spine_item.idref);
      if (item == first_item_by_id.end()) {
        std::string warning = fmt::format("spine idref is missing from manifest: {}", spine_item.idref);
        if (!first_missing) first_missing = warning;
        document_.warnings_.push_back(std::move(warning));
        continue;
      }
      // The idref is copied here before the next line moves the spine item away. Both lists grow
      // together, so a position means the same in each: a spine of a, x, b without an item for x
      // gives a, b in both, and one warning.
      document_.chapters_.push_back({spine_item.idref, item->second->href, spine_item.linear});
      kept.push_back(std::move(spine_item));
    }
    // A spine that was empty from the start has no missing idref, so it passes and gives a book
    // without chapters.
    if (kept.empty() && first_missing) return epub_error(std::move(*first_missing));
    document_.package_.spine = std::move(kept);
    // One null slot per chapter, which `parsed_chapter` fills on demand.
    document_.parsed_chapters_.resize(document_.chapters_.size());
    return {};
  }

  LoadedEpubDocument document_;
};

EpubResult<LoadedEpubDocument> open_document_with_chapter_loading_owned(Bytes bytes) {
  VESK_TRY(archive, EpubArchive::open(std::move(bytes)));
  return DocumentOpener(std::move(archive)).open();
}

}  // namespace vesk::publication
