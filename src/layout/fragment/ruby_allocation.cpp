/*
 * Decides which words of a ruby annotation go over a piece of its base, and where the clusters of
 * that share lie. `AnnotationWords` places each word by its centre, as a fraction of the
 * annotation's length in characters; `range` and `share_of` both select through `centred_in`, so
 * they agree on the words. Once a share has been shaped into an `AnnotationPiece`,
 * `distribute_ruby_annotation` finds its gaps and has `share_out` turn the spare width into a lead
 * and equal gaps.
 */
#include "layout/fragment/ruby_allocation.h"

#include <algorithm>
#include <cmath>

#include "base/arithmetic.h"
#include "base/utf8.h"
#include "layout/fragment/wide_characters.h"

namespace vesk::layout {
namespace {

// For each cluster, whether space may be put between it and the one before: it may next to a wide character.
std::vector<bool> find_gaps(const AnnotationPiece& piece) {
  std::vector<bool> gaps;
  gaps.reserve(piece.clusters.size());
  bool previous_is_wide = false;
  for (const ClusterPosition& cluster : piece.clusters) {
    // An offset past the text or inside a character counts as narrow, so `char_at` is only asked
    // about the start of a character.
    const bool is_wide = cluster.byte_offset < piece.text.size() && is_char_boundary(piece.text, cluster.byte_offset) &&
                         is_wide_character(char_at(piece.text, cluster.byte_offset).value);
    // The first cluster never gets a gap. Wide, narrow, narrow gives false, true, false.
    gaps.push_back(!gaps.empty() && (is_wide || previous_is_wide));
    previous_is_wide = is_wide;
  }
  return gaps;
}

struct Spacing {
  double lead = 0;
  double per_gap = 0;
};

Spacing share_out(double slack, double gap_count, RubyAlign align, double font_size) {
  // Phrased as a negation so that a NaN slack ends here too.
  if (!(slack > 0) || align == RubyAlign::Start) return {};
  if (align == RubyAlign::Center || gap_count == 0) return {trunc_to_grid(slack / 2), 0};
  if (align == RubyAlign::SpaceBetween) return {0, slack / gap_count};

  // The two ends share one gap, and neither takes more than a character of the annotation (JLReq §3.3.6).
  const double ends = std::fmin(trunc_to_grid(slack / (gap_count + 1)), 2 * std::floor(font_size + 0.5));
  // Half of `ends` leads and the other half is simply left over after the last cluster. Before
  // rounding to the grid, a slack of 12 with two gaps and a font size of 10 gives `ends` 4, a lead
  // of 2 and 4 for each gap.
  return {trunc_to_grid(ends / 2), (slack - ends) / gap_count};
}

}  // namespace

AnnotationWords::AnnotationWords(std::string_view annotation) : length_(static_cast<double>(count_chars(annotation))) {
  double chars_before = 0;
  for (std::size_t start = 0; start < annotation.size();) {
    const std::size_t end = std::min(annotation.find(' ', start), annotation.size());
    const auto length = static_cast<double>(count_chars(annotation.substr(start, end - start)));
    // Nothing between two spaces makes no word, though each space still counts as a character. "ab
    // cde" gives words that start at 0 and 3 of 6 characters, with centres at 1/6 and 3/4.
    if (length > 0) words_.push_back({{start, end}, chars_before, length});
    chars_before += length + 1;
    start = end + 1;
  }
}

std::span<const AnnotationWords::Word> AnnotationWords::centred_in(double from, double to) const {
  // `partition_point` needs the centres to rise from word to word, which text order ensures.
  // Neighbouring ranges never share a word: a centre at exactly 0.5 belongs to (0, 0.5] and not to
  // (0.5, 1].
  const auto first_after = [&](double fraction) {
    return std::partition_point(words_.begin(), words_.end(), [&](const Word& word) {
      return (word.length / 2 + word.chars_before) / length_ <= fraction;
    });
  };
  // A reversed range would put the two iterators below in the wrong order.
  if (!(from < to)) return {};
  return {first_after(from), first_after(to)};
}

std::optional<AnnotationRange> AnnotationWords::range(double from, double to) const {
  const std::span<const Word> words = centred_in(from, to);
  if (words.empty()) return std::nullopt;
  return AnnotationRange{words.front().bytes.start, words.back().bytes.end};
}

double AnnotationWords::share_of(double whole, double from, double to) const {
  const std::span<const Word> words = centred_in(from, to);
  if (words.empty()) return 0;
  // Spaces between the chosen words count, those around them do not: for "ab cde" and a whole of
  // 60, both words take 60, the first alone 20 and the second alone 30.
  return whole * (words.back().chars_before + words.back().length - words.front().chars_before) / length_;
}

// Walks back from `index` to the text that carries the annotation. Stepping below 0 wraps to the
// largest value, which ends the loop, and an `index` past the end never enters it.
std::optional<RubyBaseItems> ruby_base_items(std::span<const InlineItem> items, std::size_t index) {
  // Pictures and inline-blocks may stand between its texts.
  for (std::size_t first = index; first < items.size(); --first) {
    const auto* text = std::get_if<TextItem>(&items[first]);
    if (text == nullptr) continue;
    if (text->ruby_annotation) {
      const std::size_t end = first + std::max<std::size_t>(text->ruby_annotation->base_items, 1);
      // An annotation on item 3 with 2 base items covers items 3 and 4, so a picture at 5 is
      // outside.
      if (index >= end) return std::nullopt;
      return RubyBaseItems{first, std::min(end, items.size())};
    }
    if (!text->in_ruby_base) return std::nullopt;
  }
  return std::nullopt;
}

std::optional<AnnotationRange> allocate_ruby_annotation_range(std::string_view annotation, double from, double to) {
  return AnnotationWords(annotation).range(from, to);
}

std::string_view allocate_ruby_annotation(std::string_view annotation, double from, double to) {
  const std::optional<AnnotationRange> range = allocate_ruby_annotation_range(annotation, from, to);
  return range ? annotation.substr(range->start, range->end - range->start) : std::string_view();
}

std::vector<double> distribute_ruby_annotation(const AnnotationPiece& piece, RubyAlign align, double base_left,
                                               double base_width) {
  const std::vector<bool> gaps = find_gaps(piece);
  const double slack = base_width - snap_width(piece.advance);
  const auto gap_count = static_cast<double>(std::count(gaps.begin(), gaps.end(), true));
  const Spacing spacing = share_out(slack, gap_count, align, piece.font_size);

  std::vector<double> positions;
  positions.reserve(gaps.size());
  double shift = spacing.lead;
  for (std::size_t i = 0; i < gaps.size(); ++i) {
    // The shift accumulates, so a gap moves every cluster after it as well.
    if (gaps[i]) shift += spacing.per_gap;
    positions.push_back(base_left + shift + piece.clusters[i].x);
  }
  return positions;
}

}  // namespace vesk::layout
