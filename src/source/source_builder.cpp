/*
 * Turns start tags, end tags, text and comments, fed in document order, into one array of nodes
 * linked by index. Each start tag first settles pending text, then its namespace declarations,
 * attributes and name, and only then gets a node under the current target and a place on the open
 * stack. A subtree's end index is fixed when its element closes or stops taking content. Around
 * the root's body, text is held back until it is clear which parent should have it. Attributes
 * gather in one vector, and `finish` gives each element its slice, so it must be the last call.
 */
#include "source/source_builder.h"

#include <algorithm>
#include <utility>

#include <absl/container/flat_hash_set.h>
#include <absl/container/inlined_vector.h>

#include "base/ascii.h"
#include "base/result.h"

namespace vesk::source {
namespace {

constexpr std::string_view kHtml4Namespace = "http://www.w3.org/TR/REC-html40";

// The elements of SVG and MathML that hold HTML.
bool is_html_integration_point(const QName& name) {
  if (name.namespace_uri == kSvgNamespace) {
    return name.local == "foreignObject" || name.local == "desc" || name.local == "title";
  }
  if (name.namespace_uri == kMathMlNamespace) {
    return name.local == "mi" || name.local == "mo" || name.local == "mn" || name.local == "ms" ||
           name.local == "mtext" || name.local == "annotation-xml";
  }
  return false;
}

// Names in these are HTML's when the root is HTML's.
bool reads_namespaces_as_html(std::string_view namespace_uri) {
  return namespace_uri.empty() || namespace_uri == kHtml4Namespace;
}

bool is_namespace_declaration(std::string_view name) { return name == "xmlns" || name.starts_with("xmlns:"); }

// The parser has compared the names as written, but two prefixes may stand for one namespace.
bool has_duplicate_expanded_name(std::span<const SourceAttribute> attributes) {
  using InternedName = std::pair<std::uintptr_t, std::string_view>;
  // An attribute in no namespace is left out, as it can only repeat another one as written.
  // Namespaces are compared by address, not by text, so equal URIs must share one stored copy.
  // With `a` and `b` both bound to one URI, `a:x` and `b:x` give equal pairs, which sorting puts
  // side by side.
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
  // The document node takes index 0, so the next node gets index 1, which `root_element` counts
  // on. `last_children_` gains an entry with every node, here and in `append_node`, to stay in
  // step with the array.
  arena_.nodes_.emplace_back();
  last_children_.emplace_back();
}

BuildResult<> SourceBuilder::open_element(std::string_view name, std::span<const RawAttribute> attributes) {
  // HTML's root is always `html`, and it reads what follows the body's end tag as more of the body.
  if (rules_ == NameRules::Html && arena_.nodes_.size() == 1 && name != "html") VESK_CHECK(open_html_root());
  // The body has to be reopened before the flush, so that white space still waiting after its end
  // tag lands inside it, ahead of this element.
  if (closed_body_ && target() == SourceArena::root_element()) reopen_body();
  // This comes before the depth check, which may change the target: the pending text still belongs
  // inside the element that is open now.
  VESK_CHECK(flush_text());
  std::uint32_t depth = open_.empty() ? 1 : open_.back().target_depth + 1;
  if (depth > limits_.depth) {
    if (!limits_.place_past_depth) return std::unexpected(BuildFault::TooDeep);
    // The deepest open element takes nothing more: what would go inside it goes beside it.
    OpenElement& deepest = open_.back();
    SourceNode& node = arena_.nodes_[deepest.element.index];
    node.subtree_end = static_cast<std::uint32_t>(arena_.nodes_.size());
    deepest.target = node.parent.value_or(SourceArena::document());
    // With a limit of 3 and the deepest element at depth 3, `depth` arrives as 4. The new element
    // gets 3 and `target_depth` becomes 2, so later siblings also come out at 3 without being
    // diverted again.
    deepest.target_depth = --depth - 1;
  }
  // Declarations are entered first because they also govern this element's own name and
  // attributes. The depth passed counts open elements, not levels in the tree, and equals the
  // stack size with which `close_element` leaves the scope.
  VESK_CHECK(declare_namespaces(attributes, open_.size() + 1));
  VESK_CHECK(append_attributes(attributes));
  const bool html_names = rules_ == NameRules::Html;
  VESK_TRY(expanded, expand(name, html_names ? html_namespace_for(name) : namespaces_.default_namespace()));
  if (open_.empty() && !html_names)
    html_root_ = expanded.local == "html" && reads_namespaces_as_html(expanded.namespace_uri);
  // In an XML document whose root reads as HTML, such a name is placed as HTML would place it:
  // `svg` goes to SVG, and a `rect` directly inside it follows its parent there.
  if (html_root_ && reads_namespaces_as_html(expanded.namespace_uri)) {
    expanded.namespace_uri = html_namespace_for(expanded.local);
  }
  // Text that the root `html` holds before its body is the start of the body, which a head may come before.
  const bool in_root = open_.size() == 1 && target() == SourceArena::root_element();
  const bool opens_body = in_root && expanded == QName{kXhtmlNamespace, "body"};
  if (in_root && !opens_body && expanded != QName{kXhtmlNamespace, "head"}) VESK_CHECK(place_text_before_body());
  VESK_TRY(element, append_node(SourceElement{.name = expanded, .attributes = {}}));
  if (open_.empty()) html_root_element_ = expanded == QName{kXhtmlNamespace, "html"};
  // The push comes after the node is appended, since `append_node` takes the parent from the top
  // of the stack.
  open_.push_back({.element = element, .target = element, .target_depth = depth});
  if (opens_body) {
    body_opened_ = true;
    // With the body now on top of the stack, the waiting text becomes its first child.
    VESK_CHECK(place_text_before_body());
  }
  return {};
}

BuildResult<> SourceBuilder::place_text_before_body() {
  if (text_before_body_.empty()) return {};
  VESK_CHECK(append_node(SourceText{arena_.strings_.store(text_before_body_)}));
  text_before_body_.clear();
  return {};
}

BuildResult<> SourceBuilder::close_element() {
  // Once the root closes, nothing more can claim white space that waits after the body, so it is
  // placed now, as a child of the root.
  VESK_CHECK(flush_text(false));
  if (open_.size() == 1) VESK_CHECK(place_text_before_body());
  // The parser sends an end tag for the root while a reopened body still lies above it on the
  // stack. That body goes first, and its range now takes in what came after its own end tag.
  if (open_.back().implied) {
    arena_.nodes_[open_.back().element.index].subtree_end = static_cast<std::uint32_t>(arena_.nodes_.size());
    open_.pop_back();
  }
  const OpenElement closing = open_.back();
  SourceNode& element = arena_.nodes_[closing.element.index];
  // An element whose content was diverted past the depth limit already has its end index. Setting
  // it again would pull the siblings placed after it into its subtree.
  if (closing.target == closing.element) {
    element.subtree_end = static_cast<std::uint32_t>(arena_.nodes_.size());
    const QName& name = std::get<SourceElement>(element.kind).name;
    if (open_.size() == 2 && name == QName{kXhtmlNamespace, "body"}) closed_body_ = closing.element;
  }
  namespaces_.leave(open_.size());
  open_.pop_back();
  // A comment right before an end tag precedes no node in this parent, and must not mark the next
  // node outside it.
  after_comment_ = false;
  return {};
}

BuildResult<> SourceBuilder::pass_comment() {
  VESK_CHECK(flush_text());
  after_comment_ = true;
  return {};
}

std::string_view SourceBuilder::html_namespace_for(std::string_view local) const {
  // The element being named is not open yet, so the target is its parent. Within SVG a child stays
  // in SVG, but a `p` inside `foreignObject` falls through to XHTML.
  const SourceElement* parent = arena_.nodes_[target().index].element();
  if (parent != nullptr && !is_html_integration_point(parent->name) &&
      (parent->name.namespace_uri == kSvgNamespace || parent->name.namespace_uri == kMathMlNamespace)) {
    return parent->name.namespace_uri;
  }
  if (local == "svg") return kSvgNamespace;
  if (local == "math") return kMathMlNamespace;
  return kXhtmlNamespace;
}

// Only a body that nothing has followed yet can take more without moving what stands after it.
void SourceBuilder::reopen_body() {
  const NodeId body = *std::exchange(closed_body_, std::nullopt);
  if (arena_.nodes_[body.index].subtree_end != arena_.nodes_.size()) return;
  // A child of the root has depth 2. New nodes take the next indexes, directly after the body's
  // range, so moving its end later keeps that range unbroken.
  open_.push_back({.element = body, .target = body, .target_depth = 2, .implied = true});
}

BuildResult<> SourceBuilder::open_html_root() {
  // Each element node needs a count, or `finish` would hand later elements the wrong attributes.
  // This root has no start tag to take through `append_attributes`.
  attribute_counts_.push_back(0);
  VESK_TRY(root, append_node(SourceElement{.name = {kXhtmlNamespace, "html"}, .attributes = {}}));
  open_.push_back({.element = root, .target = root, .target_depth = 1, .implied = true});
  return {};
}

SourceArena SourceBuilder::finish() && {
  // What the parser did not open, it does not close.
  for (; !open_.empty(); open_.pop_back()) {
    if (open_.back().target == open_.back().element) {
      arena_.nodes_[open_.back().element.index].subtree_end = static_cast<std::uint32_t>(arena_.nodes_.size());
    }
  }
  last_children_ = {};
  arena_.nodes_.shrink_to_fit();
  arena_.attributes_.shrink_to_fit();
  arena_.nodes_.front().subtree_end = static_cast<std::uint32_t>(arena_.nodes_.size());
  arena_.reads_as_html_ = rules_ == NameRules::Html || html_root_;

  // Only now have the attributes stopped moving.
  std::span<const SourceAttribute> unassigned = arena_.attributes_;
  // The counts stand in the order of the element nodes, so one pass shares out the vector: with
  // counts 0, 2 and 1, the second element gets the first two attributes and the third gets the
  // last.
  auto count = attribute_counts_.begin();
  for (SourceNode& node : arena_.nodes_) {
    if (auto* element = std::get_if<SourceElement>(&node.kind)) {
      element->attributes = unassigned.first(*count);
      unassigned = unassigned.subspan(*count++);
    }
  }
  return std::move(arena_);
}

BuildResult<> SourceBuilder::declare_namespaces(std::span<const RawAttribute> attributes, std::size_t depth) {
  for (const auto& [name, value] : attributes) {
    if (!is_namespace_declaration(name)) continue;
    // `xmlns` binds the default namespace, kept under the empty prefix, and `xmlns:svg` binds
    // `svg`. Both `xmlns:` and `xmlns:a:b` count as malformed.
    const std::string_view prefix = name == "xmlns" ? "" : name.substr(name.find(':') + 1);
    const bool malformed = name.ends_with(':') || prefix.contains(':');
    if (!malformed && namespaces_.declare(prefix, value, depth)) continue;
    if (rules_ == NameRules::Xml)
      return std::unexpected(malformed ? BuildFault::MalformedName : BuildFault::ForbiddenBinding);
  }
  return {};
}

BuildResult<> SourceBuilder::append_attributes(std::span<const RawAttribute> attributes) {
  const std::size_t first = arena_.attributes_.size();
  for (const auto& [name, value] : attributes) {
    if (is_namespace_declaration(name)) continue;
    // An attribute without a prefix is in no namespace, whatever default namespace is declared.
    VESK_TRY(expanded, expand(name, ""));
    arena_.attributes_.push_back({expanded, arena_.strings_.store(value)});
  }
  const auto appended = std::span(arena_.attributes_).subspan(first);
  if (appended.size() > 1 && rules_ == NameRules::Html) {
    drop_repeated_names(first);
  } else if (appended.size() > 1 && has_duplicate_expanded_name(appended)) {
    return std::unexpected(BuildFault::DuplicateAttribute);
  }
  // The count is taken after repeats are dropped, so that it matches what is left in the vector.
  attribute_counts_.push_back(arena_.attributes_.size() - first);
  return {};
}

BuildResult<QName> SourceBuilder::expand(std::string_view name, std::string_view namespace_without_prefix) {
  const std::size_t colon = name.find(':');
  if (colon == std::string_view::npos) return QName{namespace_without_prefix, arena_.strings_.store(name)};

  const std::string_view prefix = name.substr(0, colon);
  const std::string_view local = name.substr(colon + 1);
  const bool malformed = colon == 0 || local.empty() || local.contains(':');
  // A declared prefix wins over the built-in meanings below. Under HTML's rules, an undeclared
  // `epub:type` becomes `type` in the OPS namespace, while an undeclared `o:p` keeps its whole
  // name, colon included, in the fallback namespace.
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
  // The set holds its own views of the names, so it stays valid while `remove_if` shifts
  // attributes. The search starts at `first`, because what stands before it belongs to earlier
  // elements.
  absl::flat_hash_set<std::pair<std::string_view, std::string_view>> seen;
  const auto is_repeated = [&](const SourceAttribute& attribute) {
    return !seen.emplace(attribute.name.namespace_uri, attribute.name.local).second;
  };
  const auto repeated =
      std::remove_if(attributes.begin() + static_cast<std::ptrdiff_t>(first), attributes.end(), is_repeated);
  attributes.erase(repeated, attributes.end());
}

BuildResult<> SourceBuilder::flush_text(bool may_wait) {
  if (pending_text_.empty()) return {};
  if (closed_body_ && target() == SourceArena::root_element()) {
    const bool blank = std::ranges::all_of(pending_text_, [](char c) { return is_ascii_whitespace(c); });
    if (blank && may_wait) return {};
    // Once reopened, the body is the target and takes the whole run, leading white space included.
    if (!blank) reopen_body();
  }
  // Text with more than white space is set aside here, and runs on both sides of a head are
  // joined. Blank text goes on to become a child of the root at once.
  if (html_root_element_ && !body_opened_ && open_.size() == 1 && target() == SourceArena::root_element() &&
      !std::ranges::all_of(pending_text_, [](char c) { return is_ascii_whitespace(c); })) {
    text_before_body_ += pending_text_;
    pending_text_.clear();
    return {};
  }
  VESK_CHECK(append_node(SourceText{arena_.strings_.store(pending_text_)}));
  pending_text_.clear();
  return {};
}

BuildResult<NodeId> SourceBuilder::append_node(SourceNodeKind kind) {
  std::vector<SourceNode>& nodes = arena_.nodes_;
  // The document node counts as well, so a limit of 10 leaves room for nine others.
  if (nodes.size() >= limits_.nodes) return std::unexpected(BuildFault::TooManyNodes);

  const NodeId id{static_cast<std::uint32_t>(nodes.size())};
  SourceNode& node = nodes.emplace_back();
  // Both vectors must have grown before `parent` and `last_child` are bound, since growth can move
  // their elements.
  last_children_.emplace_back();
  const NodeId parent_id = target();
  SourceNode& parent = nodes[parent_id.index];
  OptionalNodeId& last_child = last_children_[parent_id.index];
  node.kind = kind;
  node.parent = parent_id;
  node.previous_sibling = last_child;
  // A node starts as a leaf: at index 7 its range ends at 8. An element's end moves on when it
  // closes.
  node.subtree_end = id.index + 1;
  node.follows_comment = std::exchange(after_comment_, false);
  (last_child ? nodes[last_child->index].next_sibling : parent.first_child) = id;
  last_child = id;
  return id;
}

}  // namespace vesk::source
