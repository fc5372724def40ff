#include "paint/box.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace vesk::paint {
namespace {

using layout::BoxFragment;
using render::BorderStyle;
using render::ReaderBorderEdge;
using render::ReaderColor;
using render::round_coordinates;
using render::command::Block;
using render::command::Rule;

// A quarter turn clockwise: the top becomes the right side, and the left side the top.
template <typename T>
Edges<T> turned(const Edges<T>& sides) {
  return {.top = sides.left, .right = sides.top, .bottom = sides.right, .left = sides.bottom};
}

// The block as it stands on the page. Shadows and background images keep their direction, as in CSS.
Block on_page(const PagePainter& painter, Block block) {
  block.rect = round_coordinates(painter.to_page(block.rect));
  if (!painter.column()) return block;
  if (block.border_widths) block.border_widths = turned(*block.border_widths);
  if (block.paint.borders) block.paint.borders = turned(*block.paint.borders);
  if (auto* corners = std::get_if<render::Corners<double>>(&block.paint.radius)) {
    *corners = {corners->bottom_left, corners->top_left, corners->top_right, corners->bottom_right};
  }
  return block;
}

std::vector<const BoxFragment*> child_boxes(const BoxFragment& box) {
  std::vector<const BoxFragment*> boxes;
  for (const layout::Fragment& child : box.children) {
    if (const auto* nested = std::get_if<BoxFragment>(&child)) boxes.push_back(nested);
  }
  return boxes;
}

// Paints `band` as one rule for each cell of the row, from left to right. A right-to-left row holds its cells from
// right to left.
void append_cell_rules(PagePainter& painter, const Rect& band, const BoxFragment& row, const ReaderBorderEdge& edge) {
  double start = band.x;
  const auto rule_until = [&](double end) {
    if (!(end > start)) return;
    const Rect rect{start, band.y, end - start, band.height};
    painter.append(Rule{round_coordinates(painter.to_page(rect)), *edge.color, edge.style});
    start = end;
  };
  std::vector<double> cell_ends;
  for (const BoxFragment* cell : child_boxes(row)) cell_ends.push_back(band.x + row.x + cell->x + cell->width);
  std::ranges::sort(cell_ends);
  if (!cell_ends.empty()) cell_ends.pop_back();
  for (const double end : cell_ends) rule_until(end);
  rule_until(band.right());
}

// Collapsed borders belong to the cells, so the dots and dashes along a table's top and bottom begin anew at each. The
// edges that are painted so are taken out of the block.
void split_collapsed_borders(PagePainter& painter, const BoxFragment& table, Block& block) {
  if (!block.paint.borders || !block.border_widths) return;
  auto& edges = *block.paint.borders;
  auto& widths = *block.border_widths;
  const std::vector<const BoxFragment*> rows = child_boxes(table);
  const auto split = [&](ReaderBorderEdge& edge, double& width, double y, const BoxFragment& row) {
    if (!edge.color || !(width > 0) || (edge.style != BorderStyle::Dotted && edge.style != BorderStyle::Dashed)) return;
    append_cell_rules(painter, {block.rect.x, y, block.rect.width, width}, row, edge);
    edge.color.reset();
    width = 0;
  };
  if (!rows.empty()) {
    split(edges.top, widths.top, block.rect.y, *rows.front());
    split(edges.bottom, widths.bottom, block.rect.bottom() - widths.bottom, *rows.back());
  }
  if (edges.top.color || edges.right.color || edges.bottom.color || edges.left.color) return;
  block.paint.borders.reset();
  if (widths == Edges<double>{}) block.border_widths.reset();
}

// A groove or ridge is painted solid in its outer shade; this lays the other shade over its inner half.
void append_inner_halves(PagePainter& painter, const Rect& page_rect, const Edges<double>& widths,
                         const Edges<std::optional<ReaderColor>>& colors) {
  const auto fill = [&](const std::optional<ReaderColor>& color, const Rect& strip) {
    if (!color || !strip.has_area()) return;
    painter.append(Block{round_coordinates(strip), render::ReaderBlockPaint::filled(*color)});
  };
  const Rect box = render::snap_to_pixels(page_rect);
  const auto [top, right, bottom, left] = widths;
  const double across = box.width - left - right;
  const double down = box.height - top - bottom;
  fill(colors.top, {box.x + left, box.y + top / 2, across, top / 2});
  fill(colors.right, {box.right() - right, box.y + top, right / 2, down});
  fill(colors.bottom, {box.x + left, box.bottom() - bottom, across, bottom / 2});
  fill(colors.left, {box.x + left / 2, box.y + top, left / 2, down});
}

double top_of(const layout::Fragment& child) {
  return std::visit([](const auto& fragment) { return fragment.y; }, child);
}

double bottom_of(const layout::Fragment& child) {
  return std::visit([](const auto& fragment) { return fragment.y + fragment.height; }, child);
}

// The part of the body's box on this page, which lies inside its margins: those at its sides on every page, the top
// one where it begins and the bottom one where it ends. Layout sets its first child below its top margin on the first
// page, and what goes on from the page before at the very top of the next; it gives the body room for its bottom
// margin below all that it holds only where it ends.
Rect inside_body_margins(const BoxFragment& body, const Rect& rect,
                         const style::PhysicalSides<style::LengthPercentage>& margins) {
  constexpr double kTolerance = 0.5;
  const auto used = [&](const style::LengthPercentage& margin) { return std::fmax(margin.resolve(rect.width), 0); };
  const double top = used(margins.top);
  const double bottom = used(margins.bottom);
  double content_bottom = 0;
  for (const layout::Fragment& child : body.children) content_bottom = std::fmax(content_bottom, bottom_of(child));
  const bool begins = body.children.empty() || top_of(body.children.front()) >= top - kTolerance;
  const bool ends = body.children.empty() || body.height - content_bottom >= bottom - kTolerance;
  const double inner_top = begins ? top : 0;
  const double inner_bottom = ends ? std::fmax(body.height - bottom, inner_top) : body.height;
  const double left = used(margins.left);
  const double width = std::fmax(rect.width - left - used(margins.right), 0);
  return {rect.x + left, rect.y + inner_top, width, inner_bottom - inner_top};
}

// `rect` is the box's border box, which the block may lie inside of.
void append_block(PagePainter& painter, Block block, const Rect& rect, const layout::BoxPaintPlan& plan) {
  if (block.paint.is_empty()) return;
  block = on_page(painter, std::move(block));
  const Edges<double> widths = block.border_widths.value_or(Edges<double>{});
  painter.append(std::move(block));
  append_inner_halves(painter, painter.to_page(rect), widths,
                      painter.column() ? turned(plan.inner_halves) : plan.inner_halves);
}

}  // namespace

void append_rule_command(PagePainter& painter, const Rect& rect, const layout::RulePaint& rule) {
  const double thickness = std::fmin(rule.thickness, rect.height);
  if (rule.style != BorderStyle::Inset) {
    const Rect line{rect.x, rect.y, rect.width, thickness};
    painter.append(Rule{round_coordinates(painter.to_page(line)), rule.color, rule.style});
    return;
  }
  constexpr ReaderBorderEdge kShaded{ReaderColor::rgb(0x9A, 0x9A, 0x9A), BorderStyle::Solid};
  constexpr ReaderBorderEdge kLit{ReaderColor::rgb(0xEE, 0xEE, 0xEE), BorderStyle::Solid};
  const double width = render::round_coordinate(thickness);
  painter.append(on_page(painter, {.rect = rect,
                                   .paint = {.borders = Edges<ReaderBorderEdge>{kShaded, kLit, kLit, kShaded}},
                                   .border_widths = Edges<double>{width, width, width, width}}));
}

void append_box_commands(PagePainter& painter, const BoxFragment& box, const Rect& rect,
                         const layout::BoxPaintPlan& plan) {
  Block block{plan.body_margins ? inside_body_margins(box, rect, *plan.body_margins) : rect, plan.block,
              plan.border_widths};
  if (plan.border_collapse) split_collapsed_borders(painter, box, block);
  append_block(painter, std::move(block), rect, plan);
}

void append_box_commands(PagePainter& painter, const Rect& rect, const layout::BoxPaintPlan& plan) {
  append_block(painter, {rect, plan.block, plan.border_widths}, rect, plan);
}

namespace {

// Where the columns of a table meet on this page, from its rows: the edge before column i is `edges[i]`. A cell that
// spans rows from above keeps its columns in the rows below.
struct ColumnEdges {
  std::vector<std::optional<double>> at;
  double top = 0;
  double bottom = 0;
};

ColumnEdges column_edges(const PagePainter& painter, const BoxFragment& table) {
  const layout::FormattingTree& tree = painter.chapter().tree;
  const auto* content = tree.contains(table.node) ? tree.node(table.node).as<layout::Table>() : nullptr;
  const bool rtl = content && content->direction == style::Direction::Rtl;
  ColumnEdges edges{{}, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  const auto set = [&](std::size_t column, double x) {
    if (edges.at.size() <= column) edges.at.resize(column + 1);
    if (!edges.at[column]) edges.at[column] = x;
  };
  std::vector<std::uint32_t> rows_left;  // Of the cell that holds each column.
  for (const BoxFragment* row : child_boxes(table)) {
    edges.top = std::fmin(edges.top, row->y);
    edges.bottom = std::fmax(edges.bottom, row->y + row->height);
    for (std::uint32_t& left : rows_left) left -= left > 0 ? 1 : 0;
    std::size_t column = 0;
    for (const BoxFragment* cell : child_boxes(*row)) {
      while (column < rows_left.size() && rows_left[column] > 0) ++column;
      const auto* spans = tree.contains(cell->node) ? tree.node(cell->node).as<layout::TableCell>() : nullptr;
      const std::uint32_t count = spans ? std::max(spans->col_span, 1U) : 1;
      const double left = row->x + cell->x;
      const double right = left + cell->width;
      set(column, rtl ? right : left);
      set(column + count, rtl ? left : right);
      if (rows_left.size() < column + count) rows_left.resize(column + count);
      for (std::size_t spanned = column; spanned < column + count; ++spanned) {
        rows_left[spanned] = spans ? spans->row_span : 1;
      }
      column += count;
    }
  }
  return edges;
}

}  // namespace

void append_column_rules(PagePainter& painter, const BoxFragment& table, const Rect& rect,
                         const layout::BoxPaintPlan& plan) {
  if (plan.column_rules.empty()) return;
  const ColumnEdges edges = column_edges(painter, table);
  if (!(edges.bottom > edges.top)) return;
  const auto edge_at = [&](std::size_t column) { return column < edges.at.size() ? edges.at[column] : std::nullopt; };
  const auto rule = [&](const ReaderBorderEdge& edge, const Rect& strip) {
    if (!edge.color || !strip.has_area()) return;
    painter.append(
        Rule{round_coordinates(painter.to_page(strip.translated({rect.x, rect.y}))), *edge.color, edge.style});
  };
  const double height = edges.bottom - edges.top;
  for (const layout::ColumnRules& columns : plan.column_rules) {
    const auto start = edge_at(columns.first);
    const auto end = edge_at(columns.first + columns.count);
    if (!start || !end) continue;
    const double left = std::fmin(*start, *end);
    const double right = std::fmax(*start, *end);
    const auto& [top_edge, right_edge, bottom_edge, left_edge] = columns.edges;
    const auto& widths = columns.widths;
    // The top and bottom run the columns' whole width; the sides, drawn after them, cover their ends.
    const double top = std::fmin(widths.top, height);
    const double bottom = std::fmin(widths.bottom, height);
    rule(top_edge, {left, edges.top, right - left, top});
    rule(bottom_edge, {left, edges.bottom - bottom, right - left, bottom});
    rule(left_edge, {left, edges.top, widths.left, height});
    rule(right_edge, {right - widths.right, edges.top, widths.right, height});
  }
}

void append_atomic_box_commands(PagePainter& painter, const BoxFragment& box, Point origin) {
  const auto& plans = painter.chapter().node_paints;
  const auto found = plans.find(box.node);
  if (found == plans.end()) return;
  if (const auto* plan = std::get_if<layout::SharedBoxPaint>(&found->second)) {
    append_box_commands(painter, Rect{box.x, box.y, box.width, box.height}.translated(origin), **plan);
  }
}

}  // namespace vesk::paint
