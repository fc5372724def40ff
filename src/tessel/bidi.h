// Embedding levels by the Unicode Bidirectional Algorithm (UAX #9), up to and including the part of rule L1 that
// concerns separators. White space at the end of a line keeps its level.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "text/unicode.h"

namespace vesk::tessel {

using BidiLevel = std::uint8_t;

// Whether a character of this class can give left-to-right text a level other than 0.
constexpr bool needs_bidi_resolution(text::BidiClass bidi_class) {
  using enum text::BidiClass;
  constexpr auto bit = [](text::BidiClass c) { return 1U << std::to_underlying(c); };
  constexpr unsigned kTriggers =
      bit(R) | bit(AL) | bit(AN) | bit(LRE) | bit(LRO) | bit(RLE) | bit(RLO) | bit(LRI) | bit(RLI) | bit(FSI);
  return (kTriggers & bit(bidi_class)) != 0;
}

constexpr char32_t kObjectReplacement = U'\uFFFC';

// The explicit formatting characters: LRE, RLE, PDF, LRO, RLO, and LRI, RLI, FSI, PDI.
constexpr bool is_bidi_control(char32_t c) {
  return (c >= U'\u202A' && c <= U'\u202E') || (c >= U'\u2066' && c <= U'\u2069');
}

// Whether an explicit formatting character can raise left-to-right text to an odd level.
constexpr bool opens_right_to_left(char32_t c) { return c == U'\u202B' || c == U'\u202E' || c == U'\u2067'; }

// Reuses its lists from text to text. Linear in the length of the text.
class BidiResolver {
 public:
  // Without a `paragraph_level` the first strong character decides.
  void resolve(std::span<const char32_t> text, std::optional<BidiLevel> paragraph_level = std::nullopt);

  BidiLevel paragraph_level() const { return paragraph_level_; }
  // One for each character.
  std::span<const BidiLevel> levels() const { return levels_; }

 private:
  struct LevelRun {
    std::uint32_t start = 0;  // into `kept_`
    std::uint32_t end = 0;
    text::BidiClass sos = text::BidiClass::L;
    text::BidiClass eos = text::BidiClass::L;
    std::optional<std::uint32_t> next = {};  // the following run of its isolating run sequence
    bool is_continuation = false;
  };

  BidiLevel resolve_first_strong();
  void resolve_levels();
  void resolve_runs();
  void resolve_sequence(std::span<const char32_t> text, const LevelRun& first);
  void reset_separators();

  BidiLevel paragraph_level_ = 0;
  std::vector<BidiLevel> levels_;
  std::vector<text::BidiClass> classes_;  // the characters' own, but with every FSI resolved to LRI or RLI
  std::vector<text::BidiClass> overridden_classes_;
  std::vector<std::uint32_t> kept_;  // the characters that rule X9 does not remove
  std::vector<LevelRun> runs_;
  // Of the isolating run sequence under way.
  std::vector<std::uint32_t> sequence_indices_;
  std::vector<char32_t> sequence_text_;
  std::vector<text::BidiClass> sequence_classes_;
};

}  // namespace vesk::tessel
