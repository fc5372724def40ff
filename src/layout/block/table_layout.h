// Stacking the rows of a table. The table's own padding is left to the flow that holds it.
#pragma once

#include <optional>

#include "layout/block/layout_pass.h"
#include "layout/block/table_grid.h"

namespace vesk::layout {

struct TableSpace {
  double available = 0;  // From the table's top to the end of the page.
  std::optional<double> fragmentainer_block_size;
  bool force_progress = false;  // The table is the first thing on its page, and would find no more room on the next.
};

LayoutResult<BoxFragment> layout_table(const LayoutPass& pass, const TableGridLayout& grid);

// The rows that fit, or nothing when none does. A row of one cell breaks inside it. A row of several moves to the next
// page whole, unless it is too tall for an empty page: then its cells break side by side, as parallel flows.
// The path of a table's token is the row: for a split single-cell row then the cell and the cell's own path, and for a
// row whose cells broke, the token lists each cell that goes on.
LayoutResult<std::optional<LayoutOutcome>> layout_table_in_fragmentainer(const LayoutPass& pass,
                                                                         const TableGridLayout& grid,
                                                                         const TableSpace& space,
                                                                         const BreakToken* token);

}  // namespace vesk::layout
