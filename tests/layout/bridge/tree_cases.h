/*
 * Helpers for tests that build a chapter from markup and look at its formatting tree, either as a
 * whole dump or one node, style or item at a time.
 */
#pragma once

#include <initializer_list>
#include <string_view>

#include <gmock/gmock.h>

#include "support/chapter_fixture.h"

namespace vesk::testing {

struct TreeCase {
  std::string_view why, body, tree;
};

inline void expect_trees(std::string_view css, std::initializer_list<TreeCase> cases) {
  for (const auto& [why, body, tree] : cases) EXPECT_EQ(dump_tree(build_chapter(body, css)), tree) << why;
}

// The node holds just a style id, resolved through the tree's table. The reference points into the
// chapter, which must outlive it.
inline const style::LayoutStyle& box_style(const layout::ChapterFormattingTree& chapter,
                                           layout::FormattingNodeId node) {
  return chapter.tree.styles().layout[chapter.tree.node(node).layout_style];
}

inline const style::LayoutStyle& box_style(const layout::ChapterFormattingTree& chapter, std::string_view id) {
  return box_style(chapter, node_with_id(chapter, id));
}

// An item of the flow whose element has the id "x".
template <class Item>
const Item& item_of_x(const layout::ChapterFormattingTree& chapter, std::size_t index) {
  // A wrong item type or an index past the end throws, so the test fails rather than reading
  // another item.
  return std::get<Item>(
      std::get<layout::InlineFlow>(chapter.tree.node(node_with_id(chapter, "x")).content).items.at(index));
}

}  // namespace vesk::testing
