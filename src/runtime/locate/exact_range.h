// Where a stretch of source text, such as a stored highlight, lies on a revision's pages. The answer is only given when
// the pages read what the source reads, so a highlight never lands on the wrong words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "runtime/locate/chapter_sources.h"
#include "runtime/pages/built_layout.h"

namespace vesk::runtime {

// Checked against the source, and independent of any layout.
struct PreparedExactSourceRange {
  RuntimeSourceRange range;
  std::size_t chapter_index = 0;
  std::string expected_text;
};

LocatorResult<PreparedExactSourceRange> prepare_exact_source_range(ChapterSources& sources, std::string href,
                                                                   RuntimeSourceRange range);

struct ExactSourceRect {
  std::uint32_t page_index = 0;
  TextRangeRect piece;
};

struct RuntimeExactSourceRange {
  // A line feed stands for a forced break or a new page, and two for another paragraph.
  std::string text;
  std::vector<ExactSourceRect> rects;
};

enum class ExactRangeFailure : std::uint8_t {
  Unavailable,  // An end is on no page of this revision.
  Unresolved,   // An end has no character there, or the pages between them read otherwise.
};

std::expected<RuntimeExactSourceRange, ExactRangeFailure> resolve_prepared_in(FragmentBuiltLayout& layout,
                                                                              const PreparedExactSourceRange& prepared);

}  // namespace vesk::runtime
