#include "layout/block/line_placement.h"

#include <cmath>
#include <cstddef>

#include "base/overloaded.h"

namespace vesk::layout {
namespace {

constexpr std::size_t kOrphans = 2;
constexpr std::size_t kWidows = 2;

double top_of(const Fragment& fragment) {
  return match(fragment, [](const auto& kind) { return kind.y; });
}

// The lines stacked from 0, each below the one before it, or lower by as much as it stands lower in the paragraph.
// Without such room the sums are those of the heights alone.
class Stacking {
 public:
  explicit Stacking(double start) : bottom_in_paragraph_(start) {}

  // The top of `line` in the stack.
  double add(const Fragment& line) {
    const double room = top_of(line) - bottom_in_paragraph_;
    if (room > 0) height_ += room;
    const double top = height_;
    height_ += fragment_height(line);
    bottom_in_paragraph_ = top_of(line) + fragment_height(line);
    return top;
  }
  double height() const { return height_; }

 private:
  double bottom_in_paragraph_;
  double height_ = 0;
};

std::size_t count_fitting(std::span<const Fragment> lines, double start, double available) {
  Stacking stacking(start);
  std::size_t count = 0;
  for (const Fragment& line : lines) {
    stacking.add(line);
    if (stacking.height() > available + kLineTolerance) break;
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

  // A first line that the floats beside the paragraph hold below the end of the page waits for the next: those floats
  // are this page's progress. One that is taller than a whole page overflows this one, since no other would do better.
  if (total > 0 && top_of(lines.front()) > start + kLineTolerance) return 0;
  const bool whole_page = space.available + kLineTolerance >= space.fragmentainer_block_size.value_or(0);
  return whole_page ? 1 : 0;
}

}  // namespace

PlacedLines place_lines(std::span<const Fragment> lines, double offset, const LineSpace& space) {
  // The room above the first line on a new page was left for a float of the page before.
  const double start = space.continued && !lines.empty() ? std::fmax(offset, top_of(lines.front())) : offset;
  const auto chosen = lines.first(count_to_place(lines, start, space));
  PlacedLines placed{{chosen.begin(), chosen.end()}, offset, 0, chosen.size() == lines.size()};
  Stacking stacking(start);
  for (Fragment& fragment : placed.fragments) {
    const double top = stacking.add(fragment);
    match(fragment, [&](auto& line) {
      placed.offset = line.y + line.height;
      line.y = top;
    });
  }
  placed.height = placed.offset - start;
  return placed;
}

double fragment_height(const Fragment& fragment) {
  return match(fragment, [](const auto& kind) { return kind.height; });
}

}  // namespace vesk::layout
