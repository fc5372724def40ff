// Paragraphs as children of a flow. The inline context lays one out whole; the flow deals its lines out to the pages.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>

#include "base/arithmetic.h"
#include "base/overloaded.h"
#include "base/result.h"
#include "layout/block/block_flow.h"

namespace vesk::layout {
namespace {

// What a line covers, without the white space that hangs past its end. Justification can carry its children further
// than its own width, and the floats beside a line's start hold its children in from it.
InlineSpan visible_span(const LineFragment& line, double origin) {
  double width = line.width;
  double start = std::numeric_limits<double>::infinity();
  for (const InlineFragment& child : line.children()) {
    width = std::fmax(width, match(child, [](const auto& kind) { return kind.x + kind.width; }));
    start = std::fmin(start, match(child, [](const auto& kind) { return kind.x; }));
  }
  start = std::isfinite(start) ? std::fmax(start, 0.0) : 0;
  return {origin + line.x + start, origin + line.x + width - line.trailing_whitespace()};
}

const ImageFragment* sole_image(std::span<const Fragment> lines) {
  const InlineFragment* sole = nullptr;
  for (const Fragment& line : lines) {
    for (const InlineFragment& child : std::get<LineFragment>(line).children()) {
      if (std::exchange(sole, &child)) return nullptr;
    }
  }
  return std::get_if<ImageFragment>(sole);
}

// The one piece of flex layout that books rely on: content centred in a box of fixed height. An image is centred by
// itself, without the leading of its line.
double centring_offset(const style::LayoutStyle& style, const HorizontalBox& box, double fixed_height,
                       std::span<const Fragment> lines, double content_height) {
  if (style.display.inside != style::LayoutDisplayInside::Flex || style.align_items != style::FlexAlignment::Center) {
    return 0;
  }
  const ImageFragment* image = sole_image(lines);
  return (fixed_height - box.padding_top - box.padding_bottom - (image ? image->height : content_height)) * 0.5;
}

}  // namespace

std::span<const Fragment> BlockFlow::Paragraph::remaining_lines() const {
  return std::span(lines->children).subspan(std::min<std::size_t>(lines_placed, lines->children.size()));
}

BlockFlow::Step BlockFlow::place_paragraph(InFlow& child, const InlineFlow& flow) {
  if (flow.items.empty() && child.box.vertical_padding() == 0 && !child.resumed) {
    place_empty(child);
    return kGoOn;
  }
  Paragraph paragraph = begin_paragraph(child);
  if (paragraph.lines) {
    avoid_floats_with_lines(child, paragraph.remaining_lines());
  } else {
    find_room(child, child.box.content_span(), paragraph.top_inset);
    // It may wait out many pages that a float fills, and is not laid out for each of them.
    if (child.resumed && child.cleared && space_for(child) == 0) return stop_before(child, cursor_);
    VESK_ASSIGN(paragraph.lines, lay_out_paragraph(child, paragraph));
  }

  const std::span<const Fragment> lines = paragraph.remaining_lines();
  if (lines.empty()) {
    // All that can be left is a bottom padding that the page before had no room for.
    const double padding = paragraph.continued ? child.box.padding_bottom : 0;
    if (padding > 0) place_paragraph_box(child, padding);
    child.margin = 0;  // A paragraph without lines takes no room, not even for the margins above it.
    advance_past(child, padding);
    return kGoOn;
  }

  const double space = non_negative(space_for(child) - paragraph.top_inset);
  if (must_place(child) && paragraph.top_inset > 0 && fragment_height(lines.front()) > space + kLineTolerance) {
    // The padding stays behind, so that the first line gets a whole page.
    place_paragraph_box(child, paragraph.top_inset);
    return stop_inside(child, {.offset = 0});
  }

  PlacedLines placed = place_lines(
      lines, paragraph.offset, {space, must_place(child), constraints_.fragmentainer_block_size, paragraph.continued});
  if (placed.fragments.empty()) return stop_before(child, cursor_);
  return place_paragraph_lines(child, paragraph, std::move(placed));
}

// Before the item's other children, on its first page, the line takes the top of its content without moving them down.
// It is added to the fragments when something else is, and the item ends below it. Where the page has no room for it,
// the item goes without.
LayoutResult<void> BlockFlow::place_marker_line() {
  const auto index = static_cast<std::uint32_t>(node_.children.size() - 1);
  const FormattingNodeId id = node_.children[index];
  VESK_TRY(style, container_layout_style(pass_.tree, id));
  // Only the line's fragment is kept: the flow goes on as if it had not been placed.
  const auto before = std::tuple(cursor_, remaining_, pending_margin_, applied_margin_, discard_top_margin_);
  const std::size_t first_new = fragments_.size();
  VESK_TRY(line, approach({{id, index}, pass_.tree.node(id), *style}));
  line.margin = 0;
  VESK_TRY(stop, place_approached(line));
  if (!stop && fragments_.size() > first_new) marker_line_.emplace(std::move(fragments_.back()), cursor_);
  fragments_.erase(fragments_.begin() + static_cast<std::ptrdiff_t>(first_new), fragments_.end());
  std::tie(cursor_, remaining_, pending_margin_, applied_margin_, discard_top_margin_) = before;
  open_line_.reset();
  return {};
}

BlockFlow::Paragraph BlockFlow::begin_paragraph(const InFlow& child) const {
  const HorizontalBox& box = child.box;
  Paragraph paragraph{.top_inset = box.padding_top,
                      .fixed_height = resolve_fixed_height(child.style, box.vertical_padding())};
  if (child.resumed && token_->offset) {
    paragraph.lines = token_->lines;
    paragraph.lines_placed = token_->lines_placed;
    paragraph.offset = *token_->offset;
    paragraph.continued = true;
    paragraph.top_inset = 0;
  }
  return paragraph;
}

LayoutResult<std::shared_ptr<const BoxFragment>> BlockFlow::lay_out_paragraph(const InFlow& child,
                                                                              const Paragraph& paragraph) const {
  const HorizontalBox& box = child.box;
  const LayoutConstraints inner{
      .fragmentainer_block_size = constraints_.fragmentainer_block_size,
      .float_intrusion = intrusion_within(bands_.band_at(top_of(child) + paragraph.top_inset), content_width_,
                                          box.content_left(), box.content_width),
      .fixed_block_size = fixed_content_height(paragraph.fixed_height, box.padding_top, box.padding_bottom),
      .inline_size = box.content_width};
  return pass_.fragment_cache.layout(pass_.inline_context, pass_.tree, child.step.node, inner, pass_.cancel);
}

// The lines of a split paragraph were broken beside the floats of an earlier page, and cannot give way to this one's.
void BlockFlow::avoid_floats_with_lines(InFlow& child, std::span<const Fragment> lines) {
  const double floats_bottom = std::fmin(bands_.bottom_for(style::Clear::Both), page_bottom());
  double top = top_of(child);
  double above = 0;
  for (const Fragment& fragment : lines) {
    const double y = top + above;
    if (!(y < floats_bottom)) break;
    const auto& line = std::get<LineFragment>(fragment);
    const double clear = bands_.first_offset_without_overlap(visible_span(line, child.box.content_left()), y);
    if (clear > y) top = clear - above;
    above += line.height;
  }
  clear_to(child, top);
}

BlockFlow::Step BlockFlow::place_paragraph_lines(const InFlow& child, const Paragraph& paragraph, PlacedLines placed) {
  const double content_height = paragraph.top_inset + placed.height;
  const double padded_height = content_height + child.box.padding_bottom;
  const bool padding_overflows =
      placed.complete && child.box.padding_bottom > 0 && padded_height > remaining_ - child.margin + kLineTolerance;

  // Rather than part with its bottom padding, a paragraph moves to the next page if it fits there.
  const auto& page = constraints_.fragmentainer_block_size;
  if (padding_overflows && !must_place(child) && !child.resumed && page && padded_height <= *page + kLineTolerance) {
    return stop_before(child, sealed_height());
  }

  const bool ends_here = placed.complete && !padding_overflows;
  double height = ends_here ? padded_height : content_height;
  double shift = 0;
  if (ends_here && paragraph.lines_placed == 0 && paragraph.fixed_height) {
    height = *paragraph.fixed_height;
    shift = centring_offset(child.style, child.box, height, placed.fragments, content_height);
  }

  const auto lines_placed = static_cast<std::uint32_t>(paragraph.lines_placed + placed.fragments.size());
  place_paragraph_box(child, height, std::move(placed.fragments));
  translate_children(std::get<BoxFragment>(fragments_.back()), child.box.padding_left, shift + paragraph.top_inset);
  if (!ends_here) {
    return stop_inside(child, {.offset = placed.offset, .lines = paragraph.lines, .lines_placed = lines_placed});
  }
  advance_past(child, height);
  open_last_line(child);
  return kGoOn;
}

// Text of the container's own that a float interrupts goes on after it, so the float belongs to the line that holds
// the text before it. A forced break at the end of that text ends the line, and the float goes on the next one.
void BlockFlow::open_last_line(const InFlow& child) {
  const auto* flow = child.node.as<InlineFlow>();
  if (!flow || !flow->anonymous) return;
  const std::string_view text = pass_.tree.flow_text(child.step.node).text;
  if (const std::size_t last = text.find_last_not_of(' '); last != std::string_view::npos && text[last] == '\n') return;
  const auto& paragraph = std::get<BoxFragment>(fragments_.back());
  if (!paragraph.children.empty() && std::holds_alternative<LineFragment>(paragraph.children.back())) {
    open_line_ = fragments_.size() - 1;
  }
}

// A float goes as high as it may (CSS 2.1 §9.5.1): to the top of the line that holds the text before it, if it fits
// beside what that line holds and on the page; else below that line, as for any other float.
std::optional<double> BlockFlow::top_beside_open_line(const Child& child, const Floated& floated, double height) const {
  if (!open_line_ || child.style.clear != style::Clear::None) return std::nullopt;
  const auto& paragraph = std::get<BoxFragment>(fragments_[*open_line_]);
  const auto& line = std::get<LineFragment>(paragraph.children.back());
  const double top = paragraph.y + line.y;
  if (bands_.probe_y(floated.margin_box_width, top) > top + kFloatTolerance) return std::nullopt;
  if (fragmented() && top + height > page_bottom() + kFloatTolerance) return std::nullopt;
  const InlineSpan room = bands_.room_at(top);
  const InlineSpan text = visible_span(line, paragraph.x - padding_.left);
  if (text.end - text.start > room.end - room.start - floated.margin_box_width + kFloatTolerance) return std::nullopt;
  return top;
}

// The open line is shortened by the float that now stands in it, and keeps its alignment in the room that is left:
// text at its start stays at the start, text at its end at the end, centred text in the middle.
void BlockFlow::make_room_in_open_line(InlineSpan before) {
  auto& paragraph = std::get<BoxFragment>(fragments_[*open_line_]);
  auto& line = std::get<LineFragment>(paragraph.children.back());
  const InlineSpan after = bands_.room_at(paragraph.y + line.y);
  const InlineSpan text = visible_span(line, paragraph.x - padding_.left);
  const double width = text.end - text.start;
  const double slack_before = before.end - before.start - width;
  const double slack_after = non_negative(after.end - after.start - width);
  const double share =
      slack_before > kFloatTolerance ? std::clamp((text.start - before.start) / slack_before, 0.0, 1.0) : 0;
  line.x += after.start + share * slack_after - text.start;
}

void BlockFlow::place_paragraph_box(const InFlow& child, double height, std::vector<Fragment> lines) {
  BoxFragment box = box_of(child, round_to_grid(top_of(child)), height);
  box.children = std::move(lines);
  cursor_ = round_to_grid(box.y + height);
  fragments_.emplace_back(std::move(box));
}

}  // namespace vesk::layout
