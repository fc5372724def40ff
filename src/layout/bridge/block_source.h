// What a block box is made from: a block element, or an inline element that is given a box all the same.
#pragma once

#include <algorithm>
#include <span>
#include <string_view>

#include "base/white_space.h"
#include "publication/xhtml/document_model.h"

namespace vesk::layout {

using DocumentNodes = std::span<const publication::DocumentNode>;

// The nodes before the first block.
inline DocumentNodes leading_inline_run(DocumentNodes nodes) {
  return {nodes.begin(), std::ranges::find_if(nodes, [](const auto& node) { return node.block() != nullptr; })};
}

// Whether the nodes are only text that is white space.
inline bool are_blank(DocumentNodes nodes) {
  return std::ranges::all_of(nodes, [](const auto& node) { return node.text() && is_blank(node.text()->text); });
}

struct BlockSource {
  std::string_view tag{};
  source::NodeId node{};
  DocumentNodes children{};
  publication::SharedAttributes attributes{};

  static BlockSource of(const publication::ElementNode& element) {
    return {element.tag, element.source_node, element.children, element.attributes};
  }

  // The inline element that `child` was lifted out of. Null when there is none, or when this is that element.
  const publication::InlineWrapperSource* wrapper_of(const publication::DocumentNode& child) const {
    const publication::ElementNode* block = child.block();
    return block && block->inline_wrapper && block->inline_wrapper->source_node != node ? &*block->inline_wrapper
                                                                                        : nullptr;
  }
};

}  // namespace vesk::layout
