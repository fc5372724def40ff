// Grows a source tree from a parser's events, which come in document order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "source/namespace_scope.h"
#include "source/source_tree.h"

namespace vesk::source {

struct TreeLimits {
  std::size_t depth = 0;
  std::size_t nodes = 0;
  // Past the depth, an element is refused, or placed beside the deepest open one, as browsers do past their limit.
  bool place_past_depth = false;
};

// How names are read. XML refuses a prefix that no namespace declares; HTML, which knows no prefixes, takes such a name
// whole. Read as HTML, the prefixes that books use without declaring them stand for their usual namespaces, and a
// declaration or an attribute that XML refuses is passed over. HTML also places an element without a prefix by its
// name and place, whatever default namespace is declared: in SVG or MathML within one of their roots, in XHTML
// elsewhere.
enum class NameRules : std::uint8_t { Xml, Html };

// An attribute as the start tag has it: its name still carries its prefix, and it may declare a namespace.
struct RawAttribute {
  std::string_view name;
  std::string_view value;
};

enum class BuildFault : std::uint8_t {
  TooDeep,
  TooManyNodes,
  MalformedName,
  UnboundPrefix,
  ForbiddenBinding,
  DuplicateAttribute,
};

template <typename T = void>
using BuildResult = std::expected<T, BuildFault>;

class SourceBuilder {
 public:
  SourceBuilder(TreeLimits limits, NameRules rules);

  BuildResult<> open_element(std::string_view name, std::span<const RawAttribute> attributes);
  BuildResult<> close_element();
  // Pieces of text are joined until some other event comes.
  void append_text(std::string_view piece) { pending_text_ += piece; }
  // For a comment or a processing instruction.
  BuildResult<> pass_comment();

  [[nodiscard]] SourceArena finish() &&;

 private:
  BuildResult<> declare_namespaces(std::span<const RawAttribute> attributes, std::size_t depth);
  BuildResult<> append_attributes(std::span<const RawAttribute> attributes);
  void drop_repeated_names(std::size_t first);
  BuildResult<QName> expand(std::string_view name, std::string_view namespace_without_prefix);
  [[nodiscard]] std::string_view html_namespace_for(std::string_view local) const;
  void reopen_body();
  BuildResult<> place_text_before_body();
  BuildResult<> open_html_root();
  // Text after the root's body waits, while it is white space, for what follows it.
  BuildResult<> flush_text(bool may_wait = true);
  BuildResult<NodeId> append_node(SourceNodeKind kind);
  [[nodiscard]] NodeId target() const { return open_.empty() ? SourceArena::document() : open_.back().target; }

  // An element that the parser has opened and not yet closed. Its target takes what comes inside it: the element
  // itself, or, once an element has been placed beside it past the depth limit, its parent.
  struct OpenElement {
    NodeId element;
    NodeId target;
    std::uint32_t target_depth = 0;
    // An element that the parser will not close: a root that HTML implies, or a body that content after its end tag
    // went back into.
    bool implied = false;
  };

  TreeLimits limits_;
  NameRules rules_;
  SourceArena arena_;
  NamespaceScope namespaces_{arena_.strings_};
  std::vector<std::size_t> attribute_counts_;  // of each element, in document order
  std::vector<OpenElement> open_;
  std::vector<OptionalNodeId> last_children_;  // of each node, while the tree grows
  std::string pending_text_;
  bool after_comment_ = false;
  bool html_root_ = false;             // a root `html` in no namespace, or in HTML 4's, as in any HTML read as such
  std::optional<NodeId> closed_body_;  // the root's body, after its end tag
  bool html_root_element_ = false;     // the root is HTML's or XHTML's `html`
  bool body_opened_ = false;           // the root's body
  std::string text_before_body_;       // in the root, waiting for its body
};

}  // namespace vesk::source
