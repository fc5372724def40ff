#include "paint/ruby_share.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "base/utf8.h"
#include "layout/fragment/ruby_allocation.h"

namespace vesk::paint {

std::optional<BaseOnLine> ruby_base_on_line(const Flow& flow, const layout::LineFragment& line,
                                            const layout::TextFragment& run) {
  const std::optional<layout::RubyBaseItems> items = layout::ruby_base_items(flow.items, run.item);
  if (!items) return std::nullopt;
  const auto* head = flow.item<layout::TextItem>(items->first);
  const std::uint32_t base_start = flow.text.item_start(items->first);
  const std::uint32_t base_end = flow.text.item_end(items->end - 1);
  if (head == nullptr || base_end <= base_start) return std::nullopt;

  BaseOnLine base{.head = items->first, .item = head};
  std::uint32_t start = run.start;
  std::uint32_t end = run.end;
  // A base of one item has its annotation shared out over each of its pieces; one of several items, whose pieces
  // differ in style, has it over all of them together, and so has a base of one item cut into pieces on a line when
  // the annotation is one word, which one piece alone would have to hold.
  const auto is_piece_of_base = [&](const layout::InlineFragment& child) {
    const auto* piece = std::get_if<layout::TextFragment>(&child);
    return piece != nullptr && piece->item >= items->first && piece->item < items->end;
  };
  const bool is_one_word = head->ruby_annotation && head->ruby_annotation->text.find(' ') == std::string::npos;
  if (items->end - items->first == 1 &&
      (!is_one_word || std::ranges::count_if(line.children(), is_piece_of_base) == 1)) {
    const layout::TextDetails& details = line.details(run);
    base.span = run.width;
    base.before = details.ruby_spread_before;
    base.after = details.ruby_spread_after;
  } else {
    double left = std::numeric_limits<double>::infinity();
    double right = -left;
    for (const layout::InlineFragment& child : line.children()) {
      const auto* piece = std::get_if<layout::TextFragment>(&child);
      if (piece == nullptr || piece->item < items->first || piece->item >= items->end) continue;
      if (piece->start < run.start) return std::nullopt;
      const layout::TextDetails& details = line.details(*piece);
      start = std::min(start, piece->start);
      end = std::max(end, piece->end);
      if (piece->x < left) {
        left = piece->x;
        base.before = details.ruby_spread_before;
      }
      if (piece->x + piece->width > right) {
        right = piece->x + piece->width;
        base.after = details.ruby_spread_after;
      }
    }
    if (!(left <= right)) return std::nullopt;
    base.offset = left - run.x;
    base.span = right - left;
  }

  // A forced break, or white space that a line ends with, lies on no line: it goes with the piece before it, so that
  // the shares of the pieces still meet and no word of the annotation falls between them.
  while (end < base_end && (flow.text.text[end] == '\n' || flow.text.text[end] == ' ')) ++end;

  const std::string_view text = flow.text.text.substr(base_start, base_end - base_start);
  const auto length = static_cast<double>(count_chars(text));
  const auto fraction_before = [&](std::uint32_t byte) {
    return static_cast<double>(count_chars(text.substr(0, byte - base_start))) / length;
  };
  base.share = {fraction_before(start),
                end >= base_end ? std::numeric_limits<double>::infinity() : fraction_before(end)};
  return base;
}

ShapedShare shaped_share(const layout::MeasuredRun& whole, layout::AnnotationRange range) {
  const auto first = std::ranges::lower_bound(whole.pieces, range.start, {}, &layout::ClusterPosition::byte_offset);
  const auto last = std::ranges::lower_bound(whole.pieces, range.end, {}, &layout::ClusterPosition::byte_offset);
  const std::span<const layout::ClusterPosition> pieces(first, last);

  // A right-to-left annotation has its first cluster on the right, so look for the edges rather than assume them.
  const double left = pieces.empty() ? 0 : std::ranges::min(pieces, {}, &layout::ClusterPosition::x).x;
  double right = last != whole.pieces.end() ? last->x : whole.advance;
  if (whole.pieces.size() > 1 && whole.pieces.front().x > whole.pieces.back().x) {
    right = first != whole.pieces.begin() ? std::prev(first)->x : whole.advance;
  }
  ShapedShare share{.advance = right - left};
  for (const auto& [x, byte_offset] : pieces) {
    share.clusters.push_back({x - left, static_cast<std::uint32_t>(byte_offset - range.start)});
  }
  return share;
}

const layout::RubyMeasurement* ruby_measurement(const PagePainter& painter, const Flow& flow, std::size_t head) {
  const auto& measurements = painter.chapter().ruby_measurements;
  const auto found = measurements.find(std::pair(flow.node, head));
  return found == measurements.end() ? nullptr : &found->second;
}

}  // namespace vesk::paint
