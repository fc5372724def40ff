// A piece of horizontal text, and the ruby over it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "layout/fragment/fragment.h"
#include "paint/inline_boxes.h"
#include "paint/page_painter.h"

namespace vesk::paint {

// How far all the pieces of one item reach on a line, in the line's coordinates.
struct ItemExtent {
  std::uint32_t item = 0;
  double left = 0;
  double right = 0;
};

// `place` is that of the line itself, and `following` the children of the line after `run`.
PaintResult<void> append_text_run_command(PagePainter& painter, const Flow& flow, const layout::LineFragment& line,
                                          const layout::TextFragment& run,
                                          std::span<const layout::InlineFragment> following, const ItemExtent& extent,
                                          Placement place, BoxPart box = {});

// Of the run's text, as its command has it.
TextSpan text_span(const layout::TextFragment& run, const layout::TextDetails& details, const ItemExtent& extent,
                   Placement place);

// Glyphs stand on a device pixel, to be sharp; what is drawn around them keeps to the exact position.
struct Baseline {
  double exact = 0;
  double snapped = 0;
};

// Of text raised by `shift` on a line at `line_top`. That top, less the room for ruby, counts as a whole px.
Baseline line_baseline(const PagePainter& painter, const layout::LineFragment& line, double line_top, double snap_y,
                       double shift = 0);

// The clusters of a text that begins at byte `first_byte` of theirs, and at `pen` on the page.
std::vector<render::TextCluster> place_clusters(std::span<const layout::ClusterPosition> clusters,
                                                std::uint32_t first_byte, Point pen, bool snap_glyphs);

// The sides on which a text was shaped together with the paragraph's text beyond it.
struct JoinedSides {
  bool before = false;
  bool after = false;
};

// What a text command draws of `drawn`, which begins at byte `start` of its paragraph: with a joiner on each side where
// it was shaped with the paragraph's text beyond and its letters join that text. The first cluster takes a joiner that
// leads.
std::string joined_text(std::string_view paragraph, std::size_t start, std::string_view drawn, JoinedSides sides,
                        std::vector<render::TextCluster>& clusters);

// The rectangle of a text command: one em high, and rounded.
Rect text_rect(double left, double baseline, double width, double font_size);

}  // namespace vesk::paint
