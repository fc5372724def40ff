// A chapter and its fragments made by hand, so that every number a test expects follows from the ones it gives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "paint/walk.h"
#include "support/display_dump.h"

namespace vesk::testing {

// A piece of a text item, whose characters stand `pitch` apart. With no `text` it is the whole item.
struct Piece {
  std::uint32_t item = 0;
  double x = 0;
  double pitch = 10;
  std::string_view text{};
  layout::TextDetails details{};
  bool snap_glyphs = false;
};

class Scene {
 public:
  // Style 0 is black and 20 px.
  Scene();

  style::StyleId add_style(style::InlineFormattingStyle style);
  style::LayoutStyleId add_layout_style(const style::LayoutStyle& style);
  layout::FormattingNodeId add_block();
  layout::FormattingNodeId add_flow(std::vector<layout::InlineItem> items);

  // 30 px high, with its baseline at 20.
  layout::LineFragment line(layout::FormattingNodeId flow, const std::vector<Piece>& pieces,
                            layout::LineContent others = {}) const;

  render::PaintResult<render::DisplayCommands> commands(const layout::BoxFragment& page, Point origin = {}) const;

  // The dump of the commands, or the error.
  std::string paint(const layout::BoxFragment& page, Clusters clusters = Clusters::Hidden) const;
  std::string paint(const layout::LineFragment& line, Clusters clusters = Clusters::Hidden) const;

  layout::ChapterRecords records;
  paint::FragmentPaintContext context;

 private:
  std::vector<layout::FormattingNode> nodes_;
  layout::FormattingTreeStyles styles_;
};

// Each character `pitch` after the one before.
layout::MeasuredRun evenly_measured(std::string_view text, double pitch);

}  // namespace vesk::testing
