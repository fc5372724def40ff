/*
 * Sorts elements into block, skipped and inline by looking their names up in two sorted tables,
 * and finds the element where a chapter's content starts. The converter and the `epub:type` scan
 * both rely on these answers, so they agree on what is a block.
 */
#include "publication/xhtml/tag_class.h"

#include <algorithm>

namespace vesk::publication {
namespace {

// In byte order, where digits precede letters: "h6" stands before "header".
constexpr std::string_view kBlockNames[] = {
    "address", "article", "aside",    "blockquote", "center",    "dd",     "details", "dialog",  "dir",     "div",
    "dl",      "dt",      "fieldset", "figcaption", "figure",    "footer", "form",    "h1",      "h2",      "h3",
    "h4",      "h5",      "h6",       "header",     "hgroup",    "hr",     "legend",  "li",      "listing", "main",
    "menu",    "nav",     "ol",       "p",          "plaintext", "pre",    "search",  "section", "summary", "table",
    "tbody",   "td",      "tfoot",    "th",         "thead",     "tr",     "ul",      "xmp"};
constexpr std::string_view kSkippedNames[] = {"audio",  "canvas",  "embed",  "iframe", "map", "math",     "noscript",
                                              "object", "picture", "script", "style",  "svg", "template", "video"};
// A binary search in an unsorted table would miss names silently, so a misplaced one stops the
// build.
static_assert(std::ranges::is_sorted(kBlockNames) && std::ranges::is_sorted(kSkippedNames));

}  // namespace

TagClass classify_tag(std::string_view local_name) {
  if (std::ranges::binary_search(kBlockNames, local_name)) return TagClass::Block;
  // "img" and "br" come out as inline, and "svg" as skipped, so callers that treat them specially
  // test for them first.
  return std::ranges::binary_search(kSkippedNames, local_name) ? TagClass::Skip : TagClass::Inline;
}

bool holds_preformatted_text(std::string_view local_name) {
  return local_name == "pre" || local_name == "listing" || local_name == "plaintext" || local_name == "xmp";
}

source::NodeId find_body(const source::SourceArena& arena) {
  constexpr source::NodeId root = source::SourceArena::root_element();
  return arena.find_element(root, "body").value_or(root);
}

}  // namespace vesk::publication
