// Sorts the children of a table into captions, columns and rows. Row groups are flattened in document order, columns
// and their groups are only counted, and whatever else would be shown is given an anonymous row (after CSS 2.1
// §17.2.1).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "layout/bridge/block_source.h"
#include "layout/bridge/builder_styles.h"

namespace vesk::layout {

struct TableOutline {
  struct Row {
    // For an anonymous row this is the table or row group, with only the children that the row's cells hold.
    BlockSource source;
    bool is_anonymous = false;
    // Rows of one group share it, and so do the rows between two groups. A cell spans rows of its own group only.
    std::uint32_t group = 0;
  };

  // A `col`, or a column group with the columns of its own `col` elements or else those of its `span`.
  struct Columns {
    std::string_view tag;
    source::NodeId node;
    std::uint32_t first = 0;
    std::uint32_t count = 1;
  };

  std::vector<BlockSource> captions;
  std::vector<Columns> columns;  // Each group after its own columns.
  std::vector<Row> rows;
  bool has_own_rows = false;  // Not all of them are anonymous.
};

TableOutline outline_table(const BlockSource& table, const BuilderStyles& styles);

// Whether an element is shown as a table cell, or as a row or a group of rows, which outside a table are given one of
// their own.
bool is_table_cell(std::optional<style::LayoutDisplay> display);
bool is_row_or_group(std::optional<style::LayoutDisplay> display);

}  // namespace vesk::layout
