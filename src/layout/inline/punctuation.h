// Two fullwidth marks side by side would leave a whole em blank between them, so half of it is taken out
// (JLReq §3.1.4). Only a face that declares `halt` is taken to be drawn that way.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "layout/inline/flow_items.h"

namespace vesk::layout {

struct PunctuationTrim {
  enum class Kind : std::uint8_t {
    LetterSpacing,  // Narrows the first mark.
    HaltFeature,    // Has the font take the leading half off the second.
  };

  Kind kind = Kind::LetterSpacing;
  std::uint32_t first = 0;  // Byte offsets of the two marks.
  std::uint32_t second = 0;
  float amount = 0;
  bool suppressed = false;  // A line break came between them.
};

// In text order.
std::vector<PunctuationTrim> compute_cjk_punctuation_trims(const FlowItems& flow);

// Null when no pair has its second mark at this byte.
PunctuationTrim* find_trim_before(std::span<PunctuationTrim> trims, std::uint32_t second);

}  // namespace vesk::layout
