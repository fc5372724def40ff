// The first pass over a paragraph: what can be said of its characters without a font.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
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
  // style, script, level and boundaries. `box_offsets` are the bytes that the paragraph's atomic inlines stand before,
  // in order.
  void analyze_text(std::string_view text, StyleRuns style_runs, LineBreakOverride hook, BaseDirection direction,
                    std::span<const std::uint32_t> box_offsets, Layout& layout);
  // Of each atomic inline, from the last text analysed.
  std::span<const BidiLevel> box_levels() const { return box_levels_; }

 private:
  // True when some character calls for bidi resolution.
  bool read_characters(std::string_view text, const StyleRuns& style_runs, Layout& layout);
  void ask_hook(LineBreakOverride hook);
  void decide_breaks(IndexRange range, WordBreak word_break);
  void find_line_opportunities(const StyleRuns& style_runs, Layout& layout);
  std::span<const char32_t> text_with_boxes(std::span<const std::uint32_t> box_offsets, const Layout& layout);
  void resolve_bidi(BaseDirection direction, std::span<const std::uint32_t> box_offsets, Layout& layout);

  std::vector<char32_t> characters_;
  std::vector<char32_t> bidi_text_;      // The characters with the atomic inlines among them, when there are any.
  std::vector<std::size_t> box_places_;  // In `bidi_text_`.
  std::vector<BidiLevel> box_levels_;
  std::vector<BreakDecision> decisions_;
  text::LineSegmenter segmenter_;
  BidiResolver bidi_;
};

}  // namespace vesk::tessel
