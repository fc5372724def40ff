/*
 * Records room as letter spacing on single characters and reads it back as ranges of equal
 * spacing. The two widening methods put room on a character together with its attached marks, and
 * their callback decides which field takes each part. Reading back relies on the map's order by
 * byte offset.
 */
#include "layout/inline/spacing_edits.h"

#include "base/utf8.h"
#include "layout/inline/character_sets.h"

namespace vesk::layout {

tessel::TextRange SpacingEdits::widen_last_character(std::string_view text, tessel::TextRange range, float room,
                                                     absl::FunctionRef<void(CharacterSpacing&, float)> add) {
  Utf8Char base = char_before(text, range.end);
  float count = 1;
  // Walks back over the marks to the character that carries them, but not past the start of the
  // range. With two marks and a room of 6, count ends at 3 and each of the three gets 2.
  for (; base.offset > range.start && is_attached_mark(base.value); ++count) base = char_before(text, base.offset);

  const auto start = static_cast<std::uint32_t>(base.offset);
  for (const Utf8Char c : Chars(text.substr(start, range.end - start)))
    add(at(start + static_cast<std::uint32_t>(c.offset)), room / count);
  return {start, range.end};
}

tessel::TextRange SpacingEdits::widen_first_character(std::string_view text, tessel::TextRange range, float room,
                                                      absl::FunctionRef<void(CharacterSpacing&, float)> add) {
  std::size_t end = char_at(text, range.start).end();
  float count = 1;
  for (; end < range.end && is_attached_mark(char_at(text, end).value); ++count) end = char_at(text, end).end();

  const std::string_view first = text.substr(range.start, end - range.start);
  for (const Utf8Char c : Chars(first)) add(at(range.start + static_cast<std::uint32_t>(c.offset)), room / count);
  return {range.start, static_cast<std::uint32_t>(end)};
}

void SpacingEdits::for_each_edit(const FlowItems& flow, tessel::TextRange range,
                                 absl::FunctionRef<void(tessel::LetterSpacing, tessel::TextRange)> visit) const {
  tessel::TextRange alike;
  float value = 0;
  for (auto edit = edits_.lower_bound(range.start); edit != edits_.end() && edit->first < range.end; ++edit) {
    const auto& [offset, spacing] = *edit;
    const float next_value = spacing.added_to(flow.item_at(offset).style.letter_spacing());
    // A gap in the text or a different total closes the stretch so far. The totals include each
    // character's own letter spacing, so equal edits in differently spaced items stay apart.
    if (offset != alike.end || next_value != value) {
      if (!alike.empty()) visit({value}, alike);
      alike.start = offset;
      value = next_value;
    }
    alike.end = flow.character_range(offset).end;
  }
  if (!alike.empty()) visit({value}, alike);
}

}  // namespace vesk::layout
