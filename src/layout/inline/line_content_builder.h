// Makes the text, image and inline-block fragments of the lines of one paragraph.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "layout/fragment/fragment.h"
#include "layout/inline/cluster_pieces.h"
#include "layout/inline/inline_resources.h"
#include "layout/inline/line_metrics.h"
#include "layout/inline/line_view.h"
#include "layout/inline/part_placement.h"
#include "layout/inline/run_cutting.h"

namespace vesk::layout {

class LineContentBuilder {
 public:
  LineContentBuilder(const ParagraphLayout& paragraph, const InlineResources& resources)
      : paragraph_(paragraph), resources_(resources), piecer_(paragraph.layout) {}

  LineContent build(const LineView& line, const std::optional<JustifyPlan>& plan, const LineMetrics& metrics);

 private:
  void add_box(const tessel::PositionedInlineBox& box, double x, bool is_justified, const LineMetrics& metrics);
  void add_run(const LineView& line, const tessel::GlyphRun& run, const PlacedPart& placed, const LineMetrics& metrics);
  void add_text(TextFragment text, const TextDetails& details);
  void draw_with_grapheme_start(TextFragment& text, tessel::IndexRange clusters, const TextDetails& details);
  std::optional<std::size_t> grapheme_start_holder(const TextFragment& text) const;
  bool merge_into_spread_base(const TextFragment& text);
  TextDetails details_of(const LineView& line, const FlowItem& item, const tessel::GlyphRun& run) const;

  const ParagraphLayout& paragraph_;
  const InlineResources& resources_;
  ClusterPiecer piecer_;
  std::vector<PlacedPart> placed_;
  std::vector<RunPiece> pieces_;  // Of the run under way.
  // Of the line under way. Its children and clusters gather in lists that keep their room from line to line, and
  // `content_` holds the rest.
  std::vector<InlineFragment> children_;
  std::vector<ClusterPosition> clusters_;
  LineContent content_;
  // The piece of the line that the latest piece to hand on all its clusters gave them to, and where that piece ends.
  struct HandedOn {
    std::size_t holder = 0;
    std::uint32_t end = 0;
  };
  std::optional<HandedOn> handed_on_;
};

}  // namespace vesk::layout
