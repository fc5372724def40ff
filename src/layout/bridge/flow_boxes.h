// The inline elements of a flow that paint a box, found once when the tree is built, so that each page that shows a
// part of a paragraph has them at hand.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <absl/container/flat_hash_map.h>
#include <absl/functional/function_ref.h>

#include "layout/fragment/formatting_node.h"
#include "layout/fragment/formatting_tree.h"
#include "style/contract/style_table.h"

namespace vesk::layout {

// An inline element with a background, padding or borders, from the item of its first text to that of its last.
struct InlineBox {
  static constexpr std::uint32_t kNone = UINT32_MAX;

  style::StyleId style;
  std::uint32_t first_item = 0;
  std::uint32_t last_item = 0;
  std::uint32_t parent = kNone;  // The box of the nearest element around it that has one.
  // How far the element's own baseline stands above that of its line, which its texts may be raised from.
  double baseline_shift = 0;
  bool is_right_to_left = false;  // The element begins on the right of its first line, and ends on the left.
};

// The boxes of one flow, and for each item the innermost of them that holds it. Elements are known by the texts that
// open and close them, as the formatting tree records them. A text whose own style paints a box that no element there
// accounts for is a box of its own.
class FlowBoxes {
 public:
  // `paints` tells whether a style paints a box.
  FlowBoxes(std::span<const InlineItem> items, const style::InlineStyleTable& styles,
            absl::FunctionRef<bool(style::StyleId)> paints);

  bool empty() const { return boxes_.empty(); }
  const InlineBox& operator[](std::uint32_t box) const { return boxes_[box]; }
  // `InlineBox::kNone` for an item that stands in no box, and for one that is not text.
  std::uint32_t innermost(std::uint32_t item) const;

 private:
  std::vector<InlineBox> boxes_;
  std::vector<std::uint32_t> box_of_item_;
};

// Of each inline flow of the tree that has a box to paint; a flow without one has no entry.
absl::flat_hash_map<FormattingNodeId, FlowBoxes> index_flow_boxes(const FormattingTree& tree);

}  // namespace vesk::layout
