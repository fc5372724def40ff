/*
 * Turns text into a source tree and answers queries on the finished tree. A chapter is decoded,
 * normalised and first read as XML; if its markup is malformed or nests too deep, its tags are
 * repaired and it is read again by HTML's rules. The queries rest on document order: a node's
 * descendants fill the indexes right after its own, so a subtree is a plain slice of the array.
 * Names are compared exactly, case included.
 */
#include "source/source_tree.h"

#include <limits>
#include <string>

#include "base/invariant.h"
#include "base/result.h"
#include "source/normalizer.h"
#include "source/text_encoding.h"
#include "source/xml_parser.h"

namespace vesk::source {
namespace {

constexpr TreeLimits kChapterLimits = {.depth = kMaxElementDepth + 1, .nodes = kMaxNodeCount};
constexpr TreeLimits kRepairedChapterLimits = {
    .depth = kMaxElementDepth + 1, .nodes = kMaxNodeCount, .place_past_depth = true};
// Indexes and depths have 32 bits. With the largest value as the node count, the last index is one
// less, which leaves the largest free to mean an absent link.
constexpr TreeLimits kWhatIdsAllow = {.depth = std::numeric_limits<std::uint32_t>::max(),
                                      .nodes = std::numeric_limits<std::uint32_t>::max()};

bool is_malformed(const SourceResult<SourceArena>& result) {
  return !result && result.error().kind == SourceError::Kind::InvalidXhtml;
}

// Tag soup that looks deep is often flat once repaired, as when every paragraph is left open.
bool needs_repair(const SourceResult<SourceArena>& result) {
  // Other faults, such as too many nodes, are final and lead to no second reading.
  return is_malformed(result) || (!result && result.error().kind == SourceError::Kind::NestingTooDeep);
}

bool is_element_named(const SourceNode& node, std::string_view local) {
  const SourceElement* element = node.element();
  return element != nullptr && element->name.local == local;
}

}  // namespace

const NodeId& OptionalNodeId::value() const {
  if (!has_value()) invariant_stop("node link must be present");
  return id_;
}

std::optional<std::string_view> SourceElement::attribute(std::string_view local) const {
  return attribute_ns("", local);
}

std::optional<std::string_view> SourceElement::attribute_ns(std::string_view namespace_uri,
                                                            std::string_view local) const {
  // The builder leaves no two attributes of an element with the same expanded name, so the first
  // match is the only one.
  for (const SourceAttribute& candidate : attributes) {
    if (candidate.name.local == local && candidate.name.namespace_uri == namespace_uri) return candidate.value;
  }
  return std::nullopt;
}

SourceResult<SourceArena> SourceArena::from_xhtml(std::string_view text) {
  auto decoded = decode_markup(text);
  if (!decoded)
    return std::unexpected(SourceError{SourceError::Kind::UnknownEncoding, std::move(decoded.error().label)});
  // An empty optional means that the text can be read as it stands. Otherwise the view is into
  // `decoded`, which lives until the call returns.
  return from_utf8_xhtml(*decoded ? std::string_view(**decoded) : text);
}

SourceResult<SourceArena> SourceArena::from_utf8_xhtml(std::string_view text) {
  // `normalized` owns the characters that `text` then views, so it has to stay in scope for all
  // the readings below.
  const std::optional<std::string> normalized = normalize_xhtml_source(text);
  if (normalized) text = *normalized;

  // Text that XML takes is read as XML. Only what it refuses, or what nests too deep, is read as HTML would read it,
  // and the depth is judged on the tree that this makes. Past the limit, elements go beside the deepest.
  auto as_written = parse_xml(text, kChapterLimits, NameRules::Xml, DocumentTypes::OwnEntities);
  if (!needs_repair(as_written)) return as_written;
  // HTML reads no document type, and no entity that one declares.
  const std::optional<std::string> without_declarations = without_doctypes(text);
  const std::string_view soup = without_declarations ? std::string_view(*without_declarations) : text;
  const std::optional<std::string> repaired_text = repair_mismatched_tags(soup);

  auto repaired = parse_xml(repaired_text ? *repaired_text : soup, kRepairedChapterLimits, NameRules::Html);
  // Any outcome but malformed markup settles the matter, be it a tree or a fault such as too many
  // nodes.
  if (!is_malformed(repaired)) return repaired;
  // Here the first reading failed on depth alone and the repair did not help. The text is read as
  // XML once more, this time with elements past the limit placed beside the deepest.
  if (!is_malformed(as_written)) {
    return parse_xml(text, kRepairedChapterLimits, NameRules::Xml, DocumentTypes::OwnEntities);
  }
  // An error's position should be one that the author can find.
  return as_written;
}

SourceResult<SourceArena> SourceArena::from_xml(std::string_view text) { return parse_xml(text, kWhatIdsAllow); }

const SourceNode& SourceArena::node(NodeId id) const {
  return checked_at(nodes_, id.index, "source node id must belong to its arena");
}

const SourceElement& SourceArena::element(NodeId id) const {
  const SourceElement* found = node(id).element();
  if (found == nullptr) invariant_stop("element node required");
  return *found;
}

// The id is the distance from the start of the array, so the reference must be to the arena's own
// node, not to a copy.
NodeId SourceArena::id_of(const SourceNode& node) const { return {static_cast<std::uint32_t>(&node - nodes_.data())}; }

std::span<const SourceNode> SourceArena::descendants(NodeId id) const {
  // For node 2 with a subtree that ends at 5, this takes the first five nodes and skips three,
  // leaving 3 and 4. A leaf gives an empty span.
  return nodes().first(node(id).subtree_end).subspan(id.index + 1);
}

std::optional<NodeId> SourceArena::find_element(NodeId within, std::string_view local) const {
  // `node` checks `within` once, which is enough, as the rest of its subtree lies inside the
  // array.
  for (std::uint32_t index = within.index, end = node(within).subtree_end; index < end; ++index) {
    if (is_element_named(nodes_[index], local)) return NodeId{index};
  }
  return std::nullopt;
}

std::vector<NodeId> SourceArena::child_elements(NodeId parent, std::string_view local) const {
  std::vector<NodeId> children;
  // Following the sibling links steps over grandchildren, which a scan of the subtree would also
  // visit.
  for (auto child = node(parent).first_child; child; child = node(*child).next_sibling) {
    if (is_element_named(node(*child), local)) children.push_back(*child);
  }
  return children;
}

std::string SourceArena::text_content(NodeId id) const {
  std::string content;
  // Nothing is put between runs, so paragraphs holding `a` and `b` give `ab`. A text node has no
  // descendants, so its own id gives an empty string.
  for (const SourceNode& descendant : descendants(id)) {
    if (const SourceText* run = descendant.text()) content += run->text;
  }
  return content;
}

}  // namespace vesk::source
