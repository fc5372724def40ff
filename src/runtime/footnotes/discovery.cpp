/*
 * Finds the note bodies that references lead to, copies them into entries and takes them out of
 * the chapter's tree. Both walks use one test for a referenced body, stop at a block that passes
 * it and otherwise descend into its children. They need the same chapter href and targets, or a
 * note could leave the text without having an entry. References and bodies build their keys with
 * one function, so the two can be compared as strings.
 */
#include "runtime/footnotes/discovery.h"

#include <algorithm>
#include <utility>

#include <fmt/core.h>

#include "base/white_space.h"
#include "publication/resources/paths.h"
#include "runtime/footnotes/footnote_html.h"
#include "runtime/footnotes/footnote_text.h"
#include "runtime/locate/chapter_file.h"

namespace vesk::runtime {
namespace {

using publication::DocumentNode;
using publication::ElementNode;

constexpr std::pair<std::string_view, FootnoteKind> kKinds[] = {
    {"footnote", FootnoteKind::Footnote},
    {"endnote", FootnoteKind::Endnote},
    {"rearnote", FootnoteKind::Rearnote},
    {"note", FootnoteKind::Note},
};

struct ReferencedBody {
  std::string key;
  FootnoteKind kind;
};

std::optional<ReferencedBody> as_referenced_body(const ElementNode& block, std::string_view chapter_href,
                                                 const FootnoteTargetSet& targets) {
  // A body needs an id, a note type and a key among the targets. A note that nothing refers to
  // fails the last test and stays in the text.
  if (!block.attributes || !block.attributes->id) return std::nullopt;
  const auto kind = footnote_kind(block.attributes->find("epub:type").value_or(""));
  if (!kind) return std::nullopt;
  std::string key = footnote_key(chapter_href, *block.attributes->id);
  if (!targets.contains(key)) return std::nullopt;
  return ReferencedBody{std::move(key), *kind};
}

// Copies each field by name, so a field added to `ElementNode` has to be added here too, or
// rebuilt elements lose it.
DocumentNode with_children(const ElementNode& element, std::vector<DocumentNode> children) {
  return {ElementNode{.tag = element.tag,
                      .attributes = element.attributes,
                      .children = std::move(children),
                      .source_path = element.source_path,
                      .source_node = element.source_node,
                      .is_block = element.is_block,
                      .inline_wrapper = element.inline_wrapper}};
}

}  // namespace

bool is_noteref(std::string_view epub_type) {
  // Whole tokens are compared, with case: "noteref" counts within a longer list, "Noteref" does
  // not.
  return std::ranges::any_of(split_white_space(epub_type), [](std::string_view token) { return token == "noteref"; });
}

std::optional<FootnoteKind> footnote_kind(std::string_view epub_type) {
  // Tokens form the outer loop, so the order of the attribute wins over that of the table:
  // "endnote footnote" is an endnote.
  for (const std::string_view token : split_white_space(epub_type)) {
    for (const auto& [name, kind] : kKinds) {
      if (token == name) return kind;
    }
  }
  return std::nullopt;
}

std::string footnote_key(std::string_view chapter_href, std::string_view id) {
  return fmt::format("{}#{}", chapter_href, id);
}

std::optional<std::string> resolve_noteref_target(std::string_view href, std::string_view base_href,
                                                  const publication::LoadedEpubDocument& document) {
  const std::size_t hash = href.find('#');
  const std::string_view fragment = hash == std::string_view::npos ? "" : trim(href.substr(hash + 1));
  if (fragment.empty()) return std::nullopt;
  // A fragment that cannot be decoded is used as it is written; "n%201" becomes "n 1".
  const std::string id = publication::percent_decode_utf8(fragment).value_or(std::string(fragment));
  // A bare fragment stays in the same chapter, so `base_href` goes into the key without a lookup.
  if (hash == 0) return footnote_key(base_href, id);

  const std::string path = publication::join_epub_href(publication::directory_of(base_href), href);
  const auto position = document.find_chapter(path.empty() ? base_href : path);
  if (!position) return std::nullopt;
  // The key takes the href of the chapter that was found and not the path as written, so different
  // spellings of one link meet in one key.
  return footnote_key(chapter_file_href(document, *position), id);
}

void collect_referenced_nodes(std::span<const DocumentNode> nodes, std::string_view chapter_href,
                              std::string_view chapter_directory, const FootnoteTargetSet& targets,
                              FootnoteMap& footnotes) {
  for (const DocumentNode& node : nodes) {
    const ElementNode* element = node.block();
    if (element == nullptr) continue;
    if (auto body = as_referenced_body(*element, chapter_href, targets)) {
      // Only the children are stored; the body's own element is not part of the text or the HTML.
      footnotes[std::move(body->key)] = {body->kind, collect_text(element->children),
                                         serialize_html(element->children, chapter_directory)};
    } else {
      collect_referenced_nodes(element->children, chapter_href, chapter_directory, targets, footnotes);
    }
  }
}

std::optional<std::vector<DocumentNode>> remove_matching_footnotes(std::span<const DocumentNode> nodes,
                                                                   std::string_view chapter_href,
                                                                   const FootnoteTargetSet& targets) {
  // Nothing is copied until a node turns out to have changed.
  std::vector<DocumentNode> kept;
  // Start of the run of nodes not yet copied. With a lifted body second among three nodes, the
  // first is copied when the body is met, the start moves to the third, and the last insert copies
  // that one.
  auto unchanged = nodes.begin();
  for (auto node = nodes.begin(); node != nodes.end(); ++node) {
    const ElementNode* element = node->block();
    if (element == nullptr) continue;
    const bool is_lifted = as_referenced_body(*element, chapter_href, targets).has_value();
    // Empty both for a lifted block and for one without changes, so the next line has to test
    // `is_lifted` as well.
    auto children = is_lifted ? std::nullopt : remove_matching_footnotes(element->children, chapter_href, targets);
    if (!is_lifted && !children) continue;

    kept.insert(kept.end(), unchanged, node);
    if (children) kept.push_back(with_children(*element, std::move(*children)));
    unchanged = node + 1;
  }
  // The start moves only past a changed node. If the sole node was lifted, `kept` is empty but is
  // still returned, which differs from no change.
  if (unchanged == nodes.begin()) return std::nullopt;
  kept.insert(kept.end(), unchanged, nodes.end());
  return kept;
}

}  // namespace vesk::runtime
