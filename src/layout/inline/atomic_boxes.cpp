#include "layout/inline/atomic_boxes.h"

#include <bit>
#include <cmath>

#include "base/result.h"
#include "layout/inline/image_size.h"

namespace vesk::layout {

InlineBlockMemo& InlineBlockMemo::about(const FormattingTree& tree) {
  if (tree_fingerprint != tree.fingerprint()) *this = {tree.fingerprint(), {}, {}};
  return *this;
}

LayoutResult<std::vector<AtomicBox>> AtomicBoxSizer::size_boxes(const FlowItems& flow, const InlineRoom& room) {
  std::vector<AtomicBox> boxes;
  for (std::size_t index = 0; index < flow.items.size(); ++index) {
    const FlowItem& item = flow.items[index];
    const auto* image = std::get_if<ImageItem>(item.source);
    const auto* block = std::get_if<InlineBlockItem>(item.source);
    if (image == nullptr && block == nullptr) continue;

    VESK_TRY(sized,
             image ? size_image(*image, flow.is_vertical, room) : size_inline_block(block->node, room.inline_size));
    sized.box.id = index;
    sized.box.index = item.range.start;
    boxes.push_back(std::move(sized));
  }
  return boxes;
}

// An image stays upright in a column, so there its height lies along the line and its width across it.
LayoutResult<AtomicBox> AtomicBoxSizer::size_image(const ImageItem& image, bool is_vertical,
                                                   const InlineRoom& room) const {
  const auto style = tree_.styles().layout.style(image.layout_style);
  if (!style) return invalid_layout(style.error().message);

  ImageRoom image_room{.width_basis = room.inline_size,
                       .height_basis = room.fixed_block_size,
                       .fit_width = room.inline_size,
                       .fit_height = room.block_size_limit};
  if (is_vertical) std::swap(image_room.fit_width, image_room.fit_height);
  Size size = image_display_size(image, **style, image_room);
  if (is_vertical) std::swap(size.width, size.height);

  const Edges<double> padding = image_padding(**style);
  const auto left = static_cast<float>(padding.left);
  const auto right = static_cast<float>(padding.right);
  return AtomicBox{
      .box = {.width = static_cast<float>(size.width) + left + right, .height = static_cast<float>(size.height)},
      .padding_left = left,
      .padding_right = right};
}

// Shrink-to-fit, CSS 2.1 §10.3.9.
LayoutResult<AtomicBox> AtomicBoxSizer::size_inline_block(FormattingNodeId node, std::optional<double> available) {
  VESK_TRY(sizes, context_.intrinsic_inline_sizes(tree_, node));
  const double width =
      std::fmin(sizes.max_content, std::fmax(sizes.min_content, available.value_or(sizes.max_content)));

  const std::pair key(node, std::bit_cast<std::uint64_t>(width));
  auto known = memo_.layouts.find(key);
  if (known == memo_.layouts.end()) {
    VESK_TRY(outcome, context_.layout(tree_, node, {.inline_size = width}, nullptr, cancel_));
    known = memo_.layouts.emplace(key, std::move(outcome.fragment)).first;
  }
  const BoxFragment& fragment = known->second;
  return AtomicBox{.box = {.width = static_cast<float>(fragment.width), .height = static_cast<float>(fragment.height)},
                   .inline_block = fragment};
}

double inline_block_baseline(const BoxFragment& box) {
  const auto* last = box.children.empty() ? nullptr : std::get_if<LineFragment>(&box.children.back());
  return last != nullptr ? last->y + last->baseline : box.height;
}

}  // namespace vesk::layout
