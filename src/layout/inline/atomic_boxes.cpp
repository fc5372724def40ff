/*
 * Sizes the images and inline-blocks of a flow, each as one box that includes its padding or
 * margins. An image is fitted to the room its padding leaves. An inline-block first gets a content
 * width, is laid out at that width, and then takes its height and baseline from the result.
 * `memo_` keeps laid-out contents between calls, and `about` empties it when the tree is another
 * one.
 */
#include "layout/inline/atomic_boxes.h"

#include <bit>
#include <cmath>
#include <ranges>

#include "base/result.h"
#include "layout/inline/image_size.h"

namespace vesk::layout {

InlineBlockMemo& InlineBlockMemo::about(const FormattingTree& tree) {
  // Layouts are stored by node, and a node id is only an index into its own tree, so entries from
  // another tree would be mistaken for this one's.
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

    VESK_TRY(sized, image ? size_image(*image, flow.is_vertical, room) : size_inline_block(*block, room.inline_size));
    // The id counts the skipped items too: if only items 1 and 3 are atomic, the ids are 1 and 3.
    sized.box.id = index;
    sized.box.index = item.range.start;
    boxes.push_back(std::move(sized));
  }
  return boxes;
}

// An image stays upright in a column, so there its height lies along the line and its width across it. Its padding
// takes room on all four sides (CSS 2.1 §10.8.1), and the picture is scaled down to fit what the padding leaves.
LayoutResult<AtomicBox> AtomicBoxSizer::size_image(const ImageItem& image, bool is_vertical,
                                                   const InlineRoom& room) const {
  // An unknown style fails the whole call, and `size_boxes` then returns no boxes at all.
  const auto style = tree_.styles().layout.style(image.layout_style);
  if (!style) return invalid_layout(style.error().message);

  const Edges<double> padding = atomic_padding(**style, room.inline_size);
  // However wide the padding, the picture keeps a sliver of the room.
  const auto inside = [](std::optional<double> limit, double taken) -> std::optional<double> {
    if (!limit || !(*limit > 0)) return limit;
    // A limit of 100 with 30 taken leaves 70, and a limit of 20 leaves 1/64. The floor matters
    // because a result of 0 or less would no longer be a positive limit.
    return std::fmax(*limit - taken, 1.0 / 64);
  };
  ImageRoom image_room{.width_basis = room.inline_size,
                       .height_basis = room.fixed_block_size,
                       .fit_width = inside(room.inline_size, padding.horizontal()),
                       .fit_height = inside(room.block_size_limit, padding.vertical())};
  // The room is given along and across the line, but the image is sized upright, so both the room
  // going in and the size coming out are swapped. Without padding, a picture 80 wide and 200 high
  // becomes a box 200 along the line and 80 across it.
  if (is_vertical) std::swap(image_room.fit_width, image_room.fit_height);
  Size size = image_display_size(image, **style, image_room);
  if (is_vertical) std::swap(size.width, size.height);

  return AtomicBox{.box = {.width = static_cast<float>(padding.left + size.width + padding.right),
                           .height = static_cast<float>(padding.top + size.height + padding.bottom)},
                   .inset = padding};
}

// Shrink-to-fit, CSS 2.1 §10.3.9, unless the style gives a width. The padding and margins lie around the content.
LayoutResult<AtomicBox> AtomicBoxSizer::size_inline_block(const InlineBlockItem& block,
                                                          std::optional<double> available) {
  const auto found = tree_.styles().layout.style(block.layout_style);
  if (!found) return invalid_layout(found.error().message);
  const style::LayoutStyle& style = **found;
  const Edges<double> padding = atomic_padding(style, available);
  const Edges<double> margin = atomic_margins(style, available);
  const bool sizes_border_box = style.box_sizing == style::BoxSizing::BorderBox;

  double width = 0;
  // A width that is not a plain length needs `available` to resolve against; without it, the block
  // shrinks to fit.
  if (const auto given = style.width.as_value(); given && (given->is_length() || available)) {
    // A border-box width of 100 with 10 of padding on each side leaves 80 for the content, and
    // padding wider than the width leaves 0.
    width = std::fmax(given->resolve(available.value_or(0)) - (sizes_border_box ? padding.horizontal() : 0), 0);
  } else {
    VESK_TRY(sizes, context_.intrinsic_inline_sizes(tree_, block.node));
    const double room = available ? *available - margin.horizontal() - padding.horizontal() : sizes.max_content;
    // With a minimum of 40 and a maximum of 200, a room of 120 gives 120, a room of 20 gives 40
    // and a room of 300 gives 200.
    width = std::fmin(sizes.max_content, std::fmax(sizes.min_content, room));
  }
  std::optional<double> height;
  if (const auto given = style.height.as_length()) {
    height = std::fmax(*given - (sizes_border_box ? padding.vertical() : 0), 0);
  }

  VESK_TRY(content, lay_out_content(block.node, {.fixed_block_size = height, .inline_size = width}));
  // The content was laid out from its own corner, so its children move in by the padding before
  // the box grows around them. The baseline is read after this step and therefore includes the top
  // padding.
  translate_children(content, padding.left, padding.top);
  content.width = padding.left + width + padding.right;
  // The right-hand side still reads the height that layout gave, which stands when the style sets
  // none.
  content.height = padding.top + height.value_or(content.height) + padding.bottom;
  // Without a line, or when it clips its content, it stands on its bottom margin edge (CSS 2.1 §10.8.1).
  const std::optional<double> baseline =
      style.overflow == style::Overflow::Visible ? inline_block_baseline(content) : std::nullopt;
  // A height of 50 with its baseline at 35 and a bottom margin of 4 gives a depth of 19. With a
  // top margin of 6 the outer height is 60, so 41 stays above the baseline. Without a baseline the
  // depth is 0 and the whole outer height stands above it.
  const double depth = baseline ? content.height - *baseline + margin.bottom : 0;
  const double outer_height = margin.top + content.height + margin.bottom;
  // `content` is moved in the last initializer, after its width has been read.
  return AtomicBox{.box = {.width = static_cast<float>(margin.left + content.width + margin.right),
                           .height = static_cast<float>(outer_height - depth)},
                   .inset = margin,
                   .depth = depth,
                   .inline_block = std::move(content)};
}

LayoutResult<BoxFragment> AtomicBoxSizer::lay_out_content(FormattingNodeId node, const LayoutConstraints& constraints) {
  const std::pair key(node, std::bit_cast<std::uint64_t>(constraints.inline_size));
  auto known = memo_.layouts.find(key);
  if (known == memo_.layouts.end()) {
    VESK_TRY(outcome, context_.layout(tree_, node, constraints, nullptr, cancel_));
    known = memo_.layouts.emplace(key, std::move(outcome.fragment)).first;
  }
  // Returns a copy, because the caller shifts the children and resizes the box, and the stored
  // layout has to stay as it was.
  return known->second;
}

// A line that holds nothing is not there at all (CSS 2.1 §9.4.2), so it gives no baseline.
std::optional<double> inline_block_baseline(const BoxFragment& box) {
  // Goes from the last child back, so the last line that holds something decides.
  for (const Fragment& child : std::ranges::reverse_view(box.children)) {
    const auto* line = std::get_if<LineFragment>(&child);
    if (line != nullptr && !line->children().empty()) return line->y + line->baseline;
  }
  return std::nullopt;
}

}  // namespace vesk::layout
