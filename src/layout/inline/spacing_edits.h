// The paragraph engine knows only text and boxes, so whatever else takes or gives up room on a line does so through
// the letter spacing of single characters. This is the record of who wants what of which character.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include <absl/functional/function_ref.h>

#include "layout/inline/flow_items.h"
#include "tessel/style.h"

namespace vesk::layout {

// Each is an amount on top of the character's own letter spacing.
struct CharacterSpacing {
  float pair_trim = 0;                   // It is the first of two punctuation marks.
  float edge = 0;                        // An inline box ends after it, or begins after it.
  float lead = 0;                        // An inline box that reads against the paragraph begins before it.
  float uncovered = 0;                   // No font has it, and the host has measured it.
  float upright = 0;                     // It stands upright in a vertical line, and its glyph is short of an em.
  std::optional<float> ruby{};           // It is in a spread ruby base. Takes the place of the three above.
  float ruby_spread = 0;                 // The part of its base that is on its line is still too narrow.
  std::optional<float> line_end_trim{};  // It only fits without its blank half. Takes the place of all the others.

  float added_to(float own) const {
    if (line_end_trim) return own + *line_end_trim;
    return (ruby ? own + *ruby : own + pair_trim + uncovered + edge + lead) + upright + ruby_spread;
  }
};

class SpacingEdits {
 public:
  // Of the character that starts at this byte.
  CharacterSpacing& at(std::uint32_t offset) { return edits_[offset]; }

  // Shares `room` out over the last character of a range and the marks that it carries, which must all have one
  // letter spacing to be shaped together. Gives their range.
  tessel::TextRange widen_last_character(std::string_view text, tessel::TextRange range, float room,
                                         absl::FunctionRef<void(CharacterSpacing&, float)> add);
  // Likewise over the first character of a range and the marks after it.
  tessel::TextRange widen_first_character(std::string_view text, tessel::TextRange range, float room,
                                          absl::FunctionRef<void(CharacterSpacing&, float)> add);

  // Gives the letter spacing of the edited characters of a range, those that are alike and adjacent together.
  void for_each_edit(const FlowItems& flow, tessel::TextRange range,
                     absl::FunctionRef<void(tessel::LetterSpacing, tessel::TextRange)> visit) const;

 private:
  std::map<std::uint32_t, CharacterSpacing> edits_;
};

}  // namespace vesk::layout
