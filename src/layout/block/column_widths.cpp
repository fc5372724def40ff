/*
 * Shares out a table's width among its columns. assignable_table_width settles how wide the table
 * may be, and distribute_columns turns a target width into one width per column. It climbs through
 * guesses that never get narrower, interpolates between the two that enclose the target, and deals
 * out by weight what is left beyond the last. Minimum widths hold throughout, so the result can be
 * wider than the target.
 */
#include "layout/block/column_widths.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <utility>

namespace vesk::layout {
namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

using Columns = std::span<const TableColumnInput>;
using Widths = std::vector<double>;

// Each guess grants the columns one more kind of request than the one before.
enum class Guess : std::uint8_t { MinContent, Percentage, Specified, MaxContent };

double sum(const Widths& widths) { return std::accumulate(widths.begin(), widths.end(), 0.0); }

// Relies on the order of the enumerators. A percentage overrides a specified width, and the
// minimum is a floor: a minimum of 40 with 25% of a target of 400 gives 100.
double guessed_width(const TableColumnInput& column, Guess guess, double target) {
  double width = column.min;
  if (column.percentage && guess >= Guess::Percentage) width = std::fmax(width, target * *column.percentage);
  if (!column.percentage && column.specified && guess >= Guess::Specified) width = std::fmax(width, *column.specified);
  if (guess == Guess::MaxContent) width = std::fmax(width, column.max);
  return width;
}

Widths guessed_widths(Columns columns, Guess guess, double target) {
  Widths widths;
  widths.reserve(columns.size());
  for (const TableColumnInput& column : columns) widths.push_back(guessed_width(column, guess, target));
  return widths;
}

Widths interpolate(Widths lower, const Widths& higher, double target) {
  const double least = sum(lower);
  const double range = sum(higher) - least;
  // Guesses that are practically equal would make the division below meaningless.
  if (range <= kEpsilon) return higher;
  // From widths of 100 and 100 towards 100 and 300, a target of 300 gives a share of 0.5, so 100
  // and 200.
  const double share = (target - least) / range;
  for (std::size_t i = 0; i < lower.size(); ++i) lower[i] += (higher[i] - lower[i]) * share;
  return lower;
}

// Width that no column asks for goes to the automatic columns; failing those, to the fixed ones; failing those, to all.
Widths excess_weights(Columns columns, const Widths& widths) {
  const auto is_automatic = [](const TableColumnInput& column) { return !column.percentage && !column.specified; };
  const auto is_fixed = [](const TableColumnInput& column) { return !column.percentage && column.specified; };
  const bool any_automatic = std::ranges::any_of(columns, is_automatic);
  const bool any_fixed = std::ranges::any_of(columns, is_fixed);

  Widths weights(columns.size());
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (any_automatic) {
      // The floor of 1 lets a column without content take part.
      weights[i] = is_automatic(columns[i]) ? std::fmax(columns[i].max, 1.0) : 0;
    } else if (any_fixed) {
      weights[i] = is_fixed(columns[i]) ? std::fmax(widths[i], 1.0) : 0;
    } else {
      // The tiny floor keeps the total above zero, so columns that are all at 0% share equally.
      weights[i] = std::fmax(columns[i].percentage.value_or(0), kEpsilon);
    }
  }
  return weights;
}

Widths distribute_excess(Columns columns, Widths widths, double target) {
  const double excess = target - sum(widths);
  const Widths weights = excess_weights(columns, widths);
  const double total = sum(weights);
  // An excess of 90 with weights 1 and 2 adds 30 and 60. A table without columns has no total and
  // is left alone.
  if (excess > 0 && total > 0) {
    for (std::size_t i = 0; i < widths.size(); ++i) widths[i] += excess * weights[i] / total;
  }
  return widths;
}

}  // namespace

double minimum_table_width(Columns columns) {
  return std::accumulate(columns.begin(), columns.end(), 0.0,
                         [](double total, const TableColumnInput& column) { return total + column.min; });
}

double assignable_table_width(Columns columns, double available) {
  double preferred = 0;
  double claimed = 0;  // The share of the table that percentages take,
  double others = 0;   // and what has to fit in the rest.
  double for_percentages = 0;
  for (const TableColumnInput& column : columns) {
    preferred += column.max;
    if (!column.percentage) {
      others += column.max;
      continue;
    }
    claimed += *column.percentage;
    // A column with a maximum of 50 at 25% asks for a table of 200.
    if (*column.percentage > 0) for_percentages = std::fmax(for_percentages, column.max / *column.percentage);
  }
  preferred = std::fmax(preferred, for_percentages);
  // If percentages claim 0.4 and the others need 150, the table has to be 250 wide. From a claim
  // of 1 upwards nothing is left for the others, and the division would fail or turn negative.
  if (claimed > 0 && claimed < 1) preferred = std::fmax(preferred, others / (1 - claimed));
  // The minimum wins over the available width, so the table may overflow.
  return std::fmax(minimum_table_width(columns), std::fmin(preferred, available));
}

std::vector<double> distribute_columns(Columns columns, double target) {
  Widths lower = guessed_widths(columns, Guess::MinContent, target);
  if (target <= sum(lower)) return lower;
  for (const Guess guess : {Guess::Percentage, Guess::Specified, Guess::MaxContent}) {
    Widths higher = guessed_widths(columns, guess, target);
    if (target <= sum(higher)) return interpolate(std::move(lower), higher, target);
    lower = std::move(higher);
  }
  // Reached only when the target exceeds even the maximum widths.
  return distribute_excess(columns, std::move(lower), target);
}

}  // namespace vesk::layout
