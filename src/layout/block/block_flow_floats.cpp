// Floats as children of a flow (CSS 2.1 §9.5). A floated container or paragraph can be cut by the end of the page; its
// rest then runs beside the flow on the next. Any other float stays in one piece.
#include <algorithm>
#include <memory>
#include <utility>

#include "base/result.h"
#include "layout/block/block_flow.h"
#include "layout/block/formatting_root.h"
#include "layout/block/intrinsic_sizes.h"
#include "layout/block/line_placement.h"
#include "layout/block/unbroken_box.h"

namespace vesk::layout {

// Both place_float and resume_float start here, so a float that goes on gets its width and margins
// worked out again from its style and content_width_, not from the break token.
LayoutResult<BlockFlow::Floated> BlockFlow::size_float(FormattingNodeId node) const {
  VESK_TRY(style, container_layout_style(pass_.tree, node));
  VESK_TRY(box, resolve_float_box(pass_, node, *style, content_width_));
  // This is the width the bands are probed with: margins of 10 and 5 around a border box of 100
  // give 115.
  const double width = box.margin_left + box.border_box_width + exact_margins(*style, content_width_).right;
  return Floated{node, style->float_side, box, used_margins(*style, content_width_), width};
}

// Gives the float as one fragment with no page limit. Its position and final width are filled in
// by add_float, which is why a leaf needs no more than a height and its node.
LayoutResult<BoxFragment> BlockFlow::lay_out_unbroken(const Floated& floated) const {
  const FormattingNode& node = pass_.tree.node(floated.node);
  if (const auto* leaf = node.as<SizedLeaf>()) return BoxFragment{.height = leaf->block_size, .node = floated.node};

  const LayoutConstraints unlimited{.inline_size = floated.box.border_box_width};
  VESK_TRY(outcome, node.is<BlockContainer>()
                        ? layout_container(pass_, floated.node, unlimited, nullptr, ContainerRole::Child)
                        : layout_formatting_root(pass_, floated.node, unlimited, nullptr));
  return std::move(outcome.fragment);
}

// Without a token the float begins here; with one it goes on from where the token left it. The
// caller has already taken the top margin out of `room`.
LayoutResult<LayoutOutcome> BlockFlow::lay_out_piece(const Floated& floated, double room,
                                                     const BreakToken* token) const {
  const LayoutConstraints limited{.available_block_size = room,
                                  .fragmentainer_block_size = constraints_.fragmentainer_block_size,
                                  .inline_size = floated.box.border_box_width};
  return layout_formatting_root(pass_, floated.node, limited, token);
}

// A floated paragraph is laid out whole, like any other, and its lines are dealt out to the pages.
bool BlockFlow::splits_by_lines(const Child& child) const {
  // A paragraph of fixed height is left out, so it stays in one piece.
  return child.node.is<InlineFlow>() && !resolve_fixed_height(child.style, 0);
}

// Cuts the next piece from a paragraph that is already laid out. The token shares ownership of the
// whole paragraph, so later pages take their lines from it without a new layout.
LayoutResult<LayoutOutcome> BlockFlow::lay_out_lines_piece(std::shared_ptr<const BoxFragment> paragraph,
                                                           std::uint32_t lines_placed, double offset,
                                                           LineSpace space) const {
  // The clamp turns a count past the end into an empty span, since subspan must not start beyond
  // the size.
  const auto lines =
      std::span(paragraph->children).subspan(std::min<std::size_t>(lines_placed, paragraph->children.size()));
  PlacedLines placed = place_lines(lines, offset, space);
  LayoutOutcome piece{{0, 0, paragraph->width, placed.height, paragraph->node}};
  if (placed.complete) {
    // What stands below the last line, which is the bottom padding.
    piece.fragment.height += non_negative(paragraph->height - placed.offset);
  } else {
    // Counted from the start of the paragraph, and before the fragments are moved out below: 3
    // lines placed earlier and 4 now give 7.
    const auto count = static_cast<std::uint32_t>(lines_placed + placed.fragments.size());
    piece.break_token = BreakToken{.offset = placed.offset, .lines = std::move(paragraph), .lines_placed = count};
  }
  piece.fragment.children = std::move(placed.fragments);
  return piece;
}

// Tries the places in order: beside the open line, whole at the first height with enough width,
// cut at the page's end, whole on a page it has to itself, and else on the next page. The cursor
// and the pending margin stay as they are, because a float takes no room in the flow.
BlockFlow::Step BlockFlow::place_float(const Child& child) {
  VESK_TRY(floated, size_float(child.step.node));
  UnbrokenBox whole(pass_.measurements, floated.node, floated.box.border_box_width,
                    [&] { return lay_out_unbroken(floated); });
  VESK_TRY(height, whole.height());
  // A negative bottom margin counts as zero, while a negative top margin shortens the box: a top
  // of -10, a height of 50 and a bottom of -5 give 40.
  const double margin_box_height = non_negative(non_negative(floated.margin.bottom) + floated.margin.top + height);
  const auto place_whole = [&](double y, double margin_top) -> Step {
    VESK_TRY(fragment, whole.take());
    add_float(floated, std::move(fragment), y, margin_top, margin_box_height);
    return kGoOn;
  };

  if (const auto top = top_beside_open_line(child, floated, margin_box_height)) {
    // Has to be read before the float enters the bands, because make_room_in_open_line compares
    // this room with what is left afterwards.
    const InlineSpan before = bands_.room_at(*top);
    VESK_CHECK(place_whole(*top, floated.margin.top));
    make_room_in_open_line(before);
    return kGoOn;
  }

  const double y = bands_.probe_y(floated.margin_box_width, cursor_ + non_negative(pending_margin_.size()));
  // Without pages there is no bottom to respect. With the page ending at 800, a float 120 high at
  // 700 would reach 820 and goes on to the attempts below.
  if (!fragmented() || y + margin_box_height <= page_bottom() + kFloatTolerance) {
    return place_whole(y, floated.margin.top);
  }

  // From here on a negative top margin counts as zero, so a piece does not start above its band.
  const double margin_top = non_negative(floated.margin.top);
  if (const double room = page_bottom() - y - margin_top; room > kFloatTolerance && child.node.is<BlockContainer>()) {
    VESK_TRY(piece, lay_out_piece(floated, room, nullptr));
    // A piece that is cut before its first child would leave an empty box behind, so it is dropped
    // and the float is tried in the ways below. A piece without a token is finished, even if it is
    // empty.
    if (!piece.break_token || !piece.fragment.children.empty()) {
      add_float_piece(floated, std::move(piece), y, margin_top);
      return kGoOn;
    }
  } else if (room > kFloatTolerance && splits_by_lines(child)) {
    VESK_TRY(fragment, whole.take());
    const LineSpace space{room, at_top_of_empty_page() && !pushed_down(floated), constraints_.fragmentainer_block_size};
    VESK_TRY(piece, lay_out_lines_piece(std::make_shared<const BoxFragment>(std::move(fragment)), 0, 0, space));
    if (!piece.break_token || !piece.fragment.children.empty()) {
      add_float_piece(floated, std::move(piece), y, margin_top);
      return kGoOn;
    }
  }

  // It overflows only a page that it has to itself; below an ancestor's floats it might not be seen at all.
  if (at_top_of_empty_page() && !pushed_down(floated)) return place_whole(cursor_, margin_top);
  return stop_before(child, sealed_height());
}

// Places the next piece of a float cut on an earlier page. If it is cut again, add_float_piece
// records a new token, so one float can run over many pages.
LayoutResult<void> BlockFlow::resume_float(const FloatBreak& cut) {
  VESK_CHECK(pass_.cancel.check());
  VESK_TRY(floated, size_float(cut.node));
  const double y = bands_.probe_y(floated.margin_box_width, cursor_);
  const double room = non_negative(page_bottom() - y);
  // The two flags stand where place_paragraph passes must_place and paragraph.continued.
  const LineSpace space{room, true, constraints_.fragmentainer_block_size, true};
  const bool by_lines = pass_.tree.node(cut.node).is<InlineFlow>() && cut.token.lines;
  VESK_TRY(piece,
           by_lines ? lay_out_lines_piece(cut.token.lines, cut.token.lines_placed, cut.token.offset.value_or(0), space)
                    : lay_out_piece(floated, room, &cut.token));
  // The top margin is zero because it was spent on the page where the float began.
  add_float_piece(floated, std::move(piece), y, 0);
  return {};
}

// A float that goes on takes the rest of the page.
void BlockFlow::add_float_piece(const Floated& floated, LayoutOutcome piece, double y, double margin_top) {
  // The bottom margin counts only for the last piece: a top margin of 10, a height of 200 and a
  // bottom margin of 15 make a band of 225.
  const double band_height = piece.break_token
                                 ? non_negative(page_bottom() - y)
                                 : margin_top + piece.fragment.height + non_negative(floated.margin.bottom);
  add_float(floated, std::move(piece.fragment), y, margin_top, band_height);
  if (piece.break_token) cut_floats_.push_back({*std::move(piece.break_token), floated.node});
}

// Every float ends here, whole or cut. It books the margin box in the bands, then turns the corner
// it gets back into the position of the border box.
void BlockFlow::add_float(const Floated& floated, BoxFragment fragment, double y, double margin_top,
                          double band_height) {
  const Point corner = bands_.place(floated.side, {floated.margin_box_width, band_height}, y);
  // How far it reaches in from the edge of its side, past whatever it stands beside.
  const bool right = floated.side == style::Float::Right;
  // In a content width of 500, a right float whose corner is at 380 reaches in 120; a left one at
  // 50 that is 100 wide reaches 150.
  const double reach = right ? content_width_ - corner.x : corner.x + floated.margin_box_width;
  placed_floats_.push_back({reach, corner.y, corner.y + band_height, right});
  // The corner is measured from the content edge, the fragment from the flow's border box, hence
  // the added padding.
  fragment.x = padding_.left + corner.x + floated.box.margin_left;
  fragment.y = margin_top + corner.y;
  fragment.width = floated.box.border_box_width;
  fragments_.emplace_back(std::move(fragment));
}

}  // namespace vesk::layout
