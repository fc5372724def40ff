/*
 * Checks two tables keyed by formatting node, the sources of each flow's items and the tags, both
 * for nodes that were recorded and for nodes that were not.
 */
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "layout/bridge/chapter_formatting_tree.h"

namespace vesk::layout {
namespace {

FlowItemSource linked(std::string href) { return {.link = std::make_shared<const std::string>(std::move(href))}; }

TEST(FlowItemSources, EachFlowHasItsOwnRange) {
  FlowItemSources sources;
  sources.add({1}, {linked("a"), linked("b")});
  sources.add({2}, {});
  sources.add({4}, {linked("c")});
  const auto links = [&](std::uint32_t node) {
    std::string text;
    for (const FlowItemSource& source : sources.of({node})) text += *source.link;
    return text;
  };
  // Node 2 was added with no items, 3 was passed over, and 5 and 100 lie past the last one added;
  // each gives an empty range, not an error.
  const struct {
    std::uint32_t node;
    std::string_view links;
  } cases[] = {{0, ""}, {1, "ab"}, {2, ""}, {3, ""}, {4, "c"}, {5, ""}, {100, ""}};
  for (const auto& [node, expected] : cases) EXPECT_EQ(links(node), expected) << "node " << node;
}

TEST(NodeTags, KeepEachNodesTagAndNoneForOthers) {
  NodeTags tags;
  // The nodes are set out of order, yet the visit below must go by ascending node.
  tags.set({3}, "td");
  tags.set({1}, "table");
  tags.set({5}, "td");
  EXPECT_EQ(tags.find({0}), std::nullopt);
  EXPECT_EQ(tags.find({1}), "table");
  EXPECT_EQ(tags.find({2}), std::nullopt);
  EXPECT_EQ(tags.find({5}), "td");
  EXPECT_EQ(tags.find({6}), std::nullopt);
  std::string visited;
  tags.for_each([&](FormattingNodeId node, std::string_view tag) { visited += std::to_string(node.value) += tag; });
  EXPECT_EQ(visited, "1table3td5td");
}

}  // namespace
}  // namespace vesk::layout
