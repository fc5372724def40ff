// Most positions lie between letters, ideographs and spaces, where the answer is plain. For the others ICU is shown an
// excerpt: no rule of UAX #14 looks across a letter or an ideograph, so it is enough to quote the text from the last
// of them before such a position to the first of them after it. Quoting also applies the tailorings, which ICU lacks,
// by replacing a character with one of the class that it is to behave as.
#include "text/line_segmenter.h"

#include <algorithm>

#include <unicode/ubrk.h>
#include <unicode/utf16.h>

#include "base/invariant.h"

namespace vesk::text {
namespace {

using enum LineClass;

// CSS Text 3 §5.2.
LineClass tailored_class(char32_t c, WordBreak word_break) {
  const LineClass own = properties(c).line_class;
  if (word_break == WordBreak::BreakAll && (own == Letter || own == OtherWordPart)) return Ideograph;
  if (word_break == WordBreak::KeepAll && (own == Ideograph || own == OtherSyllable)) return Letter;
  return own;
}

bool ends_context(LineClass line_class) { return line_class == Letter || line_class == Ideograph; }

char32_t stand_in(char32_t c, WordBreak word_break) {
  switch (tailored_class(c, word_break)) {
    case Letter: return U'a';
    case Ideograph: return U'\u4E00';
    case ComplexMark: return U'\u0301';
    default: return c;
  }
}

BreakDecision plain_decision(std::span<const char32_t> text, std::size_t at, WordBreak word_break) {
  using enum BreakDecision;
  if (at == 0) return Forbid;  // LB2
  const LineClass previous = tailored_class(text[at - 1], word_break);
  const LineClass current = tailored_class(text[at], word_break);
  if (current == Space && previous != HardBreak) return Forbid;  // LB7
  if (!ends_context(current)) return Undecided;
  if (ends_context(previous)) return previous == Letter && current == Letter ? Forbid : Allow;  // LB28, LB31
  if (previous == Space && at >= 2 && ends_context(tailored_class(text[at - 2], word_break))) return Allow;  // LB18
  return Undecided;
}

}  // namespace

void LineSegmenter::Close::operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }

void LineSegmenter::decide(std::span<const char32_t> text, WordBreak word_break, std::span<BreakDecision> decisions) {
  invariant(text.size() == decisions.size(), "there is a decision for each character");
  excerpt_.clear();
  origins_.clear();
  asked_.clear();

  const auto is_context_end = [&](std::size_t at) { return ends_context(tailored_class(text[at], word_break)); };
  std::size_t quoted = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (decisions[at] != BreakDecision::Undecided) continue;
    decisions[at] = plain_decision(text, at, word_break);
    if (decisions[at] != BreakDecision::Undecided) continue;

    asked_.push_back(static_cast<std::uint32_t>(at));
    if (at < quoted) continue;
    std::size_t from = std::max(at - 1, quoted);
    while (from > quoted && !is_context_end(from)) --from;
    std::size_t last = at;
    while (last + 1 < text.size() && !is_context_end(last)) ++last;
    quoted = last + 1;
    quote(text, from, quoted, word_break);
  }
  if (asked_.empty()) return;

  allow_quoted_breaks(decisions);
  for (const std::uint32_t at : asked_) {
    if (decisions[at] == BreakDecision::Undecided) decisions[at] = BreakDecision::Forbid;
  }
}

void LineSegmenter::quote(std::span<const char32_t> text, std::size_t from, std::size_t to, WordBreak word_break) {
  for (std::size_t at = from; at < to; ++at) {
    const auto append = [&](char32_t unit) {
      excerpt_.push_back(static_cast<char16_t>(unit));
      origins_.push_back(static_cast<std::uint32_t>(at));
    };
    const char32_t c = stand_in(text[at], word_break);
    if (U_IS_BMP(c)) {
      append(c);
    } else {
      append(U16_LEAD(c));
      append(U16_TRAIL(c));
    }
  }
}

void LineSegmenter::allow_quoted_breaks(std::span<BreakDecision> decisions) {
  UErrorCode status = U_ZERO_ERROR;
  // A null locale would mean the process's.
  if (!iterator_) iterator_.reset(ubrk_open(UBRK_LINE, "@lb=strict", nullptr, 0, &status));
  const auto length = static_cast<std::int32_t>(excerpt_.size());
  if (iterator_) ubrk_setText(iterator_.get(), excerpt_.data(), length, &status);
  invariant(U_SUCCESS(status) != 0, "the line-breaking rules are installed");

  for (std::int32_t unit = ubrk_next(iterator_.get()); unit != UBRK_DONE && unit < length;
       unit = ubrk_next(iterator_.get())) {
    BreakDecision& decision = decisions[origins_[unit]];
    if (decision == BreakDecision::Undecided) decision = BreakDecision::Allow;
  }
}

}  // namespace vesk::text
