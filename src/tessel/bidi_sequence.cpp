/*
 * Rewrites the classes of one sequence in place, in four passes whose order matters. AL is gone
 * before strong directions are looked up, and separators and terminators that join no number have
 * become ON before brackets and neutrals are sought. Brackets go before the other neutrals because
 * a resolved pair counts as strong text for its surroundings. `sos` and `eos` stand in for the
 * neighbours beyond either end.
 */
#include "tessel/bidi_sequence.h"

#include <algorithm>
#include <optional>

#include <absl/container/inlined_vector.h>

namespace vesk::tessel {
namespace {

using text::BidiClass;
using enum text::BidiClass;

constexpr std::size_t kMostOpenBrackets = 63;

bool is_isolate_control(BidiClass c) { return is_isolate_initiator(c) || c == PDI; }
bool is_neutral(BidiClass c) { return c == B || c == S || c == WS || c == ON || is_isolate_control(c); }

// To brackets and neutrals, numbers count as right-to-left.
std::optional<BidiClass> strong_direction(BidiClass c) {
  // AL needs no case, since `resolve_marks_and_arabic` has already made it R.
  if (c == L) return L;
  return c == R || c == EN || c == AN ? std::optional(R) : std::nullopt;
}

// Gives every maximal stretch of classes that `belongs` picks the class `resolve(before, after)`.
void resolve_stretches(const IsolatingRunSequence& sequence, auto belongs, auto resolve) {
  const auto first = sequence.classes.begin();
  const auto last = sequence.classes.end();
  for (auto start = std::find_if(first, last, belongs); start != last;) {
    const auto end = std::find_if_not(start, last, belongs);
    // The stretch is maximal, so neither neighbour is itself a class that `belongs` picks. A
    // stretch that fills the sequence sees `sos` and `eos`.
    std::fill(start, end, resolve(start == first ? sequence.sos : start[-1], end == last ? sequence.eos : *end));
    start = std::find_if(end, last, belongs);
  }
}

// W1 to W3.
void resolve_marks_and_arabic(const IsolatingRunSequence& sequence) {
  BidiClass previous = sequence.sos;
  BidiClass last_strong = sequence.sos;
  for (BidiClass& c : sequence.classes) {
    if (c == NSM) c = is_isolate_control(previous) ? ON : previous;
    // Taken before the changes below, so a mark after AL copies AL, and one after a digit copies
    // EN; each then changes as its base did.
    previous = c;
    if (c == L || c == R || c == AL) last_strong = c;
    if (c == EN && last_strong == AL) c = AN;
    // Must follow the update of `last_strong`, or digits after an Arabic letter would stay EN: AL
    // EN becomes R AN.
    if (c == AL) c = R;
  }
}

// W4 to W7.
void resolve_numbers(const IsolatingRunSequence& sequence) {
  const std::span<BidiClass> classes = sequence.classes;
  // A separator at either end cannot stand between two numbers. EN CS EN becomes three EN, while
  // EN CS CS EN stays as it is, because neither separator has a number on both sides.
  for (std::size_t i = 1; i + 1 < classes.size(); ++i) {
    if (classes[i] != ES && classes[i] != CS) continue;
    const BidiClass before = classes[i - 1];
    if (before == classes[i + 1] && (before == EN || (before == AN && classes[i] == CS))) classes[i] = before;
  }
  // Must come after the separators. In EN CS ET EN the CS has no number right after it and stays a
  // separator; had the ET become EN first, the CS would join the number.
  resolve_stretches(
      sequence, [](BidiClass c) { return c == ET; },
      [](BidiClass before, BidiClass after) { return before == EN || after == EN ? EN : ON; });

  // Last, so that terminators which became EN turn into L along with their number: L EN ET ends as
  // three L.
  BidiClass last_strong = sequence.sos;
  for (BidiClass& c : classes) {
    if (c == L || c == R) last_strong = c;
    if (c == ES || c == CS) c = ON;
    if (c == EN && last_strong == L) c = L;
  }
}

struct BracketPair {
  std::size_t open = 0;
  std::size_t close = 0;
};
using BracketPairs = absl::InlinedVector<BracketPair, 8>;

// The two closing angle brackets are canonically equivalent.
char32_t canonical_closer(char32_t c) { return c == U'\u232A' ? U'\u3009' : c; }

// BD16.
BracketPairs find_bracket_pairs(const IsolatingRunSequence& sequence) {
  struct Opener {
    char32_t closer;
    std::size_t position;
  };
  absl::InlinedVector<Opener, 8> openers;
  BracketPairs pairs;
  for (std::size_t i = 0; i < sequence.classes.size(); ++i) {
    // A bracket under a directional override has the class L or R here and does not pair.
    if (sequence.classes[i] != ON) continue;
    const char32_t c = sequence.text[i];
    const text::BracketType type = text::properties(c).bracket;
    if (type == text::BracketType::Open) {
      // The opener that finds the stack full ends the search, but the pairs found so far are kept.
      if (openers.size() == kMostOpenBrackets) break;
      openers.push_back({canonical_closer(text::paired_bracket(c)), i});
    } else if (type == text::BracketType::Close) {
      // Searches from the innermost opener outwards.
      const auto opener = std::ranges::find(openers.rbegin(), openers.rend(), canonical_closer(c), &Opener::closer);
      if (opener == openers.rend()) continue;
      pairs.push_back({opener->position, i});
      // Drops the matched opener and those opened after it, so in `([)]` only the round brackets
      // pair.
      openers.erase(opener.base() - 1, openers.end());
    }
  }
  // Pairs are found in the order of their closers. Sorted by opener, an outer pair is resolved
  // before those inside it and can serve as their context.
  std::ranges::sort(pairs, {}, &BracketPair::open);
  return pairs;
}

std::optional<BidiClass> direction_of_pair(const IsolatingRunSequence& sequence, BracketPair pair) {
  bool holds_opposite = false;
  for (std::size_t i = pair.open + 1; i < pair.close; ++i) {
    const auto direction = strong_direction(sequence.classes[i]);
    if (direction == sequence.embedding) return direction;
    holds_opposite |= direction.has_value();
  }
  // Without strong content the pair is left to `resolve_neutrals`. Otherwise, in a right-to-left
  // sequence, the brackets in L ( L ) become L and those in R ( L ) become R.
  if (!holds_opposite) return std::nullopt;
  // Either the context agrees with the content, or it is the embedding direction.
  for (std::size_t i = pair.open; i-- > 0;) {
    if (const auto direction = strong_direction(sequence.classes[i])) return direction;
  }
  return sequence.sos;
}

// N0.
void resolve_brackets(const IsolatingRunSequence& sequence) {
  // Asks the character, because the first pass has replaced every NSM in `classes`.
  const auto is_mark = [&](std::size_t i) {
    return i < sequence.text.size() && text::properties(sequence.text[i]).bidi_class == NSM;
  };
  for (const BracketPair pair : find_bracket_pairs(sequence)) {
    const auto direction = direction_of_pair(sequence, pair);
    if (!direction) continue;
    for (const std::size_t bracket : {pair.open, pair.close}) {
      sequence.classes[bracket] = *direction;
      for (std::size_t i = bracket + 1; is_mark(i); ++i) sequence.classes[i] = *direction;
    }
  }
}

// N1 and N2.
void resolve_neutrals(const IsolatingRunSequence& sequence) {
  resolve_stretches(
      sequence, [](BidiClass c) { return is_neutral(c); },
      [&](BidiClass before, BidiClass after) {
        // R, EN and AN all count as the same side here: R WS EN gives R, while L WS R takes the
        // embedding direction.
        if ((before == L) != (after == L)) return sequence.embedding;
        return before == L ? L : R;
      });
}

}  // namespace

void resolve_classes(const IsolatingRunSequence& sequence) {
  resolve_marks_and_arabic(sequence);
  resolve_numbers(sequence);
  resolve_brackets(sequence);
  resolve_neutrals(sequence);
}

}  // namespace vesk::tessel
