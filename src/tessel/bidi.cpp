/*
 * Turns a text into one embedding level per character. `resolve` classifies the characters and
 * then runs its stages in a fixed order, each feeding the next through the member lists: explicit
 * levels with the indices of the kept characters, level runs over those indices, implicit levels
 * for each sequence of runs, and last the separators and removed characters. A left-to-right text
 * with no class that could change a level skips these stages. The lists are refilled by each call,
 * so a view of the levels is good only until the next one.
 */
#include "tessel/bidi.h"

#include <algorithm>

#include <absl/container/inlined_vector.h>

#include "tessel/bidi_sequence.h"

namespace vesk::tessel {
namespace {

using text::BidiClass;
using enum text::BidiClass;

// Bounds the explicit levels only. The implicit rules can still raise 124 by 2 or 125 by 1, so the
// highest level is 126 and fits in `BidiLevel`.
constexpr BidiLevel kMaxDepth = 125;

bool is_removed(BidiClass c) { return c == LRE || c == RLE || c == LRO || c == RLO || c == PDF || c == BN; }

// The directional status stack and its counters (X1).
class Embeddings {
 public:
  // The bottom entry is the paragraph's own. Neither closing method pops it, so `stack_.back()`
  // always exists.
  explicit Embeddings(BidiLevel paragraph_level) : stack_{{paragraph_level}} {}

  BidiLevel level() const { return stack_.back().level; }
  BidiClass overridden(BidiClass own) const { return stack_.back().override_class.value_or(own); }

  // X2 to X5b.
  void open(BidiClass opener) {
    const bool is_rtl = opener == RLE || opener == RLO || opener == RLI;
    // The next odd or even level above the current one: from 0, right-to-left gives 1 and
    // left-to-right 2; from 1 they give 3 and 2.
    const int next_level = is_rtl ? (level() + 1) | 1 : (level() + 2) & ~1;
    // After one opener has overflowed, those inside it do too, even if their level would fit. At
    // 124 an LRE would need 126 and overflows, and an RLE after it is only counted, though 125 is
    // allowed.
    if (next_level > kMaxDepth || overflow_isolates_ > 0 || overflow_embeddings_ > 0) {
      if (is_isolate_initiator(opener)) {
        ++overflow_isolates_;
      } else if (overflow_isolates_ == 0) {
        // Not counted inside an overflowed isolate, where `close_embedding` ignores every PDF; the
        // PDI ends such embeddings all at once.
        ++overflow_embeddings_;
      }
      return;
    }
    Entry entry{.level = static_cast<BidiLevel>(next_level), .is_isolate = is_isolate_initiator(opener)};
    if (opener == LRO || opener == RLO) entry.override_class = is_rtl ? R : L;
    if (entry.is_isolate) ++valid_isolates_;
    stack_.push_back(entry);
  }

  // X6a.
  void close_isolate() {
    if (overflow_isolates_ > 0) {
      --overflow_isolates_;
    } else if (valid_isolates_ > 0) {
      // Embeddings left open inside the isolate end with it, counted or stacked. The loop stops in
      // time because `valid_isolates_` is the number of isolate entries on the stack.
      overflow_embeddings_ = 0;
      while (!stack_.back().is_isolate) stack_.pop_back();
      stack_.pop_back();
      --valid_isolates_;
    }
  }

  // X7.
  void close_embedding() {
    if (overflow_isolates_ > 0) return;
    if (overflow_embeddings_ > 0) {
      --overflow_embeddings_;
    } else if (!stack_.back().is_isolate && stack_.size() >= 2) {
      // Only an embedding is popped here, so a PDF cannot end the isolate around it.
      stack_.pop_back();
    }
  }

 private:
  struct Entry {
    BidiLevel level = 0;
    std::optional<BidiClass> override_class = {};
    bool is_isolate = false;
  };

  absl::InlinedVector<Entry, 8> stack_;
  std::size_t overflow_isolates_ = 0;
  std::size_t overflow_embeddings_ = 0;
  std::size_t valid_isolates_ = 0;
};

// I1 and I2.
BidiLevel implicit_level(BidiLevel level, BidiClass resolved) {
  // At level 0, L stays, R gives 1, and EN or AN gives 2. At level 1, R stays and the others give
  // 2.
  if (resolved == direction_of(level)) return level;
  const bool is_number_in_ltr = level % 2 == 0 && resolved != R;
  return static_cast<BidiLevel>(level + (is_number_in_ltr ? 2 : 1));
}

}  // namespace

void BidiResolver::resolve(std::span<const char32_t> text, std::optional<BidiLevel> paragraph_level) {
  classes_.resize(text.size());
  std::ranges::transform(text, classes_.begin(), [](char32_t c) { return text::properties(c).bidi_class; });
  // Needed even when the caller gives a level, because it also replaces every FSI, and
  // `Embeddings::open` would treat a remaining one as left-to-right.
  const BidiLevel own_level = resolve_first_strong();
  // Only the parity of a requested level counts: 2 becomes 0 and 3 becomes 1.
  paragraph_level_ = paragraph_level.value_or(own_level) % 2;
  levels_.assign(text.size(), paragraph_level_);
  if (paragraph_level_ == 0 && std::ranges::none_of(classes_, needs_bidi_resolution)) return;

  resolve_levels();
  resolve_runs();
  // The runs must be complete before this loop, since `resolve_sequence` overwrites the levels
  // that they were built from. A continuation is handled together with the run that starts its
  // sequence.
  for (const LevelRun& run : runs_) {
    if (!run.is_continuation) resolve_sequence(text, run);
  }
  reset_separators();
}

// P2 and P3, for the paragraph and for every FSI (X5c) in one pass.
BidiLevel BidiResolver::resolve_first_strong() {
  std::optional<BidiLevel> level;
  // Pointers into `classes_`, which does not change size during this pass.
  absl::InlinedVector<BidiClass*, 8> open_isolates;
  for (BidiClass& c : classes_) {
    if (is_isolate_initiator(c)) {
      open_isolates.push_back(&c);
    } else if (c == PDI && !open_isolates.empty()) {
      open_isolates.pop_back();
    } else if (c == B) {
      open_isolates.clear();
    } else if (c == L || c == R || c == AL) {
      // A strong character speaks for the innermost open isolate, or for the paragraph when none
      // is open. Once rewritten, an initiator no longer equals FSI, so its first strong character
      // is final.
      if (open_isolates.empty()) {
        level = level.value_or(c == L ? 0 : 1);
      } else if (*open_isolates.back() == FSI) {
        *open_isolates.back() = c == L ? LRI : RLI;
      }
    }
  }
  // An FSI without a strong character of its own counts as left-to-right.
  std::ranges::replace(classes_, FSI, LRI);
  return level.value_or(0);
}

// X1 to X9.
void BidiResolver::resolve_levels() {
  overridden_classes_ = classes_;
  kept_.clear();
  Embeddings embeddings(paragraph_level_);
  for (std::uint32_t i = 0; i < classes_.size(); ++i) {
    const BidiClass c = classes_[i];
    // A PDI closes its isolate before its level is read, and an initiator opens one only
    // afterwards, so both get the level of the text around the isolate.
    if (c == PDI) embeddings.close_isolate();
    if (c == PDF) embeddings.close_embedding();
    if (c == B) embeddings = Embeddings(paragraph_level_);
    if (!is_removed(c)) {
      levels_[i] = embeddings.level();
      overridden_classes_[i] = embeddings.overridden(c);
      // Later stages step through `kept_`, which makes neighbours of characters that have only
      // removed ones between them.
      kept_.push_back(i);
    }
    if (is_isolate_initiator(c) || c == LRE || c == RLE || c == LRO || c == RLO) embeddings.open(c);
  }
}

// X10.
void BidiResolver::resolve_runs() {
  const auto count = static_cast<std::uint32_t>(kept_.size());
  const auto level_at = [&](std::uint32_t position) { return levels_[kept_[position]]; };
  runs_.clear();
  // The runs that end in an isolate initiator whose PDI is still to come, the innermost last.
  absl::InlinedVector<std::uint32_t, 8> awaiting_pdi;
  for (std::uint32_t start = 0, end = 0; start < count; start = end) {
    const BidiLevel level = level_at(start);
    while (end < count && level_at(end) == level) ++end;
    const bool opens_isolate = is_isolate_initiator(classes_[kept_[end - 1]]);
    const BidiLevel before = start > 0 ? level_at(start - 1) : paragraph_level_;
    // This `eos` matters only if no PDI continues the run, as a sequence takes the `eos` of its
    // last run. An unclosed isolate is therefore compared with the paragraph level, not with its
    // content.
    const BidiLevel after = end < count && !opens_isolate ? level_at(end) : paragraph_level_;
    LevelRun run{start, end, direction_of(std::max(level, before)), direction_of(std::max(level, after))};

    const auto index = static_cast<std::uint32_t>(runs_.size());
    // An isolate is left at its PDI or at the end of the paragraph, and only there does the level fall back.
    while (!awaiting_pdi.empty() && level_at(runs_[awaiting_pdi.back()].start) >= level) {
      LevelRun& opener = runs_[awaiting_pdi.back()];
      awaiting_pdi.pop_back();
      // With levels 0 0 1 0 for L, RLI, R, PDI, the runs are [0, 2), [2, 3) and [3, 4), and the
      // third continues the first. An opener at a higher level than this run is dropped without a
      // link.
      if (level_at(opener.start) == level && classes_[kept_[start]] == PDI) {
        opener.next = index;
        run.is_continuation = true;
      }
    }
    if (opens_isolate) awaiting_pdi.push_back(index);
    runs_.push_back(run);
  }
}

void BidiResolver::resolve_sequence(std::span<const char32_t> text, const LevelRun& first) {
  sequence_indices_.clear();
  sequence_text_.clear();
  sequence_classes_.clear();
  const LevelRun* run = &first;
  // Copies the linked runs into contiguous lists, so that the rules see an initiator and its PDI
  // side by side, without the isolate's content.
  for (;; run = &runs_[*run->next]) {
    for (const std::uint32_t i : std::span(kept_).subspan(run->start, run->end - run->start)) {
      sequence_indices_.push_back(i);
      sequence_text_.push_back(text[i]);
      sequence_classes_.push_back(overridden_classes_[i]);
    }
    if (!run->next) break;
  }

  // All runs of a sequence have the same level, and it must be read before the loop below changes
  // it.
  const BidiLevel level = levels_[sequence_indices_.front()];
  resolve_classes({sequence_text_, sequence_classes_, direction_of(level), first.sos, run->eos});
  for (std::size_t i = 0; i < sequence_indices_.size(); ++i) {
    levels_[sequence_indices_[i]] = implicit_level(level, sequence_classes_[i]);
  }
}

// L1, and a level for the removed characters that keeps them with the text before them.
void BidiResolver::reset_separators() {
  // Goes backwards, so that a blank knows whether a separator follows. It reads `classes_`, not
  // the overridden ones, so white space inside an override is reset as well.
  bool before_separator = false;
  for (std::size_t i = classes_.size(); i-- > 0;) {
    const BidiClass c = classes_[i];
    const bool is_blank = c == WS || c == PDI || is_isolate_initiator(c) || is_removed(c);
    before_separator = c == B || c == S || (before_separator && is_blank);
    if (before_separator) levels_[i] = paragraph_level_;
  }
  // Must come after the reset and go forwards, so that a row of removed characters takes the final
  // level of the kept one before it. At index 0 the paragraph level stays.
  for (std::size_t i = 1; i < classes_.size(); ++i) {
    if (is_removed(classes_[i])) levels_[i] = levels_[i - 1];
  }
}

}  // namespace vesk::tessel
