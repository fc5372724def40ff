// The images and inline-blocks of a flow: the items that a line holds whole, as boxes of a fixed size.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "layout/fragment/formatting_context.h"
#include "layout/inline/flow_items.h"
#include "tessel/layout.h"

namespace vesk::layout {

// Its width is that of its margin box, whose part above the baseline is its height and the rest its depth.
struct AtomicBox {
  tessel::InlineBox box;  // Its id is the item's index.
  // From the margin edges to the picture of an image, or to the border box of an inline-block.
  Edges<double> inset{};
  double depth = 0;
  std::optional<BoxFragment> inline_block{};
  // Of an inline-block, its margin box's width when it is as narrow as its own content lets it be.
  double least_width = 0;
};

// What a flow is laid out in. Measuring its content gives it no room at all.
struct InlineRoom {
  std::optional<double> inline_size{};
  std::optional<double> block_size_limit{};
  std::optional<double> fixed_block_size{};
};

// What is known about the flows of one tree. Without it, each level of nested inline-blocks would multiply the work.
struct InlineBlockMemo {
  std::optional<std::uint64_t> tree_fingerprint;
  absl::flat_hash_map<FormattingNodeId, IntrinsicInlineSizes> intrinsic_sizes;
  absl::flat_hash_map<std::pair<FormattingNodeId, std::uint64_t>, BoxFragment> layouts;  // By the bits of the width.

  // Forgets everything if it was about another tree.
  InlineBlockMemo& about(const FormattingTree& tree);
};

class AtomicBoxSizer {
 public:
  // `context` lays out the content of inline-blocks.
  AtomicBoxSizer(const FormattingTree& tree, FormattingContext& context, InlineBlockMemo& memo,
                 const CancelFlag& cancel)
      : tree_(tree), context_(context), memo_(memo.about(tree)), cancel_(cancel) {}

  // In item order.
  LayoutResult<std::vector<AtomicBox>> size_boxes(const FlowItems& flow, const InlineRoom& room);

 private:
  LayoutResult<AtomicBox> size_image(const ImageItem& image, bool is_vertical, const InlineRoom& room) const;
  LayoutResult<AtomicBox> size_inline_block(const InlineBlockItem& block, std::optional<double> available);
  LayoutResult<BoxFragment> lay_out_content(FormattingNodeId node, const LayoutConstraints& constraints);

  const FormattingTree& tree_;
  FormattingContext& context_;
  InlineBlockMemo& memo_;
  const CancelFlag& cancel_;
};

// From its top to the baseline of its last line that holds something; none when no line does.
std::optional<double> inline_block_baseline(const BoxFragment& box);

}  // namespace vesk::layout
