// Sorts the children of a table into captions and rows. Row groups are flattened in document order, columns are
// ignored, and whatever else would be shown is given an anonymous row (after CSS 2.1 §17.2.1).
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

  std::vector<BlockSource> captions;
  std::vector<Row> rows;
  bool has_own_rows = false;  // Not all of them are anonymous.
};

TableOutline outline_table(const BlockSource& table, const BuilderStyles& styles);

// Whether an element is shown as a table cell, or as a row or a group of rows, which outside a table are given one of
// their own.
bool is_table_cell(std::optional<style::LayoutDisplay> display);
bool is_row_or_group(std::optional<style::LayoutDisplay> display);

}  // namespace vesk::layout
