/*
 * Turns one laid-out line into display commands, the disc first and then the children in their
 * stored order. Which texts share an inline box is settled for the whole line before the first
 * text is painted, because a text's part in a box depends on its neighbours. An inline-block leads
 * back into the same function for its own lines, with the place moved to its corner.
 */
#include "paint/line.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <variant>

#include "base/overloaded.h"
#include "base/result.h"
#include "paint/box.h"
#include "paint/image.h"
#include "paint/text_run.h"

namespace vesk::paint {
namespace {

using layout::InlineFragment;
using layout::TextFragment;

// A marker is styled as its list item is (CSS Lists 3 §3.1), and not as the text that the item begins with.
PaintResult<render::ReaderColor> item_color(const PagePainter& painter, layout::FormattingNodeId item) {
  const auto& markers = painter.chapter().list_markers;
  const auto found = markers.find(item);
  const auto& styles = painter.chapter().tree.styles().inline_styles;
  // The id is checked here because the next line indexes the table with it; an item without a
  // marker gets black too.
  if (found == markers.end() || !styles.contains(found->second.style)) return render::kBlack;
  return render::css_color(styles[found->second.style].paint.color);
}

// Of the item whose first piece leads `children`. Children are in logical order, so its other pieces follow at once.
ItemExtent item_extent(std::span<const InlineFragment> children, std::uint32_t item) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  // The edges start inside out, so that the first piece sets both: pieces at x 40 and x 10, each
  // 30 wide, give 10 to 70. Taking the least and the greatest also serves right-to-left text,
  // whose first piece can be the rightmost.
  ItemExtent extent{item, kInfinity, -kInfinity};
  for (const InlineFragment& child : children) {
    const auto* run = std::get_if<TextFragment>(&child);
    if (!run || run->item != item) break;
    extent.left = std::fmin(extent.left, run->x);
    extent.right = std::fmax(extent.right, run->x + run->width);
  }
  return extent;
}

PaintResult<void> append_inline_block(PagePainter& painter, const layout::BoxFragment& box, Placement parent) {
  // The box goes first, so that its lines are painted over it. The lines are placed from the box's
  // corner, but `moved` keeps `snap_y`, so their tops round from the same y as those outside.
  append_atomic_box_commands(painter, box, parent.origin);
  for (const layout::Fragment& child : box.children) {
    const auto* line = std::get_if<layout::LineFragment>(&child);
    if (line) VESK_CHECK(append_line_commands(painter, *line, parent.moved(box.x, box.y)));
  }
  return {};
}

// The extent that a text of the line is painted with: that of its item, over the pieces that follow one another.
class ExtentOfRuns {
 public:
  explicit ExtentOfRuns(std::span<const InlineFragment> children) : children_(children) {}

  // Has to be asked from an item's first piece on. For items 3, 3, 5 it measures at 0, reuses that
  // at 1 and measures again at 2; starting at 1 would miss a piece. The reference holds its value
  // until a text of another item is asked for.
  const ItemExtent& at(std::size_t i, const TextFragment& run) {
    if (!extent_ || extent_->item != run.item) extent_ = item_extent(children_.subspan(i), run.item);
    return *extent_;
  }

 private:
  std::span<const InlineFragment> children_;
  std::optional<ItemExtent> extent_;
};

// Which texts of the line share the box of their element.
LineBoxes line_boxes(PagePainter& painter, const Flow& flow, const layout::LineFragment& line, Placement place) {
  const FlowBoxes* boxes = painter.chapter().boxes_of(flow.node);
  if (!boxes) return {};
  const std::span<const InlineFragment> children = line.children();
  const auto is_boxed = [&](const InlineFragment& child) {
    const auto* run = std::get_if<TextFragment>(&child);
    return run && boxes->innermost(run->item) != InlineBox::kNone;
  };
  if (std::ranges::none_of(children, is_boxed)) return {};
  ExtentOfRuns extents(children);
  // Sized to all the children, so that one index serves both; images and inline-blocks keep a zero
  // span.
  std::vector<TextSpan> spans(children.size());
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (const auto* run = std::get_if<TextFragment>(&children[i])) {
      spans[i] = text_span(*run, line.details(*run), extents.at(i, *run), place);
    }
  }
  return share_line_boxes(*boxes, flow.items, flow.text, children, spans);
}

}  // namespace

PaintResult<void> append_disc(PagePainter& painter, layout::FormattingNodeId item, const Rect& rect) {
  VESK_TRY(color, item_color(painter, item));
  render::ReaderBlockPaint paint = render::ReaderBlockPaint::filled(color);
  // Half the side rounds a square into a circle: 6 px wide, radius 3.
  paint.radius = render::DisplayLength::px(rect.width / 2);
  painter.append(render::command::Block{render::round_coordinates(rect), std::move(paint)});
  return {};
}

PaintResult<void> append_line_commands(PagePainter& painter, const layout::LineFragment& line, Placement parent) {
  VESK_TRY(flow, painter.flow_of(line));
  const Placement place = parent.moved(line.x, line.y);
  if (const auto disc = line.marker()) {
    VESK_CHECK(
        append_disc(painter, line.node, Rect{disc->x, disc->y, disc->size, disc->size}.translated(place.origin)));
  }

  const std::span<const InlineFragment> children = line.children();
  // Has to outlive the loop, as `part` gives out pointers into its `shared` list.
  const LineBoxes boxes = line_boxes(painter, flow, line, place);
  ExtentOfRuns extents(children);
  for (std::size_t i = 0; i < children.size(); ++i) {
    VESK_CHECK(match(
        children[i],
        [&](const TextFragment& run) {
          return append_text_run_command(painter, flow, line, run, children.subspan(i + 1), extents.at(i, run), place,
                                         boxes.part(i));
        },
        [&](const layout::ImageFragment& image) { return append_image_command(painter, flow, image, place.origin); },
        [&](const layout::BoxFragment& box) { return append_inline_block(painter, box, place); }));
  }
  return {};
}

}  // namespace vesk::paint
