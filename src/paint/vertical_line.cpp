#include "paint/vertical_line.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/overloaded.h"
#include "base/result.h"
#include "base/utf8.h"
#include "layout/fragment/ruby_allocation.h"
#include "layout/inline/column_posture.h"
#include "paint/box.h"
#include "paint/column_text.h"
#include "paint/image.h"
#include "paint/ruby_share.h"
#include "text/graphemes.h"

namespace vesk::paint {
namespace {

using layout::LineFragment;
using layout::TextFragment;

// The characters of the annotation stand centred in equal slots along `rect`, overlapping when there is too little
// room.
void spread_down(render::DisplayTextCommand& ruby, const Rect& rect, double ascent) {
  text::GraphemeBreaker graphemes;
  for (const Utf8Char c : Chars(ruby.text)) {
    if (graphemes.starts_cluster(c.value)) ruby.clusters.push_back({static_cast<std::uint32_t>(c.offset)});
  }
  const double size = ruby.paint->font_size;
  const auto count = static_cast<double>(ruby.clusters.size());
  const double gap = (rect.height - size * count) / count;
  double slot = 0;
  for (render::TextCluster& cluster : ruby.clusters) {
    cluster.origin = {rect.x, ascent + rect.y + gap / 2 + (gap + size) * slot++};
  }
}

// Whether any letter of an annotation lies sideways in a column, as Latin letters do.
bool has_sideways_letters(std::string_view text) {
  for (const Utf8Char c : Chars(text)) {
    if (c.value != ' ' && layout::column_posture(c.value) == layout::ColumnPosture::Turned) return true;
  }
  return false;
}

// Less than this is the rounding of lengths that were meant to be equal.
constexpr double kLeastShortfall = 1.0 / 64;

// `start` is where the run begins on the top edge of its line.
PaintResult<void> append_ruby(PagePainter& painter, const Flow& flow, const LineFragment& line, const TextFragment& run,
                              const render::RunPaint& run_paint, Point start) {
  const std::optional<BaseOnLine> base = ruby_base_on_line(flow, line, run);
  if (!base) return {};
  const layout::RubyAnnotation& annotation = *base->item->ruby_annotation;
  const auto range = layout::allocate_ruby_annotation_range(annotation.text, base->share.from, base->share.to);
  if (!range || range->end <= range->start) return {};
  const std::string_view part = std::string_view(annotation.text).substr(range->start, range->end - range->start);
  const layout::RubyMeasurement* measured = ruby_measurement(painter, flow, base->head);
  if (!measured) return std::unexpected("vertical ruby annotation painted before its string was measured");

  std::optional<render::RunPaint> head_paint;
  if (base->head != run.item) {
    VESK_TRY(paint, painter.run_paint(base->item->style, {}));
    head_paint = paint.glyphs_only();
  }
  const render::RunPaint& base_paint = head_paint ? *head_paint : run_paint;
  const double size = base_paint->font_size * double{annotation.size_ratio};
  const ShapedShare shaped = shaped_share(measured->run, *range);
  const bool sideways = has_sideways_letters(part);

  // The annotation never has less room than its letters were measured to take, which layout makes room for beside a
  // whole base. Over a piece of a base that a column end has cut, it keeps to the column, and reaches past the piece
  // on the side where the rest of the base went on.
  double top = start.x + base->offset - base->before;
  double length = base->before + base->span + base->after;
  if (const double needed = shaped.advance; needed > length + kLeastShortfall) {
    const bool begins_column = base->share.from > 0;
    const bool ends_column = std::isfinite(base->share.to);
    if (ends_column && !begins_column) {
      top -= needed - length;
    } else if (begins_column == ends_column) {
      top -= (needed - length) / 2;
    }
    length = needed;
  }

  if (sideways) {
    // Set as running text is down a column, each letter turned, at the places that the annotation's alignment gives.
    const std::vector<double> along =
        layout::distribute_ruby_annotation({part, shaped.clusters, shaped.advance, size}, annotation.align, 0, length);
    std::vector<layout::ClusterPosition> clusters;
    clusters.reserve(shaped.clusters.size());
    for (std::size_t i = 0; i < shaped.clusters.size(); ++i)
      clusters.push_back({along[i], shaped.clusters[i].byte_offset});
    const ColumnText text{.text = part, .clusters = clusters, .paint = base_paint.for_ruby(size), .is_ruby = true};
    append_column_text(painter, Rect{top, start.y, 0, size}, text);
    return {};
  }
  const Rect rect = painter.to_page({top, start.y, length, size});
  render::DisplayTextCommand ruby{
      .text = std::string(part), .paint = base_paint.for_ruby(size), .rect = render::round_coordinates(rect)};
  spread_down(ruby, rect, measured->annotation_ascent);
  painter.append(render::command::TextRun{std::move(ruby)});
  return {};
}

// Where the line's text ends, in the bytes of its flow.
std::uint32_t text_end(const LineFragment& line) {
  std::uint32_t end = 0;
  for (const layout::InlineFragment& child : line.children()) {
    if (const auto* text = std::get_if<TextFragment>(&child)) end = std::max(end, text->end);
  }
  return end;
}

PaintResult<void> append_text(PagePainter& painter, const Flow& flow, const LineFragment& line, const TextFragment& run,
                              Point line_origin, std::uint32_t line_text_end) {
  const auto* item = flow.item<layout::TextItem>(run.item);
  if (!item || !flow.is_inside_its_item(run)) return {};
  VESK_TRY(item_paint, painter.run_paint(item->style, {.extra_letter_spacing = run.cluster_extra}));
  const std::span<const layout::ClusterPosition> clusters = line.clusters(run);
  const layout::TextDetails& details = line.details(run);
  const ColumnText text{.text = flow.drawn_text(run, clusters),
                        .clusters = clusters,
                        .first_byte = run.start,
                        .paint = item_paint.glyphs_only(),
                        .link = flow.link(run.item),
                        .decorations = item_paint->decorations,
                        .length = run.width - details.glyph_offset,
                        .ends_column = run.end == line_text_end};
  const Point start = line_origin + Point{run.x, 0};
  if (!clusters.empty()) append_column_text(painter, base_band(line, start + Point{details.glyph_offset, 0}), text);
  return append_ruby(painter, flow, line, run, text.paint, start);
}

// The picture stays upright, and its box stands against the left edge of the column; layout has exchanged its sides for
// that.
void append_image(PagePainter& painter, const Flow& flow, const LineFragment& line, const layout::ImageFragment& image,
                  Point line_origin) {
  const auto* item = flow.item<layout::ImageItem>(image.item);
  if (!item) return;
  const double top = line.height - image.padding.bottom - image.height;
  const Rect rect = Rect{image.x, top, image.width, image.height}.translated(line_origin);
  append_image_box_commands(painter, *item, rect, image.padding);
  painter.append(render::command::Image{.href = item->src,
                                        .destination = render::round_coordinates(painter.to_page(rect)),
                                        .alt = flow.alt(image.item),
                                        .link = flow.link(image.item)});
}

PaintResult<void> append_inline_block(PagePainter& painter, const layout::BoxFragment& box, Point line_origin) {
  append_atomic_box_commands(painter, box, line_origin);
  for (const layout::Fragment& child : box.children) {
    const auto* line = std::get_if<LineFragment>(&child);
    if (line) VESK_CHECK(append_vertical_line_commands(painter, *line, line_origin + Point{box.x, box.y}));
  }
  return {};
}

}  // namespace

PaintResult<void> append_vertical_line_commands(PagePainter& painter, const LineFragment& line, Point origin) {
  VESK_TRY(flow, painter.flow_of(line));
  const Point line_origin = origin + Point{line.x, line.y};
  const std::uint32_t line_text_end = text_end(line);
  for (const layout::InlineFragment& child : line.children()) {
    VESK_CHECK(match(
        child,
        [&](const TextFragment& run) { return append_text(painter, flow, line, run, line_origin, line_text_end); },
        [&](const layout::ImageFragment& image) {
          append_image(painter, flow, line, image, line_origin);
          return PaintResult<void>();
        },
        [&](const layout::BoxFragment& box) { return append_inline_block(painter, box, line_origin); }));
  }
  return {};
}

}  // namespace vesk::paint
