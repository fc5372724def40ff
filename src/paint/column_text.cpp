/*
 * Cuts the text of a column into cells and turns these into display commands in page coordinates.
 * Cells that stand upright or cornered share one command as long as they follow each other, while
 * a turned cell gets its own inside a rotation. Decoration lines come after the glyphs they belong
 * to and outside that rotation. Cells that cannot show are dropped first, as the later steps hold
 * iterators into the list.
 */
#include "paint/column_text.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>
#include <vector>

#include "base/utf8.h"
#include "layout/inline/column_posture.h"
#include "text/graphemes.h"

namespace vesk::paint {
namespace {

using render::kTextAscentRatio;
using render::round_coordinates;

using Posture = layout::ColumnPosture;

struct Cell {
  std::size_t start = 0;  // Bytes of the text.
  std::size_t end = 0;
  double top = 0;  // On the page.
  Posture posture = Posture::Upright;
};

std::vector<Cell> cut_into_cells(const ColumnText& run, double top) {
  std::vector<Cell> cells;
  cells.reserve(run.clusters.size());
  text::GraphemeBreaker graphemes;
  // This only moves forward, so the clusters must come in ascending order of their byte offsets.
  auto cluster = run.clusters.begin();
  for (const Utf8Char c : Chars(run.text)) {
    const std::size_t offset = run.first_byte + c.offset;
    while (cluster != run.clusters.end() && cluster->byte_offset < offset) ++cluster;
    const bool is_placed = cluster != run.clusters.end() && cluster->byte_offset == offset;
    // The breaker stands first in the condition because it has to see every character, placed or
    // not. A character without a cluster at its own offset joins the cell before it, and the first
    // character always opens a cell, so that `cells.back()` below exists.
    if ((graphemes.starts_cluster(c.value) && is_placed) || cells.empty()) {
      cells.push_back({.start = c.offset,
                       .top = top + (is_placed ? cluster->x : 0),
                       .posture = run.is_turned ? Posture::Turned : layout::column_posture(c.value)});
    }
    cells.back().end = c.end();
  }
  return cells;
}

// One command for cells that follow each other; `left` is their left edge.
render::DisplayCommand cell_command(const ColumnText& run, std::span<const Cell> cells, double left,
                                    double last_cell_length) {
  const double size = run.paint->font_size;
  const std::size_t start = cells.front().start;
  // The last cell may lie above the first, so the top is the lesser of the two and the length
  // takes the distance without its sign. Needs at least one cell.
  const double top = std::fmin(cells.front().top, cells.back().top);
  const double length = std::fabs(cells.back().top - cells.front().top) + last_cell_length;
  render::DisplayTextCommand command{.text = std::string(run.text.substr(start, cells.back().end - start)),
                                     .paint = run.paint,
                                     .rect = round_coordinates(Rect{left, top, size, length}),
                                     .link = run.link};
  command.clusters.reserve(cells.size());
  for (const Cell& cell : cells) {
    Point pen{left, cell.top + kTextAscentRatio * size};
    // A cornered character moves half an em right and 0.6 em up: at size 20, by 10 and 12 px.
    if (cell.posture == Posture::Cornered) pen = pen + Point{0.5 * size, -0.6 * size};
    command.clusters.push_back({static_cast<std::uint32_t>(cell.start - start), pen});
  }
  if (run.is_ruby) return render::command::TextRun{std::move(command)};
  return render::command::DecoratedText{std::move(command)};
}

void append_turned_cell(PagePainter& painter, const ColumnText& run, const Cell& cell, double left) {
  const double size = run.paint->font_size;
  const double rounded_size = render::round_coordinate(size);
  // The turn is about the centre of the em square, so the glyph stays within its cell. Save and
  // Restore keep it from reaching the commands that follow.
  painter.append(render::command::Save{});
  painter.append(render::command::Transform{.ops = {render::transform::Rotate{std::numbers::pi / 2}},
                                            .origin = round_coordinates(Point{left + size / 2, cell.top + size / 2}),
                                            .reference = {rounded_size, rounded_size}});
  painter.append(cell_command(run, {&cell, 1}, left, size));
  painter.append(render::command::Restore{});
}

bool is_white_space_cell(const ColumnText& run, const Cell& cell) {
  const std::string_view text = run.text.substr(cell.start, cell.end - cell.start);
  return text.find_first_not_of(" \t\n") == std::string_view::npos || text == "\u3000";
}

// Decoration runs down the column over the cells from `top` to `bottom`: an underline on the right of the characters,
// where Japanese text has it, an overline on their left, and a line through their middle.
void append_decoration_lines(PagePainter& painter, const ColumnText& run, double left, double top, double bottom) {
  if (!(bottom > top)) return;
  const double size = run.paint->font_size;
  for (const render::ReaderTextDecoration& decoration : run.decorations) {
    // Whole px and at least one: 2.7 becomes 2, and 0.4 becomes 1. With a size of 20 and a
    // thickness of 2, a line through the middle begins 9 px from the left edge and an underline 18
    // px.
    const double thickness = std::fmax(std::floor(decoration.thickness), 1);
    double x = left + (size - thickness) / 2;
    if (decoration.kind == render::ReaderTextDecoration::Kind::Underline) x = left + size - thickness;
    if (decoration.kind == render::ReaderTextDecoration::Kind::Overline) x = left;
    painter.append(render::command::Block{round_coordinates(Rect{x, top, thickness, bottom - top}),
                                          render::ReaderBlockPaint::filled(decoration.color)});
  }
}

}  // namespace

Rect base_band(const layout::LineFragment& line, Point start) {
  return {start.x, start.y + line.excess(), 0, line.height - line.excess()};
}

void append_column_text(PagePainter& painter, const Rect& band, const ColumnText& text) {
  const Rect column = painter.to_page(band);
  const double size = text.paint->font_size;
  // A text larger than the column gives a negative offset here and juts out equally on both sides.
  const double left = column.x + (column.width - size) / 2;
  const double pitch = size + text.paint->letter_spacing.value_or(0);

  std::vector<Cell> cells = cut_into_cells(text, column.y);
  std::erase_if(cells, [&](const Cell& cell) { return !painter.may_show_down(cell.top, pitch, *text.paint); });
  // Each command has the lines over its own cells, up to the white space that ends the column.
  auto decorated_end = cells.end();
  if (text.ends_column) {
    while (decorated_end != cells.begin() && is_white_space_cell(text, *(decorated_end - 1))) --decorated_end;
  }
  const auto append_lines = [&](auto from, auto to) {
    if (text.decorations.empty() || from >= decorated_end) return;
    to = std::min(to, decorated_end);
    // Lines cut short by white space end at the top of its first cell. Lines up to the last cell
    // reach the measured end of the text instead.
    const double bottom = to == cells.end() ? column.y + text.length : to->top;
    append_decoration_lines(painter, text, left, from->top, bottom);
  };

  // The first cell not yet painted. For cells upright, upright, turned, upright, the loop paints
  // the first two together, then the turned one, and the last flush paints the fourth.
  auto standing = cells.begin();
  const auto flush_until = [&](auto end) {
    if (standing == end) return;
    painter.append(cell_command(text, {standing, end}, left, pitch));
    append_lines(standing, end);
  };
  for (auto cell = cells.begin(); cell != cells.end(); ++cell) {
    if (cell->posture != Posture::Turned) continue;
    flush_until(cell);
    append_turned_cell(painter, text, *cell, left);
    append_lines(cell, cell + 1);
    standing = cell + 1;
  }
  flush_until(cells.end());
}

}  // namespace vesk::paint
