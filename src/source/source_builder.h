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
};

// How names are read. XML refuses a prefix that no namespace declares; HTML, which knows no prefixes, takes such a name
// whole. Read as HTML, the prefixes that books use without declaring them stand for their usual namespaces, and a
// declaration or an attribute that XML refuses is passed over.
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
  BuildResult<> declare_namespaces(std::span<const RawAttribute> attributes);
  BuildResult<> append_attributes(std::span<const RawAttribute> attributes);
  void drop_repeated_names(std::size_t first);
  BuildResult<QName> expand(std::string_view name, std::string_view namespace_without_prefix);
  BuildResult<> flush_text();
  BuildResult<NodeId> append_node(SourceNodeKind kind);

  TreeLimits limits_;
  NameRules rules_;
  SourceArena arena_;
  NamespaceScope namespaces_{arena_.strings_};
  std::vector<std::size_t> attribute_counts_;  // of each element, in document order
  NodeId parent_;
  std::size_t depth_ = 0;
  std::string pending_text_;
  bool after_comment_ = false;
};

}  // namespace vesk::source
