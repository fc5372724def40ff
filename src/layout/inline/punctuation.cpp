/*
 * Scans a flow's text for punctuation marks that touch and records, for each pair that can be
 * trimmed, which mark gives way and by how much. Each touching pair passes through checks of its
 * classes, its items and the face of the trimmed mark. The trims come out ordered by second mark,
 * which the lookup's binary search relies on.
 */
#include "layout/inline/punctuation.h"

#include <algorithm>

#include "base/utf8.h"
#include "layout/inline/character_sets.h"

namespace vesk::layout {
namespace {

// The face that draws a mark, if it draws it with a blank half.
const text::Face* trimmable_face(const TextStyle& style, char32_t mark) {
  const text::Face* face = style.families().face_for(mark, style.weight());
  if (face == nullptr || !face->has_halt()) return nullptr;
  const auto units = static_cast<float>(face->advance(face->glyph(mark).value_or(0)).value_or(0));
  return units >= kLeastTrimmableEms * face->metrics().units_per_em ? face : nullptr;
}

bool is_atomic(const FlowItem& item) {
  return std::holds_alternative<ImageItem>(*item.source) || std::holds_alternative<InlineBlockItem>(*item.source);
}

std::optional<PunctuationTrim> trim_pair(const FlowItems& flow, Utf8Char first, Utf8Char second) {
  // An opening second mark gives way even after a closing one. Otherwise the first must be
  // closing, so an opening mark before a closing one is left alone.
  const bool trims_second = punctuation_class(second.value) == PunctuationClass::Opening;
  if (!trims_second && punctuation_class(first.value) != PunctuationClass::Closing) return std::nullopt;

  PunctuationTrim trim{.first = static_cast<std::uint32_t>(first.offset),
                       .second = static_cast<std::uint32_t>(second.offset)};
  // The end lies one byte past the start of the second mark, so that back() is that mark's item
  // and front() the first's.
  const std::span<const FlowItem> items = flow.items_in({trim.first, trim.second + 1});
  if (std::any_of(items.begin(), items.end(), is_atomic)) return std::nullopt;

  const TextStyle& style = trims_second ? items.back().style : items.front().style;
  const text::Face* face = trimmable_face(style, trims_second ? second.value : first.value);
  if (face == nullptr) return std::nullopt;
  trim.amount = 0.5F * style.font_size();
  if (trims_second && face->halt_covers(second.value)) trim.kind = PunctuationTrim::Kind::HaltFeature;
  return trim;
}

}  // namespace

std::vector<PunctuationTrim> compute_cjk_punctuation_trims(const FlowItems& flow) {
  std::vector<PunctuationTrim> trims;
  std::optional<Utf8Char> previous_mark;
  for (const Utf8Char c : Chars(flow.text)) {
    if (punctuation_class(c.value) == PunctuationClass::None) continue;
    if (previous_mark && previous_mark->end() == c.offset)
      if (const std::optional<PunctuationTrim> trim = trim_pair(flow, *previous_mark, c)) trims.push_back(*trim);
    // A mark can be second in one pair and first in the next: touching marks at bytes 0, 3 and 6
    // can give the pairs 0 and 3, then 3 and 6.
    previous_mark = c;
  }
  return trims;
}

PunctuationTrim* find_trim_before(std::span<PunctuationTrim> trims, std::uint32_t second) {
  const auto found = std::partition_point(trims.begin(), trims.end(),
                                          [&](const PunctuationTrim& trim) { return trim.second < second; });
  return found != trims.end() && found->second == second ? &*found : nullptr;
}

}  // namespace vesk::layout
