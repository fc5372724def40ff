#include "layout/block/table_grid.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "base/arithmetic.h"
#include "base/result.h"
#include "layout/block/column_widths.h"
#include "layout/block/intrinsic_sizes.h"
#include "layout/block/sizing.h"

namespace vesk::layout {
namespace {

// Spans stop counting beyond this column, or a few bytes of markup could ask for millions of columns.
constexpr std::size_t kLastSpanningColumn = 10'000;
constexpr std::size_t kMaxSpan = 1000;  // HTML §4.9.11

struct SpannedCell {
  FormattingNodeId node;
  std::size_t row = 0;
  std::size_t start_column = 0;
  std::size_t span = 1;
  std::size_t row_span = 1;

  std::size_t end_column() const { return start_column + span; }
  std::size_t end_row() const { return row + row_span; }
};

// The columns that cells from rows above still cover (HTML's table model): a later cell takes the first column that is
// free in its row. Each covered column knows where the cell that covers it ends, so a run of them is passed at once.
class CoveredColumns {
 public:
  std::size_t first_free(std::size_t column, std::size_t row) const {
    while (column < covers_.size() && covers_[column].end_row > row) column = covers_[column].end_column;
    return column;
  }

  // Cells that overlap, which only faulty markup makes, leave each column to the one that covers it longest.
  void cover(const SpannedCell& cell) {
    if (cell.row_span < 2) return;
    if (covers_.size() < cell.end_column()) covers_.resize(cell.end_column());
    for (Cover& cover : std::span(covers_).subspan(cell.start_column, cell.span)) {
      if (cell.end_row() > cover.end_row) cover = {cell.end_row(), cell.end_column()};
    }
  }

 private:
  struct Cover {
    std::size_t end_row = 0;
    std::size_t end_column = 0;
  };
  std::vector<Cover> covers_;
};

LayoutResult<std::vector<SpannedCell>> assign_columns(const FormattingTree& tree,
                                                      std::span<const FormattingNodeId> rows) {
  std::vector<SpannedCell> cells;
  CoveredColumns covered;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const FormattingNode& row_node = tree.node(rows[row]);
    if (!row_node.is<TableRow>()) return invalid_layout("table children must be rows");
    std::size_t column = 0;
    for (const FormattingNodeId id : row_node.children) {
      const auto* cell = tree.node(id).as<TableCell>();
      if (!cell) return invalid_layout("table-row children must be cells");
      column = covered.first_free(column, row);
      const std::size_t span = column > kLastSpanningColumn ? 1 : std::clamp<std::size_t>(cell->col_span, 1, kMaxSpan);
      const std::size_t row_span = std::clamp<std::size_t>(cell->row_span, 1, rows.size() - row);
      cells.push_back({id, row, column, span, row_span});
      covered.cover(cells.back());
      column += span;
    }
  }
  return cells;
}

// The rows that cells spanning rows tie together, from each first row to the first row that none of them reaches.
void bind_rows(std::vector<TableGridRow>& rows) {
  for (std::size_t first = 0; first < rows.size();) {
    std::size_t end = first + 1;
    for (std::size_t row = first; row < end; ++row) {
      for (const TableGridCell& cell : rows[row].cells) end = std::max<std::size_t>(end, row + cell.row_span);
    }
    rows[first].bound_rows = static_cast<std::uint32_t>(end - first);
    first = end;
  }
}

// What a cell asks of each column that it spans. Lengths are shared among them; a percentage is not.
LayoutResult<TableColumnInput> column_request(const LayoutPass& pass, const SpannedCell& cell) {
  VESK_TRY(content, intrinsic_contribution(pass, cell.node));
  VESK_TRY(style, container_layout_style(pass.tree, cell.node));
  const double padding = definite_horizontal_padding(*style);
  const auto share = [&](double width) { return (width + padding) / static_cast<double>(cell.span); };

  TableColumnInput request{share(content.min_content), share(content.max_content)};
  if (const auto width = style->width.as_value()) {
    if (width->is_length()) request.specified = share(width->length());
    if (width->is_percentage() && width->percentage() > 0) request.percentage = width->percentage();
  }
  return request;
}

void raise_to(std::optional<double>& value, std::optional<double> least) {
  if (least) value = std::fmax(value.value_or(*least), *least);
}

LayoutResult<std::vector<TableColumnInput>> measure_columns(const LayoutPass& pass,
                                                            std::span<const SpannedCell> cells) {
  std::vector<TableColumnInput> columns;
  for (const SpannedCell& cell : cells) {
    VESK_TRY(request, column_request(pass, cell));
    if (columns.size() < cell.end_column()) columns.resize(cell.end_column());
    for (TableColumnInput& column : std::span(columns).subspan(cell.start_column, cell.span)) {
      column.min = std::fmax(column.min, request.min);
      column.max = std::fmax(column.max, request.max);
      raise_to(column.specified, request.specified);
      raise_to(column.percentage, request.percentage);
    }
  }
  // A fixed width stands in place of what the content would like.
  for (TableColumnInput& column : columns) column.max = std::fmax(column.specified.value_or(column.max), column.min);
  return columns;
}

// The start edge of each column, and last the table's end edge. The last column takes up what snapping leaves over.
std::vector<double> column_edges(std::span<const double> widths, double target, double spacing) {
  std::vector<double> edges{spacing};
  double used = 0;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    const double width = i + 1 < widths.size() ? floor_to_grid(widths[i]) : non_negative(floor_to_grid(target - used));
    used += width;
    edges.push_back(edges.back() + width + spacing);
  }
  return edges;
}

LayoutResult<TableGridLayout> build_grid(const LayoutPass& pass, FormattingNodeId table, double inline_size) {
  TableGridLayout grid{.table = table, .inline_size = inline_size};
  const std::span<const FormattingNodeId> rows = pass.tree.node(table).children;
  VESK_TRY(cells, assign_columns(pass.tree, rows));
  if (cells.empty()) return grid;

  VESK_TRY(columns, measure_columns(pass, cells));
  VESK_TRY(style, container_layout_style(pass.tree, table));
  const double spacing = style->border_spacing.horizontal.value();
  const double available = non_negative(inline_size - static_cast<double>(columns.size() + 1) * spacing);
  const double target = style->width.as_value() ? std::fmax(minimum_table_width(columns), available)
                                                : assignable_table_width(columns, available);
  const std::vector<double> edges = column_edges(distribute_columns(columns, target), target, spacing);

  grid.table_width = edges.back();
  grid.horizontal_spacing = spacing;
  grid.vertical_spacing = style->border_spacing.vertical.value();
  // Cells are placed in the rows, which lie inside the spacing at the table's sides. A right-to-left table counts its
  // columns from its right side (CSS 2.1 §17.5), and its cells stay in document order.
  const double row_width = grid.table_width - 2 * spacing;
  const auto* content = pass.tree.node(table).as<Table>();
  const bool is_right_to_left = content && content->direction == style::Direction::Rtl;
  for (const FormattingNodeId row : rows) grid.rows.push_back({row, {}});
  for (const SpannedCell& cell : cells) {
    const double start = edges[cell.start_column] - spacing;
    const double width = edges[cell.end_column()] - edges[cell.start_column] - spacing;
    grid.rows[cell.row].cells.push_back({cell.node, is_right_to_left ? row_width - start - width : start, width,
                                         static_cast<std::uint32_t>(cell.row_span)});
  }
  bind_rows(grid.rows);
  return grid;
}

}  // namespace

LayoutResult<IntrinsicInlineSizes> table_content_sizes(const LayoutPass& pass, FormattingNodeId table) {
  VESK_TRY(cells, assign_columns(pass.tree, pass.tree.node(table).children));
  if (cells.empty()) return IntrinsicInlineSizes{};
  VESK_TRY(columns, measure_columns(pass, cells));
  VESK_TRY(style, container_layout_style(pass.tree, table));
  const double spacing = style->border_spacing.horizontal.value() * static_cast<double>(columns.size() + 1);
  IntrinsicInlineSizes sizes{spacing, spacing};
  for (const TableColumnInput& column : columns) {
    sizes.min_content += column.min;
    sizes.max_content += column.max;
  }
  return sizes;
}

LayoutResult<std::shared_ptr<const TableGridLayout>> table_grid(const LayoutPass& pass, FormattingNodeId table,
                                                                double inline_size) {
  if (auto known = pass.measurements.table_grids.find(table, inline_size)) return *std::move(known);
  VESK_TRY(built, build_grid(pass, table, inline_size));
  auto grid = std::make_shared<const TableGridLayout>(std::move(built));
  pass.measurements.table_grids.remember(table, inline_size, grid);
  return grid;
}

}  // namespace vesk::layout
