/*
 * Turns the text of container.xml into the package document's path, and the text of the package
 * document into metadata, manifest and spine. Both start by parsing the text into an arena, from
 * which the readers copy what they need, so the results outlive it. Malformed XML, a container
 * without a usable rootfile, and a missing manifest or spine are errors, while an incomplete item
 * or itemref is left out. The toc field stays empty here, because load_toc fills a table of
 * contents from the parsed manifest.
 */
#include "publication/package/package_document.h"

#include <utility>

#include <fmt/core.h>

#include "base/result.h"
#include "base/white_space.h"
#include "source/source_tree.h"

namespace vesk::publication {
namespace {

using source::SourceArena;
using source::SourceElement;
using source::SourceNode;

EpubResult<SourceArena> parse_document(std::string_view text, std::string_view what) {
  auto arena = SourceArena::from_xml(text);
  if (!arena) return epub_error(fmt::format("Invalid {}: {}", what, arena.error().detail));
  return std::move(*arena);
}

std::string attribute_or_empty(const SourceElement& element, std::string_view name) {
  return std::string(element.attribute(name).value_or(""));
}

// Only the first element of that name counts, and only the text that it starts with.
std::optional<std::string> metadata_text(const SourceArena& package, std::string_view name) {
  // A step that finds nothing hands nullopt to the next, so missing metadata, a missing child and
  // an empty element all meet in the one test below.
  const auto metadata = package.find_element(SourceArena::document(), "metadata");
  const auto element = metadata ? package.find_element(*metadata, name) : std::nullopt;
  const auto first_child = element ? package.node(*element).first_child : std::nullopt;
  if (!first_child) return std::nullopt;
  const SourceNode& child = package.node(*first_child);
  // A first child that is an element, text with a comment before it, and blank text all count as
  // missing.
  if (child.text() == nullptr || child.follows_comment || is_blank(child.text()->text)) return std::nullopt;
  return std::string(trim(child.text()->text));
}

PackageMetadata read_metadata(const SourceArena& package) {
  return {.title = metadata_text(package, "title").value_or(""),
          .language = metadata_text(package, "language").value_or(""),
          .identifier = metadata_text(package, "identifier").value_or(""),
          .creator = metadata_text(package, "creator")};
}

// The elements named `item_name` at any depth in the first element named `list_name`.
EpubResult<std::vector<const SourceElement*>> list_items(const SourceArena& package, std::string_view list_name,
                                                         std::string_view item_name) {
  const auto list = package.find_element(SourceArena::document(), list_name);
  if (!list) return epub_error(fmt::format("Missing <{}> element in package document", list_name));
  // These pointers lead into the arena, so they are good only while the package is alive; both
  // callers copy the attributes out before they return.
  std::vector<const SourceElement*> items;
  for (const SourceNode& node : package.descendants(*list)) {
    if (node.element() != nullptr && node.element()->name.local == item_name) items.push_back(node.element());
  }
  return items;
}

EpubResult<std::vector<ManifestItem>> read_manifest(const SourceArena& package) {
  VESK_TRY(elements, list_items(package, "manifest", "item"));
  std::vector<ManifestItem> manifest;
  for (const SourceElement* element : elements) {
    // A value such as "nav scripted" becomes two strings, which the search for a navigation
    // document compares whole.
    const auto properties = split_white_space(element->attribute("properties").value_or(""));
    ManifestItem item{.id = attribute_or_empty(*element, "id"),
                      .href = attribute_or_empty(*element, "href"),
                      .media_type = attribute_or_empty(*element, "media-type"),
                      .properties = std::vector<std::string>(properties.begin(), properties.end())};
    if (!item.id.empty() && !item.href.empty() && !item.media_type.empty()) manifest.push_back(std::move(item));
  }
  return manifest;
}

EpubResult<std::vector<SpineItem>> read_spine(const SourceArena& package) {
  VESK_TRY(elements, list_items(package, "spine", "itemref"));
  std::vector<SpineItem> spine;
  for (const SourceElement* element : elements) {
    // A missing attribute is an empty optional and so unequal to "no", which makes the item
    // linear. Any other value does too, even "No".
    SpineItem item{.idref = attribute_or_empty(*element, "idref"), .linear = element->attribute("linear") != "no"};
    if (!item.idref.empty()) spine.push_back(std::move(item));
  }
  return spine;
}

}  // namespace

EpubResult<std::string> parse_container(std::string_view text) {
  VESK_TRY(container, parse_document(text, "container.xml"));
  const auto rootfile = container.find_element(SourceArena::document(), "rootfile");
  if (!rootfile) return epub_error("No <rootfile> element found in container.xml");
  std::string path = attribute_or_empty(container.element(*rootfile), "full-path");
  // A later rootfile is not tried, so a first one without a path fails the whole container.
  if (path.empty()) return epub_error("<rootfile> element missing full-path attribute");
  return path;
}

EpubResult<PackageDocument> parse_package_document(std::string_view text) {
  VESK_TRY(tree, parse_document(text, "OPF package document"));
  PackageDocument package;
  package.metadata = read_metadata(tree);
  // The manifest is read first, so when both lists are missing the error names the manifest.
  VESK_ASSIGN(package.manifest, read_manifest(tree));
  VESK_ASSIGN(package.spine, read_spine(tree));
  return package;
}

}  // namespace vesk::publication
