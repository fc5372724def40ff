#include "layout/bridge/chapter_formatting_tree.h"

namespace vesk::layout {

std::span<const FlowItemSource> ChapterRecords::item_sources(FormattingNodeId flow) const {
  const auto found = flow_item_sources.find(flow);
  return found == flow_item_sources.end() ? std::span<const FlowItemSource>() : found->second;
}

const FlowBoxes* ChapterRecords::boxes_of(FormattingNodeId flow) const {
  const auto found = flow_boxes.find(flow);
  return found == flow_boxes.end() ? nullptr : &found->second;
}

std::optional<style::StyleId> first_inline_strut(const FormattingTree& tree, FormattingNodeId node) {
  if (const auto strut = tree.strut_style(node)) return strut;
  for (const FormattingNodeId child : tree.node(node).children) {
    if (const auto strut = first_inline_strut(tree, child)) return strut;
  }
  return std::nullopt;
}

}  // namespace vesk::layout
