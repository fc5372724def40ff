#include "source/source_builder.h"

#include <algorithm>
#include <utility>

#include <absl/container/flat_hash_set.h>
#include <absl/container/inlined_vector.h>

#include "base/result.h"

namespace vesk::source {
namespace {

bool is_namespace_declaration(std::string_view name) { return name == "xmlns" || name.starts_with("xmlns:"); }

// The parser has compared the names as written, but two prefixes may stand for one namespace.
bool has_duplicate_expanded_name(std::span<const SourceAttribute> attributes) {
  using InternedName = std::pair<std::uintptr_t, std::string_view>;
  absl::InlinedVector<InternedName, 4> names;
  for (const auto& [name, value] : attributes) {
    if (name.namespace_uri.empty()) continue;
    names.emplace_back(reinterpret_cast<std::uintptr_t>(name.namespace_uri.data()), name.local);
  }
  std::ranges::sort(names);
  return std::ranges::adjacent_find(names) != names.end();
}

}  // namespace

SourceBuilder::SourceBuilder(TreeLimits limits, NameRules rules) : limits_(limits), rules_(rules) {
  arena_.nodes_.emplace_back();
}

BuildResult<> SourceBuilder::open_element(std::string_view name, std::span<const RawAttribute> attributes) {
  VESK_CHECK(flush_text());
  if (++depth_ > limits_.depth) return std::unexpected(BuildFault::TooDeep);
  VESK_CHECK(declare_namespaces(attributes));
  VESK_CHECK(append_attributes(attributes));
  VESK_TRY(expanded, expand(name, namespaces_.default_namespace()));
  VESK_ASSIGN(parent_, append_node(SourceElement{.name = expanded, .attributes = {}}));
  return {};
}

BuildResult<> SourceBuilder::close_element() {
  VESK_CHECK(flush_text());
  SourceNode& element = arena_.nodes_[parent_.index];
  element.subtree_end = static_cast<std::uint32_t>(arena_.nodes_.size());
  parent_ = element.parent.value_or(SourceArena::document());
  namespaces_.leave(depth_--);
  after_comment_ = false;
  return {};
}

BuildResult<> SourceBuilder::pass_comment() {
  VESK_CHECK(flush_text());
  after_comment_ = true;
  return {};
}

SourceArena SourceBuilder::finish() && {
  arena_.nodes_.shrink_to_fit();
  arena_.attributes_.shrink_to_fit();
  arena_.nodes_.front().subtree_end = static_cast<std::uint32_t>(arena_.nodes_.size());

  // Only now have the attributes stopped moving.
  std::span<const SourceAttribute> unassigned = arena_.attributes_;
  auto count = attribute_counts_.begin();
  for (SourceNode& node : arena_.nodes_) {
    if (auto* element = std::get_if<SourceElement>(&node.kind)) {
      element->attributes = unassigned.first(*count);
      unassigned = unassigned.subspan(*count++);
    }
  }
  return std::move(arena_);
}

BuildResult<> SourceBuilder::declare_namespaces(std::span<const RawAttribute> attributes) {
  for (const auto& [name, value] : attributes) {
    if (!is_namespace_declaration(name)) continue;
    const std::string_view prefix = name == "xmlns" ? "" : name.substr(name.find(':') + 1);
    const bool malformed = name.ends_with(':') || prefix.contains(':');
    if (!malformed && namespaces_.declare(prefix, value, depth_)) continue;
    if (rules_ == NameRules::Xml)
      return std::unexpected(malformed ? BuildFault::MalformedName : BuildFault::ForbiddenBinding);
  }
  return {};
}

BuildResult<> SourceBuilder::append_attributes(std::span<const RawAttribute> attributes) {
  const std::size_t first = arena_.attributes_.size();
  for (const auto& [name, value] : attributes) {
    if (is_namespace_declaration(name)) continue;
    VESK_TRY(expanded, expand(name, ""));
    arena_.attributes_.push_back({expanded, arena_.strings_.store(value)});
  }
  const auto appended = std::span(arena_.attributes_).subspan(first);
  if (appended.size() > 1 && rules_ == NameRules::Html) {
    drop_repeated_names(first);
  } else if (appended.size() > 1 && has_duplicate_expanded_name(appended)) {
    return std::unexpected(BuildFault::DuplicateAttribute);
  }
  attribute_counts_.push_back(arena_.attributes_.size() - first);
  return {};
}

BuildResult<QName> SourceBuilder::expand(std::string_view name, std::string_view namespace_without_prefix) {
  const std::size_t colon = name.find(':');
  if (colon == std::string_view::npos) return QName{namespace_without_prefix, arena_.strings_.store(name)};

  const std::string_view prefix = name.substr(0, colon);
  const std::string_view local = name.substr(colon + 1);
  const bool malformed = colon == 0 || local.empty() || local.contains(':');
  const auto uri = malformed ? std::nullopt : namespaces_.resolve(prefix);
  if (uri) return QName{*uri, arena_.strings_.store(local)};
  if (rules_ == NameRules::Xml)
    return std::unexpected(malformed ? BuildFault::MalformedName : BuildFault::UnboundPrefix);
  if (!malformed && prefix == "epub") return QName{kOpsNamespace, arena_.strings_.store(local)};
  if (!malformed && prefix == "xlink") return QName{kXlinkNamespace, arena_.strings_.store(local)};
  return QName{namespace_without_prefix, arena_.strings_.store(name)};
}

// HTML keeps the first of the attributes that share a name.
void SourceBuilder::drop_repeated_names(std::size_t first) {
  std::vector<SourceAttribute>& attributes = arena_.attributes_;
  absl::flat_hash_set<std::pair<std::string_view, std::string_view>> seen;
  const auto is_repeated = [&](const SourceAttribute& attribute) {
    return !seen.emplace(attribute.name.namespace_uri, attribute.name.local).second;
  };
  const auto repeated =
      std::remove_if(attributes.begin() + static_cast<std::ptrdiff_t>(first), attributes.end(), is_repeated);
  attributes.erase(repeated, attributes.end());
}

BuildResult<> SourceBuilder::flush_text() {
  if (pending_text_.empty()) return {};
  VESK_CHECK(append_node(SourceText{arena_.strings_.store(pending_text_)}));
  pending_text_.clear();
  return {};
}

BuildResult<NodeId> SourceBuilder::append_node(SourceNodeKind kind) {
  std::vector<SourceNode>& nodes = arena_.nodes_;
  if (nodes.size() >= limits_.nodes) return std::unexpected(BuildFault::TooManyNodes);

  const NodeId id{static_cast<std::uint32_t>(nodes.size())};
  SourceNode& node = nodes.emplace_back();
  SourceNode& parent = nodes[parent_.index];
  node.kind = kind;
  node.parent = parent_;
  node.previous_sibling = parent.last_child;
  node.subtree_end = id.index + 1;
  node.follows_comment = std::exchange(after_comment_, false);
  (parent.last_child ? nodes[parent.last_child->index].next_sibling : parent.first_child) = id;
  parent.last_child = id;
  return id;
}

}  // namespace vesk::source
