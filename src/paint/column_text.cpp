#include "paint/column_text.h"

#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>
#include <vector>

#include "base/utf8.h"
#include "text/graphemes.h"
#include "text/unicode.h"

namespace vesk::paint {
namespace {

using render::kTextAscentRatio;
using render::round_coordinates;

enum class Posture : std::uint8_t { Upright, Cornered, Turned };

// The host draws horizontal glyphs only, so the vertical forms of punctuation are made by turning or moving them.
Posture posture_of(char32_t c) {
  constexpr std::u32string_view kTurned = U"「」『』()（）〔〕［］[]{}｛｝〈〉《》【】〖〗…‥ー―—–~〜～＝=";
  constexpr std::u32string_view kCornered = U"、。，．";
  if (kTurned.contains(c) || text::vertical_orientation(c) == text::VerticalOrientation::Rotated) {
    return Posture::Turned;
  }
  return kCornered.contains(c) ? Posture::Cornered : Posture::Upright;
}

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
  auto cluster = run.clusters.begin();
  for (const Utf8Char c : Chars(run.text)) {
    const std::size_t offset = run.first_byte + c.offset;
    while (cluster != run.clusters.end() && cluster->byte_offset < offset) ++cluster;
    const bool is_placed = cluster != run.clusters.end() && cluster->byte_offset == offset;
    if ((graphemes.starts_cluster(c.value) && is_placed) || cells.empty()) {
      cells.push_back({.start = c.offset,
                       .top = top + (is_placed ? cluster->x : 0),
                       .posture = run.is_turned ? Posture::Turned : posture_of(c.value)});
    }
    cells.back().end = c.end();
  }
  return cells;
}

// One command for cells that follow each other; `left` is their left edge.
render::command::DecoratedText cell_command(const ColumnText& run, std::span<const Cell> cells, double left,
                                            double last_cell_length) {
  const double size = run.paint->font_size;
  const std::size_t start = cells.front().start;
  const double top = std::fmin(cells.front().top, cells.back().top);
  const double length = std::fabs(cells.back().top - cells.front().top) + last_cell_length;
  render::DisplayTextCommand command{.text = std::string(run.text.substr(start, cells.back().end - start)),
                                     .paint = run.paint,
                                     .rect = round_coordinates(Rect{left, top, size, length}),
                                     .link = run.link};
  command.clusters.reserve(cells.size());
  for (const Cell& cell : cells) {
    Point pen{left, cell.top + kTextAscentRatio * size};
    if (cell.posture == Posture::Cornered) pen = pen + Point{0.5 * size, -0.6 * size};
    command.clusters.push_back({static_cast<std::uint32_t>(cell.start - start), pen});
  }
  return {std::move(command)};
}

void append_turned_cell(PagePainter& painter, const ColumnText& run, const Cell& cell, double left) {
  const double size = run.paint->font_size;
  const double rounded_size = render::round_coordinate(size);
  painter.append(render::command::Save{});
  painter.append(render::command::Transform{.ops = {render::transform::Rotate{std::numbers::pi / 2}},
                                            .origin = round_coordinates(Point{left + size / 2, cell.top + size / 2}),
                                            .reference = {rounded_size, rounded_size}});
  painter.append(cell_command(run, {&cell, 1}, left, size));
  painter.append(render::command::Restore{});
}

}  // namespace

Rect base_band(const layout::LineFragment& line, Point start) {
  return {start.x, start.y + line.excess, 0, line.height - line.excess};
}

void append_column_text(PagePainter& painter, const Rect& band, const ColumnText& text) {
  const Rect column = painter.to_page(band);
  const double size = text.paint->font_size;
  const double left = column.x + (column.width - size) / 2;
  const double pitch = size + text.paint->letter_spacing.value_or(0);

  std::vector<Cell> cells = cut_into_cells(text, column.y);
  std::erase_if(cells, [&](const Cell& cell) { return !painter.may_show_down(cell.top, pitch, *text.paint); });
  auto standing = cells.begin();
  const auto flush_until = [&](auto end) {
    if (standing != end) painter.append(cell_command(text, {standing, end}, left, pitch));
  };
  for (auto cell = cells.begin(); cell != cells.end(); ++cell) {
    if (cell->posture != Posture::Turned) continue;
    flush_until(cell);
    append_turned_cell(painter, text, *cell, left);
    standing = cell + 1;
  }
  flush_until(cells.end());
}

}  // namespace vesk::paint
