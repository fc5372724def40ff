/*
 * Collects properties with their ranges between `begin` and `finish`, then cuts the text at the
 * range ends and applies the properties to the pieces in the order of pushing, so a later one acts
 * on what earlier ones left.
 */
#include "tessel/ranged_styles.h"

#include <algorithm>

#include "base/invariant.h"

namespace vesk::tessel {
namespace {

// Compacts in place and needs at least one run. Styles A, A, B with ends 3, 5, 9 become A, B with
// ends 5, 9.
void merge_equal_neighbours(StyleRuns& runs) {
  std::size_t last = 0;
  for (std::size_t i = 1; i < runs.styles.size(); ++i) {
    if (runs.styles[i] != runs.styles[last]) runs.styles[++last] = runs.styles[i];
    runs.ends[last] = runs.ends[i];
  }
  runs.styles.resize(last + 1);
  runs.ends.resize(last + 1);
}

}  // namespace

void RangedStyleBuilder::begin(std::uint32_t text_length) {
  properties_.clear();
  cuts_.assign(1, text_length);
  text_length_ = text_length;
  is_open_ = true;
}

void RangedStyleBuilder::check_open() const {
  invariant(is_open_, "Internal error: Must call `begin` before setting properties on a `RangedStyleBuilder`.");
}

void RangedStyleBuilder::push(const StyleProperty& property, TextRange range) {
  check_open();
  range.end = std::min(range.end, text_length_);
  if (range.empty()) return;
  if (properties_.empty() || properties_.back().range != range) {
    // Cuts are the ends of runs, so a cut at 0 would make an empty run.
    if (range.start > 0) cuts_.push_back(range.start);
    cuts_.push_back(range.end);
  }
  properties_.push_back({property, range});
}

// The text is cut at the ends of all ranges first, so that applying a property never has to split a run.
StyleRuns RangedStyleBuilder::finish() {
  check_open();
  is_open_ = false;
  std::ranges::sort(cuts_);
  StyleRuns runs{.ends = {cuts_.begin(), std::ranges::unique(cuts_).begin()}};
  runs.styles.resize(runs.ends.size());

  for (const auto& [property, range] : properties_) {
    // Finds the first run that ends after the range starts: with ends 3, 5, 9 the range 3 to 9
    // begins at the run ending at 5.
    auto end = std::ranges::upper_bound(runs.ends, range.start);
    for (; end != runs.ends.end() && *end <= range.end; ++end) runs.styles[end - runs.ends.begin()].apply(property);
  }
  merge_equal_neighbours(runs);
  return runs;
}

}  // namespace vesk::tessel
