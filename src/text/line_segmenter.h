// Line-break opportunities: UAX #14 under the strict rules of CSS Text 3 §5.3, tailored by `word-break`, with no
// locale and no dictionary for the scripts that are written without spaces.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "text/unicode.h"

struct UBreakIterator;

namespace vesk::text {

enum class WordBreak : std::uint8_t { Normal, BreakAll, KeepAll };

// Whether a line may end before a character.
enum class BreakDecision : std::uint8_t { Forbid, Allow, Undecided };

class LineSegmenter {
 public:
  // Settles every `Undecided` among `decisions`, which has an entry for each character of `text`, and leaves the
  // others alone. No line ends before the first character.
  void decide(std::span<const char32_t> text, WordBreak word_break, std::span<BreakDecision> decisions);

 private:
  struct Close {
    void operator()(UBreakIterator* iterator) const;
  };

  void quote(std::span<const char32_t> text, std::size_t from, std::size_t to, WordBreak word_break);
  void allow_quoted_breaks(std::span<BreakDecision> decisions);

  std::unique_ptr<UBreakIterator, Close> iterator_;  // opened when first needed
  std::vector<char16_t> excerpt_;                    // the stretches of the text that need the full rules
  std::vector<std::uint32_t> origins_;               // per unit of the excerpt, the character that it stands for
  std::vector<std::uint32_t> asked_;                 // the characters whose decision is read from the excerpt
};

}  // namespace vesk::text
