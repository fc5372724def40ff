#include "paint/vertical_line.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "base/overloaded.h"
#include "base/result.h"
#include "base/utf8.h"
#include "layout/fragment/ruby_allocation.h"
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

// `start` is where the run begins on the top edge of its line.
PaintResult<void> append_ruby(PagePainter& painter, const Flow& flow, const LineFragment& line, const TextFragment& run,
                              const render::RunPaint& run_paint, Point start) {
  const std::optional<BaseOnLine> base = ruby_base_on_line(flow, line, run);
  if (!base) return {};
  const layout::RubyAnnotation& annotation = *base->item->ruby_annotation;
  const std::string_view part = layout::allocate_ruby_annotation(annotation.text, base->share.from, base->share.to);
  if (part.empty()) return {};
  const layout::RubyMeasurement* measured = ruby_measurement(painter, flow, base->head);
  if (!measured) return std::unexpected("vertical ruby annotation painted before its string was measured");

  std::optional<render::RunPaint> head_paint;
  if (base->head != run.item) {
    VESK_TRY(paint, painter.run_paint(base->item->style, {}));
    head_paint = paint.glyphs_only();
  }
  const render::RunPaint& base_paint = head_paint ? *head_paint : run_paint;
  const double size = base_paint->font_size * double{annotation.size_ratio};
  const double length = base->before + base->span + base->after;
  const Rect rect = painter.to_page({start.x + base->offset - base->before, start.y, length, size});
  render::DisplayTextCommand ruby{
      .text = std::string(part), .paint = base_paint.for_ruby(size), .rect = render::round_coordinates(rect)};
  spread_down(ruby, rect, measured->annotation_ascent);
  painter.append(render::command::TextRun{std::move(ruby)});
  return {};
}

bool ends_line(const LineFragment& line, const TextFragment& run) {
  std::uint32_t line_end = 0;
  for (const layout::InlineFragment& child : line.children()) {
    if (const auto* text = std::get_if<TextFragment>(&child)) line_end = std::max(line_end, text->end);
  }
  return run.end == line_end;
}

PaintResult<void> append_text(PagePainter& painter, const Flow& flow, const LineFragment& line, const TextFragment& run,
                              Point line_origin) {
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
                        .ends_column = ends_line(line, run)};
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
  for (const layout::InlineFragment& child : line.children()) {
    VESK_CHECK(match(
        child, [&](const TextFragment& run) { return append_text(painter, flow, line, run, line_origin); },
        [&](const layout::ImageFragment& image) {
          append_image(painter, flow, line, image, line_origin);
          return PaintResult<void>();
        },
        [&](const layout::BoxFragment& box) { return append_inline_block(painter, box, line_origin); }));
  }
  return {};
}

}  // namespace vesk::paint
