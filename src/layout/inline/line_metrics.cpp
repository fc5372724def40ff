/*
 * Works out the height and baseline of one line from its ascent, descent, boxes and strut, and
 * then adds on top what a ruby annotation lacks. Lines are measured from first to last, because an
 * annotation may use the room that the previous line leaves below its text.
 */
#include "layout/inline/line_metrics.h"

#include <cmath>
#include <utility>
#include <variant>

namespace vesk::layout {
namespace {

// Such a line holds boxes, a newline, both or nothing.
double height_without_text(const LineView& line, std::optional<double> strut_height) {
  const double strut = strut_height.value_or(0);
  // Without parts, the line's own height counts only for want of both a fixed height and a strut.
  const double boxes = line.parts.empty() ? 0 : line.data.line_height;
  for (const FlowItem& newline : line.flow().items_in(line.data.text_range))
    if (const auto fixed = newline.style.fixed_line_height()) return std::fmax(std::fmax(*fixed, strut), boxes);
  return line.parts.empty() ? strut_height.value_or(line.data.line_height) : std::fmax(boxes, strut);
}

// In a column the base stands in the middle of its line, and the annotation beside it.
double vertical_ruby_excess(const FlowItem& base, const LineMetrics& metrics) {
  const double size = base.style.font_size();
  // At size 16, ratio 0.5 and height 24, the annotation needs 8.5 and finds 4 beside the base,
  // which leaves 4.5. A negative result means that it fits.
  return size * base.annotation()->size_ratio + 0.5 - (metrics.height - size) / 2;
}

double horizontal_ruby_excess(const FlowItem& base, const text::FaceMetrics& face, const LineMetrics& metrics,
                              const std::optional<LineMetrics>& previous) {
  const double size = base.style.font_size();
  const double ascent = face.typographic ? size * face.typographic->ascender / face.units_per_em : 0.88 * size;
  const double descent = face.typographic ? size * -face.typographic->descender / face.units_per_em : 0.12 * size;
  const double needed = std::floor(ascent) + size * base.annotation()->size_ratio + std::round(descent / 2);
  // At size 20 and ratio 0.5, without typographic metrics, 17 + 10 + 1 = 28 is needed. A previous
  // line of height 30 with its baseline at 22 lends 30 - 22 - 2 = 6, so a baseline at 20 leaves an
  // excess of 2.
  const double room_above = previous ? std::fmax(previous->height - previous->baseline - std::round(descent), 0) : 0;
  return needed - metrics.baseline - room_above;
}

double ruby_excess(const LineView& line, const LineMetrics& metrics, const std::optional<LineMetrics>& previous) {
  const FlowItems& flow = line.flow();
  double excess = 0;
  const FlowItem* measured = nullptr;
  for (const tessel::PositionedItem& part : line.parts) {
    const FlowItem* base = flow.ruby_base_of(line.item_of(part));
    if (base == nullptr || base->annotation() == nullptr || std::exchange(measured, base) == base) continue;
    const auto* run = std::get_if<tessel::GlyphRun>(&part);
    if (run == nullptr) continue;
    const text::FaceMetrics& face = run->run->face->metrics();
    excess = std::fmax(excess, flow.is_vertical ? vertical_ruby_excess(*base, metrics)
                                                : horizontal_ruby_excess(*base, face, metrics, previous));
  }
  if (flow.is_vertical || previous) return excess;

  // Above the first line, an annotation may reach into the padding of its block.
  const double padding = flow.layout_style ? flow.layout_style->padding.top.value.as_length().value_or(0) : 0;
  // An excess of 7.3 over a padding of 5 gives 3. Padding that is not a plain length counts as 0.
  return std::ceil(std::fmax(excess - padding, 0));
}

// How far the boxes of a line reach below its baseline.
double box_depth(const LineView& line) {
  double depth = 0;
  for (const tessel::PositionedItem& part : line.parts) {
    if (const auto* box = std::get_if<tessel::PositionedInlineBox>(&part)) {
      // Raising a box lessens its depth: 6 deep and raised by 4 leaves 2, and raised by 8 it adds
      // nothing.
      depth = std::fmax(depth, line.paragraph.boxes[box->index].depth - line.item_of(part).baseline_shift);
    }
  }
  return depth;
}

}  // namespace

LineMetrics measure_line(const LineView& line, std::optional<double> strut_height,
                         const std::optional<LineMetrics>& previous) {
  LineMetrics metrics;
  for (const tessel::PositionedItem& part : line.parts)
    metrics.max_rise = std::fmax(metrics.max_rise, line.item_of(part).baseline_shift);

  const double ascent = line.data.ascent;
  const double depth = box_depth(line);
  const double descent = std::fmax(line.data.descent, depth);
  if (line.has_text()) {
    metrics.content_height = std::fmax(std::fmax(ascent, 0) + std::fmax(descent, 0), strut_height.value_or(0));
    metrics.baseline = metrics.max_rise + std::fmax(ascent, 0);
  } else {
    metrics.content_height = std::fmax(height_without_text(line, strut_height), std::fmax(ascent, 0) + depth);
    // Without text the spare height is halved above and below: height 30, ascent 12 and descent 4
    // put the baseline at 7 + 12 = 19. With text it all goes below, and the baseline stays at 12.
    metrics.baseline = metrics.max_rise + (metrics.content_height - ascent - descent) / 2 + ascent;
  }
  metrics.height = metrics.max_rise + metrics.content_height;

  // Must come before the two additions, since the excess is measured against the height and
  // baseline without it. Adding it to both opens the room above and keeps the distance from the
  // baseline to the bottom, which the next line reads.
  metrics.excess = ruby_excess(line, metrics, previous);
  metrics.height += metrics.excess;
  metrics.baseline += metrics.excess;
  return metrics;
}

}  // namespace vesk::layout
