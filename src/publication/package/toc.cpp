/*
 * Builds the table of contents as a tree of titles and hrefs. load_toc takes the first manifest
 * item of a kind, reads and decodes it, cuts out its doctype, and gives the parsed tree to a
 * TocReader. The reader descends through nested lists or nested points, and both walks make their
 * entries in make_entry, which refuses an untitled one and rewrites the href. A failure on the way
 * leads to the next source or to an empty result, not to an error.
 */
#include "publication/package/toc.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/white_space.h"
#include "publication/resources/media_types.h"
#include "publication/resources/paths.h"
#include "source/source_tree.h"
#include "source/tag_scanner.h"
#include "source/text_encoding.h"

namespace vesk::publication {
namespace {

using source::NodeId;
using source::SourceArena;
using source::SourceElement;

// One more than a host may be sent, so that contents which are too deep are still seen to be.
constexpr std::size_t kMaxLevel = 65;

// Erases the doctype up to the end of its declaration. Without a doctype, or when its end is not
// found, the text stays as it is and the parser decides.
void strip_doctype(std::string& text) {
  const std::size_t start = source::find_doctype_keyword(text);
  if (start == std::string::npos) return;
  if (const auto end = source::find_declaration_end(text, start)) text.erase(start, *end - start);
}

// The type counts both in the OPS namespace and without one, but its value has to be exactly
// "toc".
bool is_toc_nav(const source::SourceNode& node) {
  const SourceElement* element = node.element();
  return element != nullptr && element->name.local == "nav" &&
         (element->attribute_ns(source::kOpsNamespace, "type") == "toc" || element->attribute("type") == "toc");
}

// Reads either kind of document. Whatever has no title is dropped, with all that is nested in it.
class TocReader {
 public:
  // Both paths are relative to the package directory, as the manifest's href is: one names this
  // document, the other the directory from which its links start.
  TocReader(SourceArena tree, std::string_view href)
      : tree_(std::move(tree)),
        own_path_(join_epub_href("", href)),
        directory_(join_zip_path("", directory_of(href)) + "/") {}

  std::vector<TocEntry> read_navigation_document() const {
    const auto nav = std::ranges::find_if(tree_.nodes(), is_toc_nav);
    // The end has to be ruled out before the iterator is dereferenced for its id.
    const auto list = nav == tree_.nodes().end() ? std::nullopt : tree_.find_element(tree_.id_of(*nav), "ol");
    return list ? read_list(*list, 1) : std::vector<TocEntry>();
  }

  std::vector<TocEntry> read_ncx() const {
    const auto map = tree_.find_element(SourceArena::document(), "navMap");
    return map ? read_navigation_points(*map, 1) : std::vector<TocEntry>();
  }

 private:
  std::vector<TocEntry> read_list(NodeId list, std::size_t level) const {
    std::vector<TocEntry> entries;
    for (const NodeId item : tree_.child_elements(list, "li")) {
      // A heading without a link of its own borrows the first link below it.
      const auto link = tree_.find_element(item, "a");
      // The link gives the title as well as the target. An item that reads Part and holds a list
      // with the link One becomes an entry One with a child One.
      auto entry = make_entry(link, link, "href");
      if (!entry) continue;
      const std::vector<NodeId> lists = tree_.child_elements(item, "ol");
      // Levels count from 1, so an entry on level 65 is kept but gets no children, which also
      // bounds the recursion. Lists after the first are ignored.
      if (!lists.empty() && level < kMaxLevel) entry->children = read_list(lists.front(), level + 1);
      entries.push_back(std::move(*entry));
    }
    return entries;
  }

  std::vector<TocEntry> read_navigation_points(NodeId parent, std::size_t level) const {
    std::vector<TocEntry> entries;
    for (const NodeId point : tree_.child_elements(parent, "navPoint")) {
      const auto label = tree_.find_element(point, "navLabel");
      const auto text = label ? tree_.find_element(*label, "text") : std::nullopt;
      // Title and target come from two elements here, but from one link in read_list, which is why
      // make_entry takes them separately.
      auto entry = make_entry(text, tree_.find_element(point, "content"), "src");
      if (!entry) continue;
      if (level < kMaxLevel) entry->children = read_navigation_points(point, level + 1);
      entries.push_back(std::move(*entry));
    }
    return entries;
  }

  std::optional<TocEntry> make_entry(std::optional<NodeId> label, std::optional<NodeId> target,
                                     std::string_view href_attribute) const {
    TocEntry entry;
    if (label) entry.title = trim(tree_.text_content(*label));
    if (entry.title.empty()) return std::nullopt;
    // A missing target or attribute is treated as an empty href, since a title is enough for an
    // entry.
    entry.href = contextualize(target ? tree_.element(*target).attribute(href_attribute).value_or("") : "");
    return entry;
  }

  // From relative to this document to relative to the package's directory, like a manifest href.
  std::string contextualize(std::string_view href) const {
    if (is_external_href(href)) return std::string(href);
    std::string path = join_epub_href(directory_, href);
    // A link such as "#s2" has no path of its own and means this document.
    if (path.empty()) path = own_path_;
    // Puts back the query and fragment, which start where the path ends: in "nav/toc.xhtml",
    // "ch1.xhtml#s2" becomes "nav/ch1.xhtml" and then "nav/ch1.xhtml#s2".
    path += href.substr(source_path(href).size());
    return path;
  }

  SourceArena tree_;
  std::string own_path_;
  std::string directory_;
};

bool is_navigation_document(const ManifestItem& item) {
  return std::ranges::find(item.properties, "nav") != item.properties.end();
}

bool is_ncx(const ManifestItem& item) { return is_media_type(item.media_type, "application/x-dtbncx+xml"); }

}  // namespace

std::vector<TocEntry> load_toc(const EpubArchive& archive, std::span<const ManifestItem> manifest,
                               std::string_view package_directory) {
  // Only the first matching item is tried; when it cannot be read, a second one of the same kind
  // is not looked for.
  const auto open_first = [&](bool (*is_wanted)(const ManifestItem&)) -> std::optional<TocReader> {
    const auto item = std::ranges::find_if(manifest, is_wanted);
    if (item == manifest.end()) return std::nullopt;
    // Read in its encoding, as a chapter is.
    const auto index = archive.resolve_entry_index(join_epub_href(package_directory, item->href));
    auto text = index ? archive.read_markup(*index) : std::unexpected(index.error());
    if (!text) return std::nullopt;
    auto decoded = source::decode_markup(*text);
    if (!decoded) return std::nullopt;
    if (*decoded) text = std::move(**decoded);
    // This has to follow the decoding, as the doctype is searched for in the decoded text.
    strip_doctype(*text);
    auto tree = SourceArena::from_xml(*text);
    // The navigation document is XHTML, and may be tag soup like any chapter.
    if (!tree && is_wanted == is_navigation_document) tree = SourceArena::from_xhtml(*text);
    // An NCX gets no second attempt, so one that is not well-formed XML gives no contents.
    if (!tree) return std::nullopt;
    return TocReader(std::move(*tree), item->href);
  };

  if (const auto navigation = open_first(is_navigation_document)) {
    if (auto entries = navigation->read_navigation_document(); !entries.empty()) return entries;
  }
  const auto ncx = open_first(is_ncx);
  return ncx ? ncx->read_ncx() : std::vector<TocEntry>();
}

}  // namespace vesk::publication
