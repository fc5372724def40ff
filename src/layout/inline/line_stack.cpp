/*
 * Turns the lines of a broken paragraph into fragments stacked in one box. The engine aligns the
 * paragraph first; then one stacker takes the lines in order, and for each gathers its parts,
 * aligns them, measures them against the strut and the line before, and builds the content. Two
 * vertical scales run side by side: the engine's tops, by which the room beside floats is looked
 * up, and the height of the box so far, which is where a line really goes.
 */
#include "layout/inline/line_stack.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "layout/inline/host_line_queries.h"
#include "layout/inline/line_alignment.h"
#include "layout/inline/line_content_builder.h"
#include "layout/inline/line_metrics.h"
#include "layout/inline/marker.h"

namespace vesk::layout {
namespace {

// Rounding in the sum of a line's top and height must not pass for a gap between lines.
constexpr double kFloatGapTolerance = 1e-9;

// CSS 2.1 §10.8.1: no line is lower than an empty one in the style of its block.
std::optional<double> measure_strut(const FlowItems& flow, InlineResources& resources) {
  if (!flow.strut_style) return std::nullopt;
  const TextStyle& style = *flow.strut_style;
  // The host is asked even where a fixed line height then wins, so moving this below that return
  // changes which metrics are requested.
  const std::optional<HostNormalLineMetric> host = resources.host_metrics.normal_line(style.host_font());
  if (const std::optional<double> fixed = style.fixed_line_height()) return fixed;
  return host ? host->line_height : resources.measurer.normal_line_height(style);
}

// Carries state from line to line, so lines are made once each and from the first on. It holds
// references to the paragraph, widths and traces, which must outlive it.
class LineStacker {
 public:
  LineStacker(const ParagraphLayout& paragraph, const LineWidths& widths, InlineResources& resources,
              const InlineTraces& traces)
      : paragraph_(paragraph),
        widths_(widths),
        traces_(traces),
        alignment_(flow_alignment(paragraph.flow)),
        strut_height_(measure_strut(paragraph.flow, resources)),
        has_shifted_item_(std::any_of(paragraph.flow.items.begin(), paragraph.flow.items.end(),
                                      [](const FlowItem& item) { return item.baseline_shift != 0; })),
        content_builder_(paragraph, resources),
        host_queries_(resources) {}

  LineFragment make_line(std::size_t index, double y) {
    const LineView line = view(index);
    const LineAlignment aligned = align(line);
    const LineMetrics metrics = measure_line(line, strut_height_, previous_);
    // Replaced only after measuring, which still needs the metrics of the line above.
    previous_ = metrics;
    ask_host(line, metrics);

    auto content = std::make_shared<LineContent>(content_builder_.build(line, aligned.plan, metrics));
    // The engine's top, not `y`: the widths must be asked with the value the line was broken at,
    // and `y` drifts from it as measured heights differ.
    const double top = line.data.top;
    // With a full width of 300 and a float of 100 on the right, a right-to-left line starts 300 -
    // 0 - 200 = 100 in.
    const double start_inset =
        paragraph_.layout.is_rtl ? widths_.full_width() - widths_.left(top) - widths_.width(top) : widths_.left(top);
    if (const auto disc = index == 0 ? list_marker_geometry(paragraph_.flow) : std::nullopt) {
      // The disc stands on the side where the item's lines start, beside the floats that hold them in.
      const double left = paragraph_.layout.is_rtl
                              ? widths_.full_width() - start_inset - disc->inline_offset - disc->size
                              : start_inset + disc->inline_offset;
      // Relative to the line's own corner, hence less `aligned.x`. A baseline of 16, a rise of 4
      // and a size of 4 put the disc's top at 10.
      content->marker = {left - aligned.x, metrics.baseline - disc->centre_rise - disc->size / 2, disc->size};
    }
    content->trailing_whitespace = line.data.trailing_whitespace;
    content->excess = metrics.excess;
    content->start_inset = start_inset;
    return {.x = aligned.x,
            .y = y,
            .width = line.data.advance,
            .height = metrics.height,
            .baseline = metrics.baseline,
            .node = paragraph_.flow.node,
            .index = static_cast<std::uint32_t>(index),
            .content = std::move(content)};
  }

 private:
  // The view points into `parts_`, so the next call invalidates it.
  LineView view(std::size_t index) {
    const tessel::LineData& data = paragraph_.layout.lines[index];
    parts_.clear();
    tessel::GlyphRunIter parts(paragraph_.layout, data);
    while (const std::optional<tessel::PositionedItem> part = parts.next()) parts_.push_back(*part);
    return {paragraph_, index, data, parts_};
  }

  LineAlignment align(const LineView& line) const {
    const auto width = static_cast<float>(widths_.width(line.data.top));
    LineAlignment aligned = align_line(line, alignment_, width, traces_);
    if (traces_.justification) {
      const FlowItems& flow = paragraph_.flow;
      if (aligned.plan) trace_plan(flow.text, *aligned.plan);
      trace_justification(flow.text_of(line.data.text_range), line.data, width, paragraph_.layout.indent.amount,
                          aligned.plan);
    }
    return aligned;
  }

  // The host is asked on either path; tracing only adds the list of misses.
  void ask_host(const LineView& line, const LineMetrics& metrics) {
    if (traces_.lines && (has_shifted_item_ || line.has_text())) {
      trace_line(metrics.baseline, metrics.height, metrics.max_rise, host_queries_.ask_and_list_misses(line));
    } else {
      host_queries_.ask(line);
    }
  }

  const ParagraphLayout& paragraph_;
  const LineWidths& widths_;
  const InlineTraces& traces_;
  tessel::Alignment alignment_;
  std::optional<double> strut_height_;
  bool has_shifted_item_;
  LineContentBuilder content_builder_;
  HostLineQueries host_queries_;
  std::vector<tessel::PositionedItem> parts_;  // Of the line under way.
  std::optional<LineMetrics> previous_;
};

}  // namespace

BoxFragment stack_lines(ParagraphLayout& paragraph, const LineWidths& widths, InlineResources& resources,
                        const InlineTraces& traces) {
  // The engine would only widen spaces, and CJK text has none.
  const tessel::Alignment alignment = flow_alignment(paragraph.flow);
  tessel::align(paragraph.layout, alignment == tessel::Alignment::Justify ? tessel::Alignment::Start : alignment);

  BoxFragment box{.width = widths.full_width(), .node = paragraph.flow.node, .children = {}};
  box.children.reserve(paragraph.layout.lines.size());
  LineStacker stacker(paragraph, widths, resources, traces);
  const std::vector<tessel::LineData>& lines = paragraph.layout.lines;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    // A line that found no room beside the floats was broken below them.
    const double above = index == 0 ? 0 : lines[index - 1].top + lines[index - 1].line_height;
    // If the line above ends at 20 and this one has its top at 50, where the floats end, the box
    // grows to 50 first. The maximum keeps a stack that is already taller from moving back up.
    if (lines[index].top > above + kFloatGapTolerance && !widths.is_beside_floats(lines[index].top)) {
      box.height = std::fmax(box.height, widths.below_floats());
    }
    LineFragment line = stacker.make_line(index, box.height);
    box.height += line.height;
    box.children.emplace_back(std::move(line));
  }
  return box;
}

}  // namespace vesk::layout
