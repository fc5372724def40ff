/*
 * Keeps what is known about tree nodes in flat lists indexed by node id, so that a lookup is an
 * index and a bounds test. Ids beyond the end of a list, and gaps within it, read as having
 * nothing.
 */
#include "layout/bridge/chapter_formatting_tree.h"

#include <iterator>

#include "base/invariant.h"

namespace vesk::layout {

void NodeTags::set(FormattingNodeId node, std::string_view tag) {
  // The current count is the index a new name will get; a known tag keeps its old one.
  const auto [found, added] = name_indices_.try_emplace(std::string(tag), static_cast<std::uint32_t>(names_.size()));
  if (added) names_.emplace_back(tag);
  if (by_node_.size() <= node.value) by_node_.resize(node.value + 1, kUntagged);
  by_node_[node.value] = found->second;
}

std::optional<std::string_view> NodeTags::find(FormattingNodeId node) const {
  if (node.value >= by_node_.size() || by_node_[node.value] == kUntagged) return std::nullopt;
  return names_[by_node_[node.value]];
}

void FlowItemSources::add(FormattingNodeId flow, std::vector<FlowItemSource> sources) {
  invariant(flow.value >= starts_.size(), "flows add their sources in the order of their ids");
  // Must come before the insertion, while the size is still where this flow begins. Skipped nodes
  // get the same start and so an empty range: flow 2 with three sources, then flow 5, gives starts
  // 0, 0, 0, 3, 3, 3.
  starts_.resize(flow.value + 1, static_cast<std::uint32_t>(sources_.size()));
  sources_.insert(sources_.end(), std::make_move_iterator(sources.begin()), std::make_move_iterator(sources.end()));
}

std::span<const FlowItemSource> FlowItemSources::of(FormattingNodeId flow) const {
  if (flow.value >= starts_.size()) return {};
  // The last flow has no successor, so its range runs to the end of the list.
  const std::size_t end = flow.value + 1 < starts_.size() ? starts_[flow.value + 1] : sources_.size();
  return std::span(sources_).subspan(starts_[flow.value], end - starts_[flow.value]);
}

std::span<const FlowItemSource> ChapterRecords::item_sources(FormattingNodeId flow) const {
  return flow_item_sources.of(flow);
}

const FlowBoxes* ChapterRecords::boxes_of(FormattingNodeId flow) const {
  const auto found = flow_boxes.find(flow);
  return found == flow_boxes.end() ? nullptr : &found->second;
}

// Searches depth first, in document order, a node before its children.
std::optional<style::StyleId> first_inline_strut(const FormattingTree& tree, FormattingNodeId node) {
  if (const auto strut = tree.strut_style(node)) return strut;
  for (const FormattingNodeId child : tree.node(node).children) {
    if (const auto strut = first_inline_strut(tree, child)) return strut;
  }
  return std::nullopt;
}

}  // namespace vesk::layout
