// A closing mark must not begin a line, so one that does not fit takes the character before it along to the next.
// Where it would have fitted without its blank half, there are better ways (JLReq §3.1.9).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "layout/inline/paragraph.h"

namespace vesk::layout {

struct LineEndTrim {
  std::uint32_t position = 0;                    // Of the mark.
  std::vector<PunctuationTrim*> rejoined_pairs;  // Suppressed pairs that pulling it back puts on one line again.
};

// Both look at a line that has another after it.

// On a line of one item, the mark that can be trimmed and pulled back.
std::optional<LineEndTrim> line_end_trim_candidate(ParagraphLayout& paragraph, std::size_t line, float max_advance);

// On a line of several items, and for the last mark of the paragraph: the start of the mark's item, so that the whole
// of it can move to the next line.
std::optional<std::uint32_t> rewound_break(const ParagraphLayout& paragraph, std::size_t line, double max_advance);

}  // namespace vesk::layout
