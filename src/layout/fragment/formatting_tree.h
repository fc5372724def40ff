#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/invariant.h"
#include "layout/fragment/formatting_node.h"
#include "style/contract/style_table.h"

namespace vesk::layout {

struct FormattingTreeStyles {
  style::LayoutStyleTable layout;
  style::InlineStyleTable inline_styles;
};

// The text items of one inline flow run together. The byte offsets of fragments count in it.
struct FlowText {
  std::string_view text;
  // Where each item begins, and last where the text ends. An item that is not text takes no bytes.
  std::span<const std::uint32_t> item_bounds;

  std::uint32_t item_start(std::size_t item) const { return checked_at(item_bounds, item); }
  std::uint32_t item_end(std::size_t item) const { return checked_at(item_bounds, item + 1); }

  // The text item that holds this byte.
  std::optional<std::uint32_t> item_at(std::size_t byte) const;
};

// The strut style of each inline flow that has one, in the order of the nodes, each node once.
using StrutStyles = std::vector<std::pair<FormattingNodeId, style::StyleId>>;

// All that the layout of one chapter reads: a flat table of nodes, and the styles that they name. The root, every
// child and every style of an inline item are inside their tables. Once its struts are set, it never changes.
class FormattingTree {
 public:
  static std::expected<FormattingTree, std::string> with_styles(std::vector<FormattingNode> nodes,
                                                                FormattingNodeId root, FormattingTreeStyles styles);

  // Gives inline flows the styles whose fonts set their least line metrics. This changes the fingerprint, so it comes
  // before any layout.
  void set_strut_styles(StrutStyles strut_styles);
  std::optional<style::StyleId> strut_style(FormattingNodeId id) const;

  // The part of the root's top padding that was a margin before margins were folded. At the top of a page, it gives
  // way to content that fits no page. This too changes the fingerprint.
  void set_root_top_margin_in_padding(style::LengthPercentage margin);
  const style::LengthPercentage& root_top_margin_in_padding() const { return root_top_margin_in_padding_; }

  FormattingNodeId root() const { return root_; }
  std::span<const FormattingNode> nodes() const { return nodes_; }
  bool contains(FormattingNodeId id) const { return id.value < nodes_.size(); }
  const FormattingNode& node(FormattingNodeId id) const {
    return checked_at(nodes_, id.value, "node id is inside its tree");
  }
  const FormattingTreeStyles& styles() const { return styles_; }

  // Takes constant time. A node that is not an inline flow has no text and no items.
  FlowText flow_text(FormattingNodeId id) const;

  // Equal for trees of equal content, so that caches can outlive a chapter. It means nothing outside this process.
  std::uint64_t fingerprint() const { return fingerprint_; }

 private:
  // Where a node's share of `text_` and of `item_bounds_` begins.
  struct FlowStart {
    std::uint32_t text = 0;
    std::uint32_t bounds = 0;
  };

  FormattingTree(std::vector<FormattingNode> nodes, FormattingNodeId root, FormattingTreeStyles styles);

  void join_flow_texts();

  std::vector<FormattingNode> nodes_;
  FormattingNodeId root_;
  FormattingTreeStyles styles_;
  StrutStyles strut_styles_;
  style::LengthPercentage root_top_margin_in_padding_;
  std::uint64_t fingerprint_ = 0;

  std::vector<char> text_;  // Not a string, so that views of it survive a move of the tree.
  std::vector<std::uint32_t> item_bounds_;
  std::vector<FlowStart> flow_starts_;  // One for each node, and one for the end.
};

}  // namespace vesk::layout
