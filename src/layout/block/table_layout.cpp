#include "layout/block/table_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "base/arithmetic.h"
#include "base/result.h"
#include "layout/block/block_flow.h"
#include "layout/block/resume.h"
#include "layout/block/sizing.h"
#include "layout/block/unbroken_box.h"

namespace vesk::layout {
namespace {

// The share of a row's spare height that goes above a cell's content. Baselines are not aligned.
double share_above(style::CellVerticalAlign align) {
  if (align == style::CellVerticalAlign::Middle) return 0.5;
  return align == style::CellVerticalAlign::Bottom ? 1 : 0;
}

BoxFragment empty_row_box(const TableGridLayout& grid, const TableGridRow& row) {
  return {.x = grid.horizontal_spacing,
          .width = non_negative(grid.table_width - 2 * grid.horizontal_spacing),
          .node = row.node};
}

void add_cell(BoxFragment& row, const TableGridCell& cell, BoxFragment content) {
  content.x = cell.x;
  row.height = std::fmax(row.height, content.height);
  row.children.emplace_back(std::move(content));
}

// A cell fills the height of the rows that it covers, its content placed by its vertical alignment.
LayoutResult<void> align_cell(const LayoutPass& pass, BoxFragment& cell, double height) {
  VESK_TRY(style, container_layout_style(pass.tree, cell.node));
  const double shift = non_negative(height - cell.height) * share_above(style->cell_vertical_align);
  if (shift > 0) translate_children(cell, 0, shift);
  cell.height = height;
  return {};
}

// Rows grow until the cell fits in the rows that it spans, in proportion to their heights, or the last of them when
// none has any (CSS 2.1 §17.5.3).
void make_room(std::span<double> heights, double needed) {
  double total = 0;
  for (const double height : heights) total += height;
  if (!(needed > total)) return;
  if (!(total > 0)) {
    heights.back() += needed;
    return;
  }
  const double excess = needed - total;
  double given = 0;
  for (double& height : heights.first(heights.size() - 1)) {
    const double share = floor_to_grid(excess * height / total);
    height += share;
    given += share;
  }
  heights.back() += excess - given;
}

// The rows from `first` that cells spanning rows hold together, each as tall as its own cells ask and taller where a
// spanning cell needs the room. A cell covers the rows that it spans, and the spacing between them; a span that reaches
// past `count` rows is cut there.
LayoutResult<std::vector<BoxFragment>> layout_rows(const LayoutPass& pass, const TableGridLayout& grid,
                                                   std::uint32_t first, std::uint32_t count) {
  const auto spanned = [&](std::uint32_t row, const TableGridCell& cell) {
    return std::min(cell.row_span, first + count - row);
  };
  std::vector<BoxFragment> rows;
  std::vector<double> heights(count);
  for (std::uint32_t row = first; row < first + count; ++row) {
    BoxFragment& row_box = rows.emplace_back(empty_row_box(grid, grid.rows[row]));
    row_box.children.reserve(grid.rows[row].cells.size());
    for (const TableGridCell& cell : grid.rows[row].cells) {
      VESK_TRY(content, layout_container(pass, cell.node, {.inline_size = cell.width}, nullptr, ContainerRole::Child));
      content.fragment.x = cell.x;
      if (spanned(row, cell) == 1) heights[row - first] = std::fmax(heights[row - first], content.fragment.height);
      row_box.children.emplace_back(std::move(content.fragment));
    }
  }
  const auto covered = [&](std::uint32_t row, std::uint32_t span) {
    return std::span(heights).subspan(row - first, span);
  };
  const double spacing = grid.vertical_spacing;
  for (std::uint32_t row = first; row < first + count; ++row) {
    for (std::size_t i = 0; i < grid.rows[row].cells.size(); ++i) {
      const std::uint32_t span = spanned(row, grid.rows[row].cells[i]);
      if (span == 1) continue;
      const double cell_height = std::get<BoxFragment>(rows[row - first].children[i]).height;
      make_room(covered(row, span), cell_height - static_cast<double>(span - 1) * spacing);
    }
  }
  for (std::uint32_t row = first; row < first + count; ++row) {
    BoxFragment& row_box = rows[row - first];
    row_box.height = heights[row - first];
    for (std::size_t i = 0; i < row_box.children.size(); ++i) {
      const std::uint32_t span = spanned(row, grid.rows[row].cells[i]);
      double height = static_cast<double>(span - 1) * spacing;
      for (const double row_height : covered(row, span)) height += row_height;
      VESK_CHECK(align_cell(pass, std::get<BoxFragment>(row_box.children[i]), height));
    }
  }
  return rows;
}

// A row on its own, whose cells all end in it.
LayoutResult<BoxFragment> layout_table_row(const LayoutPass& pass, const TableGridLayout& grid, std::uint32_t index) {
  VESK_TRY(rows, layout_rows(pass, grid, index, 1));
  return std::move(rows.front());
}

auto unbroken_row(const LayoutPass& pass, const TableGridLayout& grid, std::uint32_t index) {
  return UnbrokenBox(pass.measurements, grid.rows[index].node, grid.inline_size,
                     [&pass, &grid, index] { return layout_table_row(pass, grid, index); });
}

// There is spacing above the first row, but not above the first row of a later page.
BoxFragment empty_table_box(const TableGridLayout& grid, const BreakToken* token) {
  return {.width = grid.table_width, .height = token ? 0 : grid.vertical_spacing, .node = grid.table};
}

void append_row(BoxFragment& table, BoxFragment row, double spacing_below) {
  row.y = table.height;
  table.height = table.height + row.height + spacing_below;
  table.children.emplace_back(std::move(row));
}

double height_of(std::span<const BoxFragment> rows, double spacing) {
  double height = static_cast<double>(rows.size() - 1) * spacing;
  for (const BoxFragment& row : rows) height += row.height;
  return height;
}

// The part of a table that goes on one page.
class TableFragmenter {
 public:
  TableFragmenter(const LayoutPass& pass, const TableGridLayout& grid, const TableSpace& space, const BreakToken* token)
      : pass_(pass), grid_(grid), space_(space), token_(token), table_(empty_table_box(grid, token)) {}

  LayoutResult<std::optional<LayoutOutcome>> run() {
    VESK_TRY(first, first_row());
    const std::optional<BreakToken> inside_cell =
        token_ && token_->path.size() > 1 ? std::optional(token_below(*token_, 2)) : std::nullopt;
    const std::span<const CellBreak> inside_cells =
        token_ && token_->path.size() == 1 ? std::span(token_->cells) : std::span<const CellBreak>();

    for (std::uint32_t index = first; index < grid_.rows.size(); index = next_row_) {
      VESK_CHECK(pass_.cancel.check());
      next_row_ = index + 1;
      Step step = index != first          ? place_rows(index)
                  : inside_cell           ? split_row(index, &*inside_cell)
                  : !inside_cells.empty() ? split_cells(index, inside_cells)
                                          : place_rows(index);
      VESK_TRY(stop, std::move(step));
      if (!stop) continue;
      if (table_.children.empty()) return std::nullopt;
      return LayoutOutcome{std::move(table_), std::move(stop)};
    }
    return LayoutOutcome{std::move(table_)};
  }

 private:
  // The token with which the table stops at a row, or nothing to go on.
  using Step = LayoutResult<std::optional<BreakToken>>;

  LayoutResult<std::uint32_t> first_row() const {
    if (!token_ || grid_.rows.empty()) return 0;
    if (token_->path.empty()) return invalid_layout("a table break token must name the interrupted row");
    const PathStep row = token_->path.front();
    if (!names_child(row, pass_.tree.node(grid_.table).children)) {
      return invalid_layout("table break token names a foreign row");
    }
    if (token_->path.size() > 1 && grid_.rows[row.child_index].cells.size() != 1) {
      return invalid_layout("a table break token resumes inside a cell only in a single-cell row");
    }
    if (token_->path.size() == 1 && !token_->cells.empty()) VESK_CHECK(check_cells(row));
    return row.child_index;
  }

  // The cells of a row that broke side by side are its own, each named once and in order.
  LayoutResult<void> check_cells(PathStep row) const {
    const std::span<const FormattingNodeId> cells = pass_.tree.node(row.node).children;
    for (std::size_t i = 0; i < token_->cells.size(); ++i) {
      const PathStep cell = token_->cells[i].cell;
      if (!names_child(cell, cells)) return invalid_layout("table break token names a foreign cell");
      if (i > 0 && !(token_->cells[i - 1].cell.child_index < cell.child_index)) {
        return invalid_layout("a table break token lists a row's cells once each, in order");
      }
    }
    return {};
  }

  bool must_place() const { return space_.force_progress && table_.children.empty(); }

  // Rows that cells spanning rows hold together go on one page, unless they are too tall for a page. Then the rows go
  // on one by one, and each spanning cell stays in its first row, which grows to hold it and may break.
  Step place_rows(std::uint32_t index) {
    const std::uint32_t count = grid_.rows[index].bound_rows;
    if (count == 1) return place_row(index);
    VESK_TRY(rows, layout_rows(pass_, grid_, index, count));
    const double height = height_of(rows, grid_.vertical_spacing);
    if (table_.height + height > space_.available) {
      const bool fits_a_page = !space_.fragmentainer_block_size || !(height > *space_.fragmentainer_block_size);
      if (fits_a_page && !must_place()) return token_before({grid_.rows[index].node, index});
      return place_row(index);
    }
    for (BoxFragment& row : rows) append_row(table_, std::move(row), grid_.vertical_spacing);
    next_row_ = index + count;
    return std::nullopt;
  }

  Step place_row(std::uint32_t index) {
    const TableGridRow& row = grid_.rows[index];
    auto whole = unbroken_row(pass_, grid_, index);
    VESK_TRY(height, whole.height());
    if (table_.height + height > space_.available) {
      if (row.cells.size() == 1) return split_row(index, nullptr);
      // Its cells break side by side where the page ends, as blocks do, when some room is left.
      if (!must_place() && !(space_.available - table_.height > 0)) return token_before({row.node, index});
      return split_cells(index, {});
    }
    VESK_TRY(row_box, whole.take());
    append_row(table_, std::move(row_box), grid_.vertical_spacing);
    return std::nullopt;
  }

  Step split_row(std::uint32_t index, const BreakToken* cell_token) {
    const TableGridRow& row = grid_.rows[index];
    const TableGridCell& cell = row.cells.front();
    // A cell that has to make progress is told that its space is a whole page.
    const double room = non_negative(space_.available - table_.height);
    const LayoutConstraints constraints{
        .available_block_size = room,
        .fragmentainer_block_size = must_place() ? room : space_.fragmentainer_block_size,
        .inline_size = cell.width};
    VESK_TRY(content, layout_container(pass_, cell.node, constraints, cell_token, ContainerRole::Child));
    auto& [fragment, rest, escaped_floats] = content;

    const bool nothing_fitted = rest && fragment.children.empty() && !(fragment.height > 0);
    if (nothing_fitted && !must_place()) return token_before({row.node, index});

    BoxFragment row_box = empty_row_box(grid_, row);
    add_cell(row_box, cell, std::move(fragment));
    append_row(table_, std::move(row_box), rest ? 0 : grid_.vertical_spacing);
    if (!rest) return std::nullopt;
    return lift_token(lift_token(*std::move(rest), {cell.node, 0}), {row.node, index});
  }

  // Each cell goes down to the end of the page, or to its own end. A row that ends here is as tall as its tallest cell;
  // one that goes on fills the page. `resumed` holds the cells that earlier pages did not finish, and is empty on the
  // row's first page. Cells are not aligned in a row that breaks. A row of which no cell puts anything on the page
  // waits for the next one, unless the page has to take it.
  Step split_cells(std::uint32_t index, std::span<const CellBreak> resumed) {
    const TableGridRow& row = grid_.rows[index];
    const bool first_page = resumed.empty();
    const double room = non_negative(space_.available - table_.height);
    const std::optional<double> page = must_place() ? room : space_.fragmentainer_block_size;

    BoxFragment row_box = empty_row_box(grid_, row);
    row_box.children.reserve(row.cells.size());
    BreakToken rest = token_before({row.node, index});
    bool progress = first_page && must_place();
    // On its first page, a row breaks only where each cell either ends or puts some of its content on the page.
    bool each_cell_begun = true;
    for (std::uint32_t i = 0; i < row.cells.size(); ++i) {
      const TableGridCell& cell = row.cells[i];
      const bool goes_on = !resumed.empty() && resumed.front().cell.child_index == i;
      if (!first_page && !goes_on) {
        add_cell(row_box, cell, {.width = cell.width, .node = cell.node});
        continue;
      }
      const BreakToken* cell_token = goes_on ? &resumed.front().token : nullptr;
      if (goes_on) resumed = resumed.subspan(1);
      const LayoutConstraints constraints{
          .available_block_size = room, .fragmentainer_block_size = page, .inline_size = cell.width};
      VESK_TRY(content, layout_container(pass_, cell.node, constraints, cell_token, ContainerRole::Child));
      auto& [fragment, cell_rest, escaped_floats] = content;
      const bool placed = !fragment.children.empty();
      each_cell_begun = each_cell_begun && (placed || !cell_rest);
      progress = progress || (first_page ? placed : !cell_rest || placed || fragment.height > 0);
      if (cell_rest) rest.cells.push_back({{cell.node, i}, *std::move(cell_rest)});
      add_cell(row_box, cell, std::move(fragment));
    }
    // A row that a float above it holds back waits where it was.
    if (first_page && !must_place() && !(progress && each_cell_begun)) return token_before({row.node, index});
    if (!progress) return rest;

    const bool ends_here = rest.cells.empty();
    if (!ends_here) row_box.height = std::fmax(row_box.height, room);
    for (Fragment& child : row_box.children) std::get<BoxFragment>(child).height = row_box.height;
    append_row(table_, std::move(row_box), ends_here ? grid_.vertical_spacing : 0);
    if (ends_here) return std::nullopt;
    return rest;
  }

  const LayoutPass& pass_;
  const TableGridLayout& grid_;
  TableSpace space_;
  const BreakToken* token_;
  BoxFragment table_;
  std::uint32_t next_row_ = 0;
};

}  // namespace

LayoutResult<BoxFragment> layout_table(const LayoutPass& pass, const TableGridLayout& grid) {
  BoxFragment table = empty_table_box(grid, nullptr);
  for (std::uint32_t index = 0; index < grid.rows.size(); index += grid.rows[index].bound_rows) {
    VESK_CHECK(pass.cancel.check());
    if (grid.rows[index].bound_rows == 1) {
      VESK_TRY(row_box, unbroken_row(pass, grid, index).take());
      append_row(table, std::move(row_box), grid.vertical_spacing);
      continue;
    }
    VESK_TRY(rows, layout_rows(pass, grid, index, grid.rows[index].bound_rows));
    for (BoxFragment& row : rows) append_row(table, std::move(row), grid.vertical_spacing);
  }
  return table;
}

LayoutResult<std::optional<LayoutOutcome>> layout_table_in_fragmentainer(const LayoutPass& pass,
                                                                         const TableGridLayout& grid,
                                                                         const TableSpace& space,
                                                                         const BreakToken* token) {
  return TableFragmenter(pass, grid, space, token).run();
}

}  // namespace vesk::layout
