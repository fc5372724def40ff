/*
 * Shapes a short text with the paragraph engine and reads widths, cluster positions or heights off
 * the layout. The public measurements go through one shaping step, which applies the style, then
 * any size or spacing override, and breaks the lines before the layout is read. Only the normal
 * line height is cached, so it must be forgotten when fonts change.
 */
#include "layout/inline/text_measurer.h"

#include <algorithm>
#include <cmath>

#include "layout/inline/cluster_pieces.h"
#include "layout/inline/vertical_metrics.h"
#include "tessel/glyph_runs.h"
#include "tessel/line_breaker.h"

namespace vesk::layout {
namespace {

MeasuredRun piece_in_visual_order(const tessel::Layout& layout, const ClusterPiecer& piecer) {
  MeasuredRun measured;
  // Sized up front because runs arrive in visual order while each piece is stored under its
  // logical cluster index.
  measured.pieces.resize(layout.cluster_count());
  std::vector<ClusterPosition> positions;
  for (const tessel::LineData& line : layout.lines) {
    tessel::GlyphRunIter items(layout, line);
    while (const std::optional<tessel::PositionedItem> item = items.next()) {
      const auto& run = std::get<tessel::GlyphRun>(*item);
      positions.clear();
      const double advance = piecer.piece_clusters(run.cluster_range, {}, positions).advance;
      if (run.is_rtl()) piecer.mirror(run.cluster_range, advance, positions);
      // Positions are relative to their run, so the advance of everything before it is added. That
      // total also carries on from one line to the next.
      for (std::uint32_t i = 0; i < positions.size(); ++i)
        measured.pieces[run.cluster_range.start + i] = {measured.advance + positions[i].x, positions[i].byte_offset};
      measured.advance += advance;
    }
    // A newline lies in no run.
    for (std::uint32_t i = line.cluster_range.start; i < line.cluster_range.end; ++i)
      if (tessel::is_newline(layout.clusters[i].character))
        measured.pieces[i] = {measured.advance, layout.text_offset(i)};
  }
  return measured;
}

MeasuredRun shaped_run(const tessel::Layout& layout) {
  if (layout.text_length == 0) return {};
  const tessel::IndexRange all{0, layout.cluster_count()};
  ClusterPiecer piecer(layout);
  // The piecer has to measure the clusters before it can piece them.
  piecer.measure(all);
  if (std::any_of(layout.clusters.begin(), layout.clusters.end(), [](const auto& cluster) { return cluster.is_rtl(); }))
    return piece_in_visual_order(layout, piecer);

  MeasuredRun measured;
  measured.pieces.reserve(all.size());
  const auto [advance, snap_glyphs] = piecer.piece_clusters(all, {}, measured.pieces);
  measured.advance = advance;
  measured.snap_glyphs = snap_glyphs;
  return measured;
}

// The em boxes of all the faces that a text was set in, kept within the line of the style's primary face.
ContentMetrics em_height(const tessel::Layout& layout, const TextStyle& style, double size) {
  ContentMetrics height;
  if (layout.text_length == 0) return height;
  for (const tessel::RunData& run : layout.runs) {
    const ContentMetrics em = normalized_typo_height(run.face->metrics(), size);
    // Each side is rounded up per face before the largest is taken: ascents of 13.2 and 14.1 give
    // 15. The primary face's line then caps it, so a line ascent of 14.5 would leave 14.5.
    height = {std::fmax(height.ascent, std::ceil(em.ascent)), std::fmax(height.descent, std::ceil(em.descent))};
  }
  const text::Face* primary = style.families().primary_face();
  if (primary == nullptr) return height;
  const ContentMetrics line = platform_ascent_descent(primary->metrics(), size);
  return {std::fmin(height.ascent, line.ascent), std::fmin(height.descent, line.descent)};
}

}  // namespace

MeasuredRun TextMeasurer::measure_run(const TextStyle& style, std::string_view text) {
  const tessel::BaseDirection direction = style->direction == style::Direction::Rtl
                                              ? tessel::BaseDirection::RightToLeft
                                              : tessel::BaseDirection::LeftToRight;
  return shaped_run(shape(style, text, {}, Spacing::Kept, direction));
}

RubyMeasurement TextMeasurer::measure_ruby_annotation(const TextStyle& base_style, std::string_view base_text,
                                                      std::string_view annotation_text, float annotation_size) {
  // The annotation takes the base's style at its own size, without the base's letter and word
  // spacing.
  const tessel::Layout annotation = shape(base_style, annotation_text, annotation_size, Spacing::Dropped);
  // The annotation's descent rests on top of the base's ascent, so an ascent of 14 and a descent
  // of 2 put its baseline 16 above that of the base.
  const double base_ascent = em_height(shape(base_style, base_text), base_style, base_style.font_size()).ascent;
  const text::Face* primary = base_style.families().primary_face();
  return {.run = shaped_run(annotation),
          .baseline_offset = base_ascent + em_height(annotation, base_style, annotation_size).descent,
          .annotation_ascent = primary ? normalized_typo_height(primary->metrics(), annotation_size).ascent : 0};
}

double TextMeasurer::measure_styled_advance(const TextStyle& style, std::string_view text, std::optional<float> size) {
  // Empty text returns early, without shaping. For other text only the first line's advance is
  // read.
  return text.empty() ? 0 : shape(style, text, size).lines.front().advance;
}

double TextMeasurer::normal_line_height(const TextStyle& style) {
  const style::FontSlant& slant = style->font.slant;
  const auto [entry, is_new] =
      normal_line_heights_.try_emplace(StrutKey{style.families().engine_stack(), shaping_size(style.font_size()),
                                                style.weight(), slant.kind, slant.angle ? slant.angle->value() : 0});
  // The entry is held while the space is shaped, so shaping must not add to this map: a rehash
  // would invalidate the iterator.
  if (is_new) entry->second = shape(style, " ").lines.front().line_height;
  return entry->second;
}

tessel::Layout TextMeasurer::shape(const TextStyle& style, std::string_view text, std::optional<float> size,
                                   Spacing spacing, tessel::BaseDirection direction) {
  const tessel::TextRange all{0, static_cast<std::uint32_t>(text.size())};
  tessel::RangedBuilder builder = fonts_.engine().ranged_builder(text);
  builder.set_base_direction(direction);
  push_item_styles(builder, style, all);
  // Pushed after the item's styles so that it replaces their size. A size of 0 is accepted, and
  // fabs turns a negative zero, which also passes the test, into a plain one.
  if (size && std::isfinite(*size) && *size >= 0) builder.push(tessel::FontSize{shaping_size(std::fabs(*size))}, all);
  if (spacing == Spacing::Dropped) {
    builder.push(tessel::LetterSpacing{0}, all);
    builder.push(tessel::WordSpacing{0}, all);
  }
  // Nothing wraps here, so there is no need to look for the places where it could.
  builder.set_line_break_override([](char32_t, char32_t, char32_t) { return tessel::BreakDecision::Forbid; });
  tessel::Layout layout = builder.build();
  tessel::break_all_lines(layout);
  return layout;
}

}  // namespace vesk::layout
