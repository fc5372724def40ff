#include "tessel/analysis.h"

#include <algorithm>
#include <utility>

#include "base/utf8.h"
#include "text/graphemes.h"

namespace vesk::tessel {

void Analyzer::analyze_text(std::string_view text, StyleRuns style_runs, LineBreakOverride hook,
                            BaseDirection direction, std::span<const BidiInsertion> insertions, Layout& layout) {
  const bool needs_bidi = read_characters(text, style_runs, layout);
  ask_hook(hook);
  find_line_opportunities(style_runs, layout);
  box_levels_.assign(std::ranges::count(insertions, kObjectReplacement, &BidiInsertion::character), 0);
  // In a right-to-left paragraph even left-to-right text has a level of its own. Left-to-right embeddings in
  // left-to-right text change no order, and are left out.
  if (needs_bidi || direction == BaseDirection::RightToLeft ||
      std::ranges::any_of(insertions, opens_right_to_left, &BidiInsertion::character))
    resolve_bidi(direction, insertions, layout);
  layout.styles = std::move(style_runs.styles);
}

bool Analyzer::read_characters(std::string_view text, const StyleRuns& style_runs, Layout& layout) {
  characters_.clear();
  layout.clusters.reserve(count_chars(text));
  text::GraphemeBreaker graphemes;
  // Characters of no script of their own, such as punctuation, digits and spaces, take the script of the letters before
  // them in their word, or failing that of those after them; those of a word without letters keep none. A word is what
  // a host is given to shape alone, and it sees no other: it ends with its spaces, and where the brush changes between
  // two graphemes.
  text::Script script = text::Script::Common;
  std::size_t word_start = layout.clusters.size();
  bool word_has_script = false;
  std::uint32_t style = 0;
  std::uint32_t grapheme_brush = style_runs.styles.empty() ? 0 : style_runs.styles[0].brush;
  bool follows_hard_break = false;
  bool needs_bidi = false;
  for (const Utf8Char c : Chars(text)) {
    const text::CharProperties properties = text::properties(c.value);
    while (c.offset >= style_runs.ends[style] && style + 1 < style_runs.ends.size()) ++style;
    const bool starts_grapheme = graphemes.starts_cluster(properties.grapheme_class);
    if (starts_grapheme) {
      const std::uint32_t brush = style_runs.styles[style].brush;
      const bool after_space = !characters_.empty() && characters_.back() == ' ' && c.value != ' ';
      if (after_space || brush != grapheme_brush) {
        script = text::Script::Common;
        word_start = layout.clusters.size();
        word_has_script = false;
      }
      grapheme_brush = brush;
    }
    if (text::is_real_script(properties.script)) {
      script = properties.script;
      if (!word_has_script) {
        for (std::size_t i = word_start; i < layout.clusters.size(); ++i) layout.clusters[i].script = script;
      }
      word_has_script = true;
    }
    characters_.push_back(c.value);
    // Filled in place: copying a record whose small fields were only just written stalls the processor.
    ClusterData& cluster = layout.clusters.emplace_back();
    cluster.character = c.value;
    cluster.text_offset = static_cast<std::uint32_t>(c.offset);
    cluster.style_index = style;
    cluster.script = script;
    cluster.boundary = follows_hard_break ? Boundary::Mandatory : Boundary::None;
    cluster.starts_grapheme = starts_grapheme;
    follows_hard_break = properties.line_class == text::LineClass::HardBreak;
    needs_bidi |= needs_bidi_resolution(properties.bidi_class);
  }
  return needs_bidi;
}

// The hook goes first, so that the segmenter works only where its answer counts.
void Analyzer::ask_hook(LineBreakOverride hook) {
  decisions_.assign(characters_.size(), BreakDecision::Undecided);
  if (hook == nullptr) return;
  for (std::size_t i = 1; i < characters_.size(); ++i) {
    decisions_[i] = hook(characters_[i - 1], characters_[i], i >= 2 ? characters_[i - 2] : kStartOfText);
  }
}

void Analyzer::find_line_opportunities(const StyleRuns& style_runs, Layout& layout) {
  const std::vector<ResolvedStyle>& styles = style_runs.styles;
  std::uint32_t start = 0;
  for (std::size_t i = 0; i + 1 < styles.size(); ++i) {
    if (styles[i].word_break == styles[i + 1].word_break) continue;
    const std::uint32_t end = layout.cluster_index(style_runs.ends[i]);
    decide_breaks({start, end}, styles[i].word_break);
    start = end;
  }
  decide_breaks({start, layout.cluster_count()}, styles.back().word_break);

  for (std::size_t i = 0; i < decisions_.size(); ++i) {
    Boundary& boundary = layout.clusters[i].boundary;
    boundary = std::max(boundary, decisions_[i] == BreakDecision::Allow ? Boundary::Line : Boundary::None);
  }
}

// The range is seen with one character of context on each side. The position at its end belongs to the next range.
void Analyzer::decide_breaks(IndexRange range, WordBreak word_break) {
  if (range.empty()) return;
  const bool is_last = range.end == characters_.size();
  const std::size_t start = range.start == 0 ? 0 : range.start - 1;
  const std::size_t count = (is_last ? range.end : range.end + 1) - start;
  const std::span<BreakDecision> decisions = std::span(decisions_).subspan(start, count);
  const BreakDecision last = decisions.back();
  segmenter_.decide(std::span(characters_).subspan(start, count), word_break, decisions);
  if (!is_last) decisions.back() = last;
}

// An atomic inline is resolved as an object replacement character, a neutral, so that the text around it decides
// where it stands.
std::span<const char32_t> Analyzer::text_with_insertions(std::span<const BidiInsertion> insertions,
                                                         const Layout& layout) {
  inserted_at_.clear();
  if (insertions.empty()) return characters_;
  bidi_text_.clear();
  bidi_text_.reserve(characters_.size() + insertions.size());
  auto copied = characters_.begin();
  for (const BidiInsertion& insertion : insertions) {
    const auto before = characters_.begin() + layout.cluster_index(insertion.index);
    bidi_text_.insert(bidi_text_.end(), copied, before);
    copied = before;
    inserted_at_.push_back(bidi_text_.size());
    bidi_text_.push_back(insertion.character);
  }
  bidi_text_.insert(bidi_text_.end(), copied, characters_.end());
  return bidi_text_;
}

void Analyzer::resolve_bidi(BaseDirection direction, std::span<const BidiInsertion> insertions, Layout& layout) {
  const std::span<const char32_t> text = text_with_insertions(insertions, layout);
  paragraph_starts_.clear();
  switch (direction) {
    case BaseDirection::FirstStrong: resolve_each_paragraph(text); break;
    case BaseDirection::LeftToRight: bidi_.resolve(text, 0); break;
    case BaseDirection::RightToLeft: bidi_.resolve(text, 1); break;
  }
  const std::span<const BidiLevel> levels = paragraph_starts_.empty() ? bidi_.levels() : levels_;
  layout.is_rtl = paragraph_starts_.empty() ? bidi_.paragraph_level() == 1 : paragraph_starts_.front().second;

  std::size_t next_insertion = 0;
  std::size_t next_box = 0;
  std::size_t cluster = 0;
  auto next_paragraph = paragraph_starts_.begin();
  for (std::size_t i = 0; i < levels.size(); ++i) {
    for (; next_paragraph != paragraph_starts_.end() && next_paragraph->first == i; ++next_paragraph) {
      if (i > 0) layout.later_paragraphs.emplace_back(static_cast<std::uint32_t>(cluster), next_paragraph->second);
    }
    if (next_insertion < inserted_at_.size() && inserted_at_[next_insertion] == i) {
      if (insertions[next_insertion++].character == kObjectReplacement) box_levels_[next_box++] = levels[i];
    } else {
      layout.clusters[cluster++].bidi_level = levels[i];
    }
  }
}

// Text that takes its direction from its first letter does so again after each newline, which ends a bidi paragraph.
void Analyzer::resolve_each_paragraph(std::span<const char32_t> text) {
  const auto ends_paragraph = [](char32_t c) { return text::properties(c).bidi_class == text::BidiClass::B; };
  const auto first_end = std::ranges::find_if(text, ends_paragraph);
  if (first_end == text.end() || first_end + 1 == text.end()) {
    bidi_.resolve(text);
    return;
  }
  levels_.clear();
  for (std::size_t start = 0; start < text.size();) {
    const auto end = std::find_if(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), ends_paragraph);
    const std::size_t length = static_cast<std::size_t>(end - text.begin()) - start + (end != text.end() ? 1 : 0);
    bidi_.resolve(text.subspan(start, length));
    paragraph_starts_.emplace_back(start, bidi_.paragraph_level() == 1);
    levels_.insert(levels_.end(), bidi_.levels().begin(), bidi_.levels().end());
    start += length;
  }
}

}  // namespace vesk::tessel
