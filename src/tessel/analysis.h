// The first pass over a paragraph: what can be said of its characters without a font.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "tessel/bidi.h"
#include "tessel/break_overrides.h"
#include "tessel/layout.h"
#include "tessel/ranged_styles.h"
#include "text/line_segmenter.h"

namespace vesk::tessel {

// Reuses its buffers from paragraph to paragraph.
class Analyzer {
 public:
  // Gives an empty layout its direction, its styles and a record for each character of `text`, with the character's
  // style, script, level and boundaries. `insertions` are the paragraph's atomic inlines and bidi controls, ordered by
  // their bytes.
  void analyze_text(std::string_view text, StyleRuns style_runs, LineBreakOverride hook, BaseDirection direction,
                    std::span<const BidiInsertion> insertions, Layout& layout);
  // Of each atomic inline, from the last text analysed.
  std::span<const BidiLevel> box_levels() const { return box_levels_; }

 private:
  // True when some character calls for bidi resolution.
  bool read_characters(std::string_view text, const StyleRuns& style_runs, Layout& layout);
  void ask_hook(LineBreakOverride hook);
  void decide_breaks(IndexRange range, WordBreak word_break);
  void find_line_opportunities(const StyleRuns& style_runs, Layout& layout);
  std::span<const char32_t> text_with_insertions(std::span<const BidiInsertion> insertions, const Layout& layout);
  void resolve_bidi(BaseDirection direction, std::span<const BidiInsertion> insertions, Layout& layout);
  void resolve_each_paragraph(std::span<const char32_t> text);

  std::vector<char32_t> characters_;
  std::vector<char32_t> bidi_text_;       // The characters with the insertions among them, when there are any.
  std::vector<std::size_t> inserted_at_;  // In `bidi_text_`, in order.
  std::vector<BidiLevel> box_levels_;
  // When the text is more than one bidi paragraph: the levels of them all, and where each starts in the text.
  std::vector<BidiLevel> levels_;
  std::vector<std::pair<std::size_t, bool>> paragraph_starts_;
  std::vector<BreakDecision> decisions_;
  text::LineSegmenter segmenter_;
  BidiResolver bidi_;
};

}  // namespace vesk::tessel
