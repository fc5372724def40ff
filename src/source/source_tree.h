#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "source/source_error.h"
#include "source/string_pool.h"

namespace vesk::source {

inline constexpr std::string_view kXhtmlNamespace = "http://www.w3.org/1999/xhtml";
inline constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";
inline constexpr std::string_view kMathMlNamespace = "http://www.w3.org/1998/Math/MathML";
inline constexpr std::string_view kXlinkNamespace = "http://www.w3.org/1999/xlink";
inline constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
inline constexpr std::string_view kOpsNamespace = "http://www.idpf.org/2007/ops";

// A node's position in its arena, which is also its position in document order.
struct NodeId {
  std::uint32_t index = 0;

  auto operator<=>(const NodeId&) const = default;
};

// A link to a node that may be absent, held in the room of one id: the largest index is never a node's, since a tree
// stops one node short of it.
class OptionalNodeId {
 public:
  // It converts to and from what std::optional<NodeId> does, so that a link reads as one.
  constexpr OptionalNodeId() = default;
  constexpr OptionalNodeId(std::nullopt_t) {}
  constexpr OptionalNodeId(NodeId id) : id_(id) {}
  constexpr OptionalNodeId(std::optional<NodeId> id) : id_(id.value_or(kAbsent)) {}

  [[nodiscard]] constexpr bool has_value() const { return id_ != kAbsent; }
  constexpr explicit operator bool() const { return has_value(); }
  // The link must be present.
  [[nodiscard]] const NodeId& operator*() const { return value(); }
  [[nodiscard]] const NodeId* operator->() const { return &value(); }
  [[nodiscard]] const NodeId& value() const;
  [[nodiscard]] constexpr NodeId value_or(NodeId absent) const { return has_value() ? id_ : absent; }
  constexpr operator std::optional<NodeId>() const { return has_value() ? std::optional(id_) : std::nullopt; }

  bool operator==(const OptionalNodeId&) const = default;
  // Spelled out for what a link converts from, since std::optional's own comparison with a value would take a link for
  // a present one.
  friend bool operator==(const OptionalNodeId& link, const std::optional<NodeId>& id) {
    return link == OptionalNodeId(id);
  }
  friend bool operator==(const OptionalNodeId& link, NodeId id) { return link.id_ == id; }
  friend bool operator==(const OptionalNodeId& link, std::nullopt_t) { return !link.has_value(); }

 private:
  static constexpr NodeId kAbsent{0xFFFF'FFFF};
  NodeId id_ = kAbsent;
};

// An expanded name: the prefix is gone, and the namespace is empty for a name in no namespace.
struct QName {
  std::string_view namespace_uri;
  std::string_view local;

  bool operator==(const QName&) const = default;
};

struct SourceAttribute {
  QName name;
  std::string_view value;  // references resolved, never trimmed
};

struct SourceDocument {};

struct SourceElement {
  QName name;
  std::span<const SourceAttribute> attributes;  // in document order, without namespace declarations

  // The value of the attribute of that name in no namespace.
  [[nodiscard]] std::optional<std::string_view> attribute(std::string_view local) const;
  [[nodiscard]] std::optional<std::string_view> attribute_ns(std::string_view namespace_uri,
                                                             std::string_view local) const;
};

// Adjacent character data, references and CDATA sections. A comment or a processing instruction ends the run.
struct SourceText {
  std::string_view text;  // never empty
};

using SourceNodeKind = std::variant<SourceDocument, SourceElement, SourceText>;

struct SourceNode {
  SourceNodeKind kind;
  OptionalNodeId parent;
  OptionalNodeId first_child;
  OptionalNodeId previous_sibling;
  OptionalNodeId next_sibling;
  // The node and its descendants have the indexes from its own up to, but not including, this one.
  std::uint32_t subtree_end = 0;
  // A comment or a processing instruction stands between this node and whatever precedes it in its parent.
  bool follows_comment = false;

  // Null when the node is of another kind.
  [[nodiscard]] const SourceElement* element() const { return std::get_if<SourceElement>(&kind); }
  [[nodiscard]] const SourceText* text() const { return std::get_if<SourceText>(&kind); }
};

// An immutable XML document as one array of nodes in document order: the document node, then the root element, then
// its descendants. Comments and processing instructions are not kept. Every view it hands out, and every node's
// address, is good for as long as the arena lives, also across a move.
class SourceArena {
 public:
  // A chapter, in any encoding that it can be read in: decoded, normalised, held to the depth and node limits, and
  // repaired once if its tags do not match.
  [[nodiscard]] static SourceResult<SourceArena> from_xhtml(std::string_view text);
  // The same for a chapter that is UTF-8 already, as `decode_markup` leaves it, whose encoding is not looked at again.
  [[nodiscard]] static SourceResult<SourceArena> from_utf8_xhtml(std::string_view text);
  // A document that must be well-formed as it stands, of any depth and size. A document type declaration is refused.
  [[nodiscard]] static SourceResult<SourceArena> from_xml(std::string_view text);

  SourceArena(SourceArena&&) noexcept = default;
  SourceArena& operator=(SourceArena&&) noexcept = default;

  [[nodiscard]] static constexpr NodeId document() { return {0}; }
  [[nodiscard]] static constexpr NodeId root_element() { return {1}; }

  [[nodiscard]] std::size_t node_count() const { return nodes_.size(); }
  [[nodiscard]] std::span<const SourceNode> nodes() const { return nodes_; }
  [[nodiscard]] const SourceNode& node(NodeId id) const;
  // The node must be an element.
  [[nodiscard]] const SourceElement& element(NodeId id) const;
  // The node must be one of this arena's.
  [[nodiscard]] NodeId id_of(const SourceNode& node) const;

  // Everything below a node, in document order.
  [[nodiscard]] std::span<const SourceNode> descendants(NodeId id) const;
  // The first element with that local name, in any namespace, among the node and its descendants.
  [[nodiscard]] std::optional<NodeId> find_element(NodeId within, std::string_view local) const;
  // The children that are elements with that local name, in any namespace.
  [[nodiscard]] std::vector<NodeId> child_elements(NodeId parent, std::string_view local) const;
  // The text of all descendants, joined.
  [[nodiscard]] std::string text_content(NodeId id) const;
  // Whether HTML's rules read the document, as they do a repaired chapter or one whose root is `html` in no namespace:
  // its HTML elements then answer to their names in any case.
  [[nodiscard]] bool reads_as_html() const { return reads_as_html_; }

 private:
  friend class SourceBuilder;
  SourceArena() = default;

  std::vector<SourceNode> nodes_;
  std::vector<SourceAttribute> attributes_;
  StringPool strings_;
  bool reads_as_html_ = false;
};

}  // namespace vesk::source
