// The hook by which a caller overrules the Unicode line-breaking rules, and the rules for pairs of ASCII characters.
#pragma once

#include "text/line_segmenter.h"

namespace vesk::tessel {

// `Undecided` leaves the position to UAX #14.
using text::BreakDecision;

inline constexpr char32_t kStartOfText = 0x110000;

// Is asked about the position between `previous` and `current`, for every character but the first. It can neither
// make nor remove a mandatory break. `before_previous` is `kStartOfText` where there is no such character.
using LineBreakOverride = BreakDecision (*)(char32_t previous, char32_t current, char32_t before_previous);

// Breaks after spaces, hyphens and question marks and before an opening bracket that follows punctuation, and
// nowhere else inside ASCII text, so that paths and numbers stay whole.
BreakDecision ascii_override(char32_t previous, char32_t current, char32_t before_previous);

}  // namespace vesk::tessel
