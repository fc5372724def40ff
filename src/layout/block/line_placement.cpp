#include "layout/block/line_placement.h"

#include <cmath>
#include <cstddef>

#include "base/overloaded.h"

namespace vesk::layout {
namespace {

constexpr std::size_t kOrphans = 2;
constexpr std::size_t kWidows = 2;

double bottom_of(const Fragment& fragment) {
  return match(fragment, [](const auto& kind) { return kind.y + kind.height; });
}

std::size_t count_fitting(std::span<const Fragment> lines, double start, double available) {
  std::size_t count = 0;
  for (const Fragment& line : lines) {
    if (bottom_of(line) - start > available + kLineTolerance) break;
    ++count;
  }
  return count;
}

std::size_t count_to_place(std::span<const Fragment> lines, double start, const LineSpace& space) {
  const std::size_t total = lines.size();
  const std::size_t fitting = count_fitting(lines, start, space.available);
  if (fitting == total) return total;

  const bool leaves_widow = total - fitting < kWidows && total >= kOrphans + kWidows;
  const std::size_t count = leaves_widow ? total - kWidows : fitting;
  if (count >= kOrphans) return count;
  if (!space.force_progress) return 0;
  if (fitting > 0) return fitting;

  // A line that is taller than a whole page overflows this one, since no other would do better.
  const bool whole_page = space.available + kLineTolerance >= space.fragmentainer_block_size.value_or(0);
  return whole_page ? 1 : 0;
}

}  // namespace

PlacedLines place_lines(std::span<const Fragment> lines, double offset, const LineSpace& space) {
  const double start = space.continued && !lines.empty()
                           ? std::fmax(offset, bottom_of(lines.front()) - fragment_height(lines.front()))
                           : offset;
  const auto chosen = lines.first(count_to_place(lines, start, space));
  PlacedLines placed{{chosen.begin(), chosen.end()}, offset, 0, chosen.size() == lines.size()};
  for (Fragment& fragment : placed.fragments) {
    match(fragment, [&](auto& line) {
      placed.offset = line.y + line.height;
      line.y -= start;
      placed.height = line.y + line.height;
    });
  }
  return placed;
}

double fragment_height(const Fragment& fragment) {
  return match(fragment, [](const auto& kind) { return kind.height; });
}

}  // namespace vesk::layout
