// A chapter's formatting tree while it is being built. A node is appended when it is complete, so it comes after its
// descendants and the root is the last.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "layout/bridge/chapter_formatting_tree.h"
#include "layout/bridge/degradations.h"
#include "layout/bridge/inline_collector.h"

namespace vesk::layout {

struct TreeDraft {
  std::vector<FormattingNode> nodes;
  StrutStyles strut_styles;
  ChapterRecords records;
  Degradations degradations;

  FormattingNodeId push_node(FormattingNode node) {
    const FormattingNodeId id{static_cast<std::uint32_t>(nodes.size())};
    nodes.push_back(std::move(node));
    return id;
  }

  FormattingNodeId push_flow(InlineCollector content, style::LayoutStyleId layout_style, style::StyleId strut) {
    auto [items, sources, bidi_spans] = std::move(content).finish();
    const FormattingNodeId id = push_node({InlineFlow{std::move(items), std::move(bidi_spans)}, layout_style, {}});
    records.flow_item_sources.add(id, std::move(sources));
    strut_styles.emplace_back(id, strut);
    return id;
  }
};

}  // namespace vesk::layout
