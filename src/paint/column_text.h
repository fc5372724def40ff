// Text set down a column. Each character, with its marks, has a cell one em square that begins where layout put it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "layout/fragment/fragment.h"
#include "paint/page_painter.h"

namespace vesk::paint {

struct ColumnText {
  std::string_view text;
  std::span<const layout::ClusterPosition> clusters;
  std::uint32_t first_byte = 0;  // The offset that the clusters give to the start of `text`.
  render::RunPaint paint;
  std::optional<std::string> link{};
  // Every cell is turned as Latin text is, so that it takes no more of the column than it was measured to.
  bool is_turned = false;
  // The lines of its decoration, with their places across a horizontal line, and how far down the column they reach
  // from its start. White space that ends the column hangs past its end, and its lines stop short of it.
  std::vector<render::ReaderTextDecoration> decorations{};
  double length = 0;
  bool ends_column = false;
  bool is_ruby = false;  // Glyphs alone, over a base: no running text of the page.
};

// The part of a line that is not kept for ruby, for a text that begins at `start` on the line's top edge. In the
// coordinates of layout, and without length.
Rect base_band(const layout::LineFragment& line, Point start);

// The cells are centred across `band`, and their offsets count from its start. Only for a vertical chapter.
void append_column_text(PagePainter& painter, const Rect& band, const ColumnText& text);

}  // namespace vesk::paint
