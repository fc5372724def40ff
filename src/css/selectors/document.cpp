/*
 * Stores the elements in one array in document order, with attributes and classes packed into two
 * shared arrays that a node refers to by start and count. add() first closes the elements that can
 * get no more descendants, then links the new one to its parent and previous sibling and appends
 * it.
 */
#include "css/selectors/document.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/invariant.h"

namespace vesk::css {

ElementIndex Document::add(ElementIndex parent, const Element& element, std::span<const Attribute> attributes) {
  invariant(nodes_.size() < kNoElement, "element count fits an element index");
  const auto index = static_cast<ElementIndex>(nodes_.size());
  close_up_to(parent);

  Links links{.parent = parent};
  if (parent != kNoElement) {
    // This reference must not be used after the push_back below, which may move the nodes.
    Links& family = nodes_[parent].links;
    links.previous_sibling = family.last_child;
    (family.last_child == kNoElement ? family.first_child : nodes_[family.last_child].links.next_sibling) = index;
    family.last_child = index;
  }
  // The attribute slice starts at the present end of attributes_, so the node must be made before
  // its attributes are inserted.
  nodes_.push_back({.element = element,
                    .links = links,
                    .attributes = {attributes_.size(), attributes.size()},
                    .classes = add_classes(attributes)});
  attributes_.insert(attributes_.end(), attributes.begin(), attributes.end());
  return index;
}

// Climbs from the last element to `parent`. If 1 is a child of root 0 and 2 a child of 1, adding
// element 3 to the root sets the end of 2 and 1 to 3. A `parent` that is not on this path trips
// the invariant.
void Document::close_up_to(ElementIndex parent) {
  const auto end = static_cast<ElementIndex>(nodes_.size());
  for (ElementIndex open = end == 0 ? kNoElement : end - 1; open != parent; open = nodes_[open].links.parent) {
    invariant(open != kNoElement, "elements are added in document order");
    nodes_[open].subtree_end = end;
  }
}

Document::Slice Document::add_classes(std::span<const Attribute> attributes) {
  const auto attribute = std::ranges::find_if(
      attributes, [](const Attribute& each) { return each.local_name == "class" && each.namespace_uri.empty(); });
  if (attribute == attributes.end()) return {};
  std::vector<std::string_view> names = split_ascii_whitespace(attribute->value);
  // Matcher finds classes by binary search and relies on this order: "b a b" is stored as "a",
  // "b".
  std::ranges::sort(names);
  const std::size_t start = classes_.size();
  classes_.insert(classes_.end(), names.begin(), std::unique(names.begin(), names.end()));
  return {start, classes_.size() - start};
}

std::span<const Attribute> Document::attributes(ElementIndex index) const {
  const Slice slice = nodes_[index].attributes;
  return std::span(attributes_).subspan(slice.start, slice.count);
}

std::span<const std::string_view> Document::classes(ElementIndex index) const {
  const Slice slice = nodes_[index].classes;
  return std::span(classes_).subspan(slice.start, slice.count);
}

ElementIndex Document::subtree_end(ElementIndex index) const {
  // An element that is still open holds kNoElement, the largest index, and so ends at the current
  // size.
  return std::min(nodes_[index].subtree_end, static_cast<ElementIndex>(nodes_.size()));
}

}  // namespace vesk::css
