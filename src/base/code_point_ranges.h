// The characters that a face serves, as runs of code points. A list is kept in ascending order, its runs apart, and an
// empty list stands for every character.
#pragma once

#include <algorithm>
#include <iterator>
#include <span>
#include <vector>

namespace vesk {

inline constexpr char32_t kLastCodePoint = 0x10FFFF;

// Both ends are included.
struct CodePointRange {
  char32_t first = 0;
  char32_t last = 0;
  bool operator==(const CodePointRange&) const = default;
};

// In order and apart, overlapping and touching runs joined; empty where they cover every character.
inline std::vector<CodePointRange> normalized_ranges(std::vector<CodePointRange> ranges) {
  std::ranges::sort(ranges, {}, &CodePointRange::first);
  std::vector<CodePointRange> joined;
  for (const CodePointRange& range : ranges) {
    if (!joined.empty() && range.first <= joined.back().last + 1) {
      joined.back().last = std::max(joined.back().last, range.last);
    } else {
      joined.push_back(range);
    }
  }
  if (joined.size() == 1 && joined.front() == CodePointRange{0, kLastCodePoint}) joined.clear();
  return joined;
}

// Whether a normalised list holds `c`.
inline bool ranges_hold(std::span<const CodePointRange> ranges, char32_t c) {
  if (ranges.empty()) return true;
  const auto after = std::ranges::upper_bound(ranges, c, {}, &CodePointRange::first);
  return after != ranges.begin() && c <= std::prev(after)->last;
}

}  // namespace vesk
