#include "layout/inline/line_break_rules.h"

#include <algorithm>

#include "layout/inline/character_sets.h"

namespace vesk::layout {
namespace {

using tessel::BreakDecision;

// UAX #14 cannot tell which way a curly quote faces, and so glues it to both sides. Next to CJK text it is a bracket.
bool breaks_at_cjk_quote(char32_t previous, char32_t current) {
  if (is_opening_quote(current))
    return is_cjk(previous) && !is_opening_cjk_bracket(previous) && !is_closing_cjk_punctuation(previous);
  return is_closing_quote(previous) && (is_cjk(current) || is_long_dash(current)) &&
         !is_closing_cjk_punctuation(current);
}

BreakDecision anywhere_break_override(char32_t, char32_t, char32_t) { return BreakDecision::Allow; }

BreakDecision strict_break_override(char32_t previous, char32_t current, char32_t before_previous) {
  if (breaks_at_cjk_quote(previous, current)) return BreakDecision::Allow;
  return tessel::ascii_override(previous, current, before_previous);
}

// Only `line-break: strict` keeps small kana from starting a line (CSS Text 3 §5.3).
BreakDecision cjk_aware_break_override(char32_t previous, char32_t current, char32_t before_previous) {
  if (is_cjk(previous) && is_small_kana(current) && !is_opening_cjk_bracket(previous)) return BreakDecision::Allow;
  return strict_break_override(previous, current, before_previous);
}

// The engine breaks between letters itself; a rule drawn with box characters is no word, and needs telling.
BreakDecision break_all_break_override(char32_t previous, char32_t current, char32_t) {
  return previous == U'─' && current == U'─' ? BreakDecision::Allow : BreakDecision::Undecided;
}

}  // namespace

tessel::LineBreakOverride choose_break_override(std::span<const FlowItem> items) {
  const auto any_text_has = [&]<typename Value>(Value style::InlineTextStyle::* property, Value value) {
    return std::any_of(items.begin(), items.end(),
                       [&](const FlowItem& item) { return item.is_text() && item.style->text.*property == value; });
  };
  constexpr auto kLineBreak = &style::InlineTextStyle::line_break;
  constexpr auto kWordBreak = &style::InlineTextStyle::word_break;

  if (any_text_has(kLineBreak, style::LineBreak::Anywhere)) return anywhere_break_override;
  if (any_text_has(kWordBreak, style::WordBreak::BreakAll)) return break_all_break_override;
  if (any_text_has(kWordBreak, style::WordBreak::KeepAll)) return nullptr;
  return any_text_has(kLineBreak, style::LineBreak::Strict) ? strict_break_override : cjk_aware_break_override;
}

}  // namespace vesk::layout
