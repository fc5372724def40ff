#include "paint/text_run.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include <fmt/core.h>

#include "base/arithmetic.h"
#include "base/result.h"
#include "base/utf8.h"
#include "layout/fragment/ruby_allocation.h"
#include "paint/ruby_share.h"
#include "text/unicode.h"

namespace vesk::paint {
namespace {

using layout::ClusterPosition;
using layout::TextDetails;
using layout::TextFragment;
using render::RunPaint;

// Layout begins each item on the grid, so the rightmost piece of the one before reaches up to it and leaves no seam.
double painted_width(const TextFragment& run, const ItemExtent& extent) {
  const bool is_rightmost = std::fabs(run.x + run.width - extent.right) < 1e-9;
  return is_rightmost ? extent.left + snap_width(extent.right - extent.left) - run.x : run.width;
}

// A run that draws the rest of a grapheme held by the pieces right after it covers their room as well.
Rect cover_completed_pieces(std::span<const layout::InlineFragment> following, std::size_t drawn_end, double origin_x,
                            const Rect& rect) {
  Rect covered = rect;
  for (const layout::InlineFragment& child : following) {
    const auto* piece = std::get_if<TextFragment>(&child);
    if (piece == nullptr || piece->start >= drawn_end) break;
    covered = covered.united({origin_x + piece->x, rect.y, piece->width, rect.height});
  }
  return render::round_coordinates(covered);
}

// Where a run stands across its line, in page coordinates.
struct RunHeights {
  Baseline baseline;
  std::optional<render::BoxExtent> box;
};

// An inline box with metrics of its own has its edges on whole px, and its baseline follows from its top.
RunHeights box_heights(const PagePainter& painter, const layout::InlineBoxMetrics& metrics, double baseline,
                       double snap_y) {
  const double top = std::round(baseline - metrics.ascent - metrics.top_inset - snap_y);
  const double bottom = std::round(baseline + metrics.descent + metrics.bottom_inset - snap_y);
  const double ascent = metrics.ascent + std::round(metrics.top_inset);
  return {{snap_y + top + ascent, snap_y + painter.snap_to_device(ascent + top)},
          render::BoxExtent{snap_y + top, snap_y + bottom}};
}

RunHeights run_heights(const PagePainter& painter, const layout::LineFragment& line, const TextDetails& details,
                       const layout::TextItem& item, bool paints_box, Placement place) {
  if (details.box_metrics) {
    const double baseline = place.origin.y + (line.baseline - item.baseline_shift_px);
    return box_heights(painter, *details.box_metrics, baseline, place.snap_y);
  }
  const Baseline baseline = line_baseline(painter, line, place.origin.y, place.snap_y, item.baseline_shift_px);
  if (!details.content_metrics || !paints_box) return {baseline, std::nullopt};
  const auto [ascent, descent] = *details.content_metrics;
  return {baseline, render::BoxExtent{baseline.exact - ascent, baseline.exact + descent}};
}

// The style's shared paint serves unless the run's heights have something to add to it.
RunPaint fit_paint(RunPaint paint, const RunHeights& heights) {
  const double drift = heights.baseline.exact - heights.baseline.snapped;
  if (!heights.box && (drift == 0 || paint->decorations.empty())) return paint;
  render::ReaderRunPaint fitted = *paint;
  for (render::ReaderTextDecoration& decoration : fitted.decorations) decoration.position += drift;
  if (heights.box) {
    const double text_top = heights.baseline.snapped - render::kTextAscentRatio * fitted.font_size;
    fitted.box_extent = {heights.box->top - text_top, heights.box->bottom - text_top};
  }
  return RunPaint(std::move(fitted));
}

// The text's own paint, and around it the box that it paints for the texts beside it. `rect` is its text's, and
// `baseline` the element's own.
PaintResult<RunPaint> with_shared_box(PagePainter& painter, const RunPaint& own, const layout::TextItem& item,
                                      const SharedBox& shared, const Rect& rect, double baseline) {
  VESK_TRY(box, painter.run_paint(shared.style, {.first = shared.has_left, .last = shared.has_right}));
  render::ReaderRunPaint paint = *own;
  paint.background_color = box->background_color;
  paint.padding = box->padding;
  paint.borders = box->borders;
  paint.border_radius = box->border_radius;
  paint.first_piece = shared.has_left;
  paint.last_piece = shared.has_right;
  if (shared.spans_others) paint.box_span = render::BoxSpan{shared.left - rect.x, shared.right - rect.x};
  // A text inside an element of its own may be raised or larger than the element: the box stands on the element's
  // baseline and is as high as the element's own text.
  if (item.style != shared.style) {
    const Edges<double> padding = box->padding.value_or(Edges<double>{});
    const auto border = [&](const std::optional<render::ReaderRunBorderEdge>& edge) { return edge ? edge->width : 0; };
    const double top = baseline - render::kTextAscentRatio * box->font_size - rect.y;
    const double above = box->borders ? border(box->borders->top) : 0;
    const double below = box->borders ? border(box->borders->bottom) : 0;
    paint.box_extent = render::BoxExtent{top - padding.top - above, top + box->font_size + padding.bottom + below};
  }
  return RunPaint(std::move(paint));
}

bool is_right_to_left_box(const style::InlineFormattingStyle& style) {
  return style.direction == style::Direction::Rtl && render::paints_inline_box(style);
}

// `pen` is where the run begins on its snapped baseline.
PaintResult<void> append_ruby(PagePainter& painter, const Flow& flow, const layout::LineFragment& line,
                              const TextFragment& run, const RunPaint& run_paint, Point pen) {
  const std::optional<BaseOnLine> base = ruby_base_on_line(flow, line, run);
  if (!base) return {};
  const layout::RubyAnnotation& annotation = *base->item->ruby_annotation;
  const auto range = layout::allocate_ruby_annotation_range(annotation.text, base->share.from, base->share.to);
  if (!range) return {};
  const layout::RubyMeasurement* measured = ruby_measurement(painter, flow, base->head);
  if (!measured) return std::unexpected("ruby annotation painted before its string was measured");

  // The annotation takes the look of the item that carries it, whichever piece comes first.
  std::optional<RunPaint> head_paint;
  if (base->head != run.item) {
    VESK_TRY(paint, painter.run_paint(base->item->style, {}));
    head_paint = std::move(paint);
  }
  const RunPaint& base_paint = head_paint ? *head_paint : run_paint;
  const double size = base_paint->font_size * double{annotation.size_ratio};
  const double baseline = pen.y - measured->baseline_offset;
  const double left = pen.x + base->offset - base->before;
  const double width = snap_width(base->span + base->before + base->after);
  render::DisplayTextCommand ruby{.text = annotation.text.substr(range->start, range->end - range->start),
                                  .paint = base_paint.for_ruby(size),
                                  .rect = text_rect(left, baseline, width, size)};

  const auto [clusters, advance] = shaped_share(measured->run, *range);
  const std::vector<double> xs =
      layout::distribute_ruby_annotation({ruby.text, clusters, advance, size}, annotation.align, left, width);
  for (std::size_t i = 0; i < clusters.size(); ++i) {
    ruby.clusters.push_back({clusters[i].byte_offset, {xs[i], baseline}});
  }
  painter.append(render::command::TextRun{std::move(ruby)});
  return {};
}

}  // namespace

Baseline line_baseline(const PagePainter& painter, const layout::LineFragment& line, double line_top, double snap_y,
                       double shift) {
  const double top = std::round(line_top + line.excess() - snap_y);
  const double offset = top + (line.baseline - shift) - line.excess();
  return {snap_y + offset, snap_y + painter.snap_to_device(offset)};
}

std::vector<render::TextCluster> place_clusters(std::span<const ClusterPosition> clusters, std::uint32_t first_byte,
                                                Point pen, bool snap_glyphs) {
  std::vector<render::TextCluster> placed;
  placed.reserve(clusters.size());
  for (const ClusterPosition& cluster : clusters) {
    const double x = pen.x + cluster.x;
    placed.push_back({cluster.byte_offset - first_byte, {snap_glyphs ? floor_to_grid(x) : x, pen.y}});
  }
  return placed;
}

Rect text_rect(double left, double baseline, double width, double font_size) {
  return render::round_coordinates(Rect{left, baseline - render::kTextAscentRatio * font_size, width, font_size});
}

namespace {

constexpr std::string_view kJoiner = "\u200D";

// The character of `text` nearest to `at`, going forwards or backwards, that is not a mark: its joining.
text::Joining joining_beside(std::string_view text, std::size_t at, bool forwards) {
  while (forwards ? at < text.size() : at > 0) {
    const Utf8Char c = forwards ? char_at(text, at) : char_before(text, at);
    at = forwards ? c.end() : c.offset;
    if (const text::Joining joins = text::joining(c.value); !joins.transparent) return joins;
  }
  return {};
}

}  // namespace

// A host shapes each text alone, so where its letters were shaped joined to the text before or after it, as when an
// element stands inside an Arabic word, a zero width joiner stands for that text, and the host shapes the joined forms
// that were measured. The first cluster takes a joiner that leads, and the last one a joiner that ends the text.
std::string joined_text(std::string_view paragraph, std::size_t start, std::string_view drawn, JoinedSides sides,
                        std::vector<render::TextCluster>& clusters) {
  if (drawn.empty()) return {};
  const std::size_t end = start + drawn.size();
  // The letters on either side of each end, one of them the text's own.
  const bool leads =
      sides.before && joining_beside(paragraph, start, false).to_next && joining_beside(drawn, 0, true).to_previous;
  const bool ends = sides.after && joining_beside(drawn, drawn.size(), false).to_next &&
                    joining_beside(paragraph, end, true).to_previous;
  if (!leads && !ends) return std::string(drawn);
  std::string text;
  if (leads) {
    text = kJoiner;
    for (std::size_t i = 1; i < clusters.size(); ++i) clusters[i].offset += static_cast<std::uint32_t>(kJoiner.size());
  }
  text += drawn;
  if (ends) text += kJoiner;
  return text;
}

TextSpan text_span(const TextFragment& run, const TextDetails& details, const ItemExtent& extent, Placement place) {
  const double pen = place.origin.x + run.x + details.glyph_offset;
  return {pen - details.leading_trim, painted_width(run, extent) + details.leading_trim};
}

// White space that ends a line hangs past its text, and the text's lines stop at its last glyph. Clusters are in
// logical order, so that in right-to-left text the white space is on the left.
std::optional<render::BoxSpan> decorated_span(const layout::LineFragment& line, const TextFragment& run,
                                              std::string_view drawn, std::span<const render::TextCluster> placed,
                                              const Rect& rect) {
  std::uint32_t line_end = 0;
  for (const layout::InlineFragment& child : line.children()) {
    if (const auto* text = std::get_if<TextFragment>(&child)) line_end = std::max(line_end, text->end);
  }
  if (run.end != line_end || placed.empty()) return std::nullopt;
  std::size_t trailing = placed.size();
  while (trailing > 0) {
    const std::size_t end = trailing < placed.size() ? placed[trailing].offset : drawn.size();
    const std::string_view cluster = drawn.substr(placed[trailing - 1].offset, end - placed[trailing - 1].offset);
    if (cluster.empty() || cluster.find_first_not_of(" \t") != std::string_view::npos) break;
    --trailing;
  }
  if (trailing == placed.size()) return std::nullopt;
  if (trailing == 0) return render::BoxSpan{0, 0};
  const bool is_right_to_left = placed.size() > 1 && placed.front().origin.x > placed.back().origin.x;
  if (is_right_to_left) return render::BoxSpan{placed[trailing - 1].origin.x - rect.x, rect.width};
  return render::BoxSpan{0, placed[trailing].origin.x - rect.x};
}

PaintResult<void> append_text_run_command(PagePainter& painter, const Flow& flow, const layout::LineFragment& line,
                                          const TextFragment& run, std::span<const layout::InlineFragment> following,
                                          const ItemExtent& extent, Placement place, BoxPart box) {
  if (!flow.is_inside_its_item(run)) {
    return std::unexpected(fmt::format("text run bytes {}..{} do not lie inside one inline item", run.start, run.end));
  }
  const auto* item = flow.item<layout::TextItem>(run.item);
  if (!item) return std::unexpected("text run maps to a non-text inline item");

  const TextDetails& details = line.details(run);
  const bool begins = run.start == flow.text.item_start(run.item);
  const bool ends = run.end == flow.text.item_end(run.item);
  // A box of its own is closed on the side where its element begins, which in right-to-left text is the right.
  const bool is_mirrored = is_right_to_left_box(painter.chapter().tree.styles().inline_styles[item->style]);
  const render::RunPiece piece{.first = is_mirrored ? ends : begins,
                               .last = is_mirrored ? begins : ends,
                               .extra_letter_spacing = run.cluster_extra + details.ruby_gap,
                               .paints_box = !box.paints && !box.shares};
  VESK_TRY(paint, painter.run_paint(item->style, piece));
  // The text that paints the box of others has to, wherever its own glyphs are.
  if (!box.paints && !painter.may_show(place.origin.x + run.x, run.width, *paint)) return {};
  const RunHeights heights = run_heights(painter, line, details, *item, paint->has_inline_box() || box.paints, place);
  const Point start{place.origin.x + run.x, heights.baseline.snapped};
  VESK_CHECK(append_ruby(painter, flow, line, run, paint, start));

  // A run that holds only the rest of a grapheme has no room of its own to show: the run before it draws the grapheme.
  const std::span<const ClusterPosition> clusters = line.clusters(run);
  if (clusters.empty()) return {};

  const Point pen{start.x + details.glyph_offset, start.y};
  const std::string_view drawn = flow.drawn_text(run, clusters);
  const TextSpan span = text_span(run, details, extent, place);
  Rect rect = text_rect(span.left, pen.y, span.width, paint->font_size);
  if (run.start + drawn.size() > run.end) {
    rect = cover_completed_pieces(following, run.start + drawn.size(), place.origin.x, rect);
  }
  RunPaint fitted = fit_paint(std::move(paint), heights);
  if (box.paints) {
    const double baseline =
        line_baseline(painter, line, place.origin.y, place.snap_y, box.paints->baseline_shift).snapped;
    VESK_ASSIGN(fitted, with_shared_box(painter, fitted, *item, *box.paints, rect, baseline));
  }
  std::vector<render::TextCluster> placed = place_clusters(clusters, run.start, pen, run.snap_glyphs);
  if (!fitted->decorations.empty()) {
    if (const auto across = decorated_span(line, run, drawn, placed, rect)) {
      render::ReaderRunPaint trimmed = *fitted;
      trimmed.decoration_span = across;
      fitted = RunPaint(std::move(trimmed));
    }
  }
  std::string text = joined_text(flow.text.text, run.start, drawn,
                                 {.before = run.shaped_with_previous, .after = run.shaped_with_next}, placed);
  painter.append(render::command::DecoratedText{{
      .text = std::move(text),
      .clusters = std::move(placed),
      .paint = std::move(fitted),
      .rect = rect,
      .line_height = render::round_coordinate(line.height),
      .link = flow.link(run.item),
  }});
  return {};
}

}  // namespace vesk::paint
