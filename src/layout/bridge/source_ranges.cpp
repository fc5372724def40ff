/*
 * Maps offsets between texts through sorted lists of ranges, either chaining two mappings or
 * deriving one from white space collapsing. Lengths are in UTF-16 units.
 */
#include "layout/bridge/source_ranges.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/utf16.h"
#include "base/utf8.h"

namespace vesk::layout {

SourceTextRanges compose_ranges(std::span<const SourceTextRange> a_in_b, std::span<const SourceTextRange> b_in_c) {
  SourceTextRanges composed;
  auto first = a_in_b.begin();
  auto second = b_in_c.begin();
  // Both lists must ascend in B, as each is walked once. With {0, 10, 5} and {12, 40, 10} the
  // overlap in B is 12 to 15, giving {2, 40, 3}.
  while (first != a_in_b.end() && second != b_in_c.end()) {
    const std::uint32_t first_end = first->source_offset + first->len;
    const std::uint32_t second_end = second->item_offset + second->len;
    const std::uint32_t start = std::max(first->source_offset, second->item_offset);
    const std::uint32_t end = std::min(first_end, second_end);
    if (start < end) {
      composed.push_back({first->item_offset + (start - first->source_offset),
                          second->source_offset + (start - second->item_offset), end - start});
    }
    // The range that ends first can meet nothing further; the other may still overlap its
    // successor.
    ++(first_end <= second_end ? first : second);
  }
  return composed;
}

std::vector<SourceTextRange> ranges_in_collapsed_text(std::string_view character_data) {
  std::vector<SourceTextRange> ranges;
  SourceTextRange open;
  bool after_space = false;
  for (const Utf8Char c : Chars(character_data)) {
    const bool is_space = is_ascii_whitespace(c.value);
    if (is_space && after_space) {
      if (open.len > 0) ranges.push_back(open);
      // Skips the dropped space in the character data alone: "a", two spaces and "b" give {0, 0,
      // 2} and {3, 2, 1}.
      open = {open.item_offset + open.len + 1, open.source_offset + open.len, 0};
    } else {
      open.len += static_cast<std::uint32_t>(utf16_length(c.value));
    }
    after_space = is_space;
  }
  if (open.len > 0) ranges.push_back(open);
  return ranges;
}

}  // namespace vesk::layout
