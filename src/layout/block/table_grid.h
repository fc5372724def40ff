#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "layout/block/layout_pass.h"

namespace vesk::layout {

// A cell's place in the row where it starts, `x` from the row's left side whatever the table's direction. Its width
// includes the spacing between the columns that it spans, and it covers `row_span` rows, which never reach past the
// table's last.
struct TableGridCell {
  FormattingNodeId node;
  double x = 0;
  double width = 0;
  std::uint32_t row_span = 1;
};

struct TableGridRow {
  FormattingNodeId node;
  std::vector<TableGridCell> cells;
  // The rows from this one on that cells spanning rows hold together, so that they are laid out as one piece. It is 1
  // for a row that no such cell ties to the next, and for every row inside such a run but the first.
  std::uint32_t bound_rows = 1;
};

// The horizontal geometry of a table, which is the same on every page. A table without cells has no rows and no size.
struct TableGridLayout {
  FormattingNodeId table;
  double inline_size = 0;  // What the table was offered.
  double table_width = 0;
  double horizontal_spacing = 0;
  double vertical_spacing = 0;
  std::vector<TableGridRow> rows;
};

// The narrowest and the widest the columns and the spacing between them can be, without the table's own padding.
LayoutResult<IntrinsicInlineSizes> table_content_sizes(const LayoutPass& pass, FormattingNodeId table);

// A table with a `width` fills `inline_size`; any other shrinks to fit. Neither gets narrower than its content allows.
LayoutResult<std::shared_ptr<const TableGridLayout>> table_grid(const LayoutPass& pass, FormattingNodeId table,
                                                                double inline_size);

}  // namespace vesk::layout
