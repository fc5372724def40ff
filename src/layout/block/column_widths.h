// Sharing a table's width among its columns (CSS Tables 3 §3.9).
#pragma once

#include <optional>
#include <span>
#include <vector>

namespace vesk::layout {

// What the cells of one column ask for.
struct TableColumnInput {
  double min = 0;
  double max = 0;  // Never below `min`.
  std::optional<double> specified;
  std::optional<double> percentage;  // As a fraction of the table's width.
};

double minimum_table_width(std::span<const TableColumnInput> columns);

// The width that the columns of a table without a width of its own share, when `available` is left for them.
double assignable_table_width(std::span<const TableColumnInput> columns, double available);

// A width for each column. They add up to `target`, unless the minimums exceed it.
std::vector<double> distribute_columns(std::span<const TableColumnInput> columns, double target);

}  // namespace vesk::layout
