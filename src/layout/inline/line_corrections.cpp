#include "layout/inline/line_corrections.h"

#include <algorithm>
#include <limits>
#include <map>
#include <utility>

#include <absl/container/flat_hash_set.h>

#include "base/result.h"
#include "layout/fragment/ruby_allocation.h"
#include "layout/inline/character_sets.h"
#include "layout/inline/line_end_trims.h"
#include "tessel/line_breaker.h"

namespace vesk::layout {
namespace {

// A correction may move every break after it. A paragraph of up to this size is settled as a whole; a longer one a line
// at a time, from first to last, which keeps its cost linear.
constexpr std::size_t kMostLinesSettledTogether = 64;
constexpr std::size_t kMostCharactersSettledTogether = 8192;

constexpr int kMostRubyPasses = 2;
constexpr double kLeastRubyExcess = 0.01;
constexpr std::size_t kAllLines = std::numeric_limits<std::size_t>::max() / 2;

// The part of a ruby base that lies on one line.
struct BasePart {
  const FlowItem& base;
  tessel::TextRange range;
  tessel::TextRange line;

  bool starts_base() const { return range.start == base.ruby_range.start; }
  bool ends_base() const { return range.end == base.ruby_range.end; }
  double start_overhang() const {
    return base.ruby_spread ? base.ruby_spread->on_line(base.ruby_range, line).start_overhang : 0;
  }
  double end_overhang() const {
    return base.ruby_spread ? base.ruby_spread->on_line(base.ruby_range, line).end_overhang : 0;
  }

  double advance(const tessel::Layout& layout) const { return layout.advance(layout.cluster_range(range)); }

  // Of the words of the annotation that go over this part.
  double annotation_advance(const tessel::Layout& layout, const AnnotationWords& words) const {
    const tessel::IndexRange whole = layout.cluster_range(base.ruby_range);
    const auto fraction = [&](std::uint32_t byte) {
      return 1.0 * (layout.cluster_index(byte) - whole.start) / whole.size();
    };
    const double to = ends_base() ? std::numeric_limits<double>::infinity() : fraction(range.end);
    return words.share_of(*base.annotation_advance, fraction(range.start), to);
  }
};

// Each correction returns whether it changed anything, and then the lines that it made stale are gone. The passes
// end because a mark is tried once, a pair is only rejoined for such a try, and ruby is spread twice at most.
class LineSettler {
 public:
  LineSettler(ParagraphLayout& paragraph, const LineWidths& widths, FontBook& fonts)
      : paragraph_(paragraph),
        layout_(paragraph.layout),
        lines_(paragraph.layout.lines),
        widths_(widths),
        fonts_(fonts),
        breaker_(layout_, static_cast<float>(widths.full_width() + kFitAllowance)),
        has_ruby_(std::any_of(paragraph.flow.items.begin(), paragraph.flow.items.end(),
                              [](const FlowItem& item) { return item.annotation_advance.has_value(); })) {}

  LayoutResult<void> run(const CancelFlag& cancel) {
    if (may_need_corrections()) {
      break_up_to(kMostLinesSettledTogether);
      const bool is_short = breaker_.done() && layout_.cluster_count() <= kMostCharactersSettledTogether;
      const std::size_t step = is_short ? kAllLines : 1;
      for (first_ = 0, end_ = step; first_ < lines_.size(); first_ = end_, end_ += step) VESK_CHECK(settle(cancel));
    }
    break_up_to(kAllLines);
    drop_line_after_last_break();
    breaker_.finish();
    return {};
  }

 private:
  // A forced break ends its line, and starts another only when something follows it (CSS 2.1 §9.4.2: a line box with
  // nothing in it is as if it were not there).
  void drop_line_after_last_break() {
    const std::size_t count = lines_.size();
    if (count < 2 || lines_[count - 2].break_reason != tessel::BreakReason::Explicit) return;
    const tessel::LineData& last = lines_.back();
    if (last.cluster_range.empty() && last.box_range.empty()) breaker_.revert_to(count - 1);
  }

  bool may_need_corrections() const {
    return has_ruby_ || !paragraph_.punctuation_pairs.empty() ||
           std::any_of(layout_.runs.begin(), layout_.runs.end(), [](const auto& run) { return run.face->has_halt(); });
  }

  LayoutResult<void> settle(const CancelFlag& cancel) {
    ruby_passes_ = 0;
    do {
      VESK_CHECK(cancel.check());
      break_up_to(end_ + 1);
    } while (suppress_split_pairs() || reject_failed_trim() || move_split_base_down() || spread_narrow_bases() ||
             trim_a_line_end() || rewind_a_break());
    return {};
  }

  bool suppress_split_pairs() {
    std::vector<PunctuationTrim*> split;
    for (std::size_t line = first_; line < wrapped_end(); ++line) {
      PunctuationTrim* pair = find_trim_before(paragraph_.punctuation_pairs, lines_[line + 1].text_range.start);
      if (pair != nullptr && !pair->suppressed) split.push_back(pair);
    }
    if (split.empty()) return false;
    forget_forced_lengths();
    for (PunctuationTrim* pair : split) set_suppressed(*pair, true);
    return true;
  }

  // A trimmed mark that does not end a line after all would only be too narrow.
  bool reject_failed_trim() {
    const std::optional<std::uint32_t> mark = std::exchange(trial_trim_, std::nullopt);
    if (!mark) return false;
    const std::uint32_t after = paragraph_.flow.character_range(*mark).end;
    if (lines_[line_at(after)].text_range.start == after) return false;
    set_line_end_trim(*mark, std::nullopt);
    return true;
  }

  // The start of a base that leaves its annotation no room at the end of a line goes to the next line with the rest.
  bool move_split_base_down() {
    if (!has_ruby_) return false;
    for (std::size_t index = first_; index < wrapped_end(); ++index) {
      const tessel::LineData& line = lines_[index];
      if (line.break_reason != tessel::BreakReason::Regular || line.text_range.empty() || is_forced(line)) continue;
      const FlowItem* last = paragraph_.flow.ruby_base_of(paragraph_.flow.item_at(line.text_range.end - 1));
      if (last == nullptr || !last->annotation_advance || last->ruby_range.end == line.text_range.end ||
          last->ruby_range.start <= line.text_range.start)
        continue;

      const BasePart part{*last, {last->ruby_range.start, line.text_range.end}, line.text_range};
      const double advance = part.advance(layout_);
      const double needed = annotation_advance(part) - part.start_overhang();
      const double others = line.advance - line.trailing_whitespace - advance;
      if (needed > advance + kFitAllowance && needed + others > room_on(index) + kFitAllowance)
        return force_break(index, last->ruby_range.start);
    }
    return false;
  }

  bool spread_narrow_bases() {
    if (!has_ruby_ || ruby_passes_ == kMostRubyPasses) return false;
    std::vector<tessel::TextRange> spread;
    for (std::size_t index = first_; index < std::min(end_, lines_.size()); ++index) {
      const tessel::TextRange line = lines_[index].text_range;
      const FlowItem* previous = nullptr;
      for (const FlowItem& item : paragraph_.flow.items_in(line)) {
        const FlowItem* base = paragraph_.flow.ruby_base_of(item);
        if (base == nullptr || !base->annotation_advance || std::exchange(previous, base) == base) continue;
        const tessel::TextRange range = base->ruby_range;
        const BasePart part{*base, {std::max(range.start, line.start), std::min(range.end, line.end)}, line};
        if (spread_part(part)) spread.push_back(part.range);
      }
    }
    if (spread.empty()) return false;
    ++ruby_passes_;
    for (const tessel::TextRange range : spread) apply_spacing(range);
    return true;
  }

  // Every character takes an equal share of what is missing, and the last only half of one.
  bool spread_part(const BasePart& part) {
    if (spread_starts_.contains(part.range.start)) return false;
    const double excess =
        annotation_advance(part) - part.start_overhang() - part.end_overhang() - part.advance(layout_);
    if (!(excess > kLeastRubyExcess)) return false;

    const auto count =
        1 + std::ranges::count_if(layout_.clusters_in(layout_.cluster_range(part.range)).subspan(1),
                                  [](const auto& cluster) { return !is_attached_mark(cluster.character); });
    const auto share = static_cast<float>(excess / static_cast<double>(count));
    const auto widen_last = [&](std::uint32_t end, float room) {
      const auto add = [](CharacterSpacing& spacing, float amount) { spacing.ruby_spread += amount; };
      return paragraph_.spacing.widen_last_character(paragraph_.flow.text, {part.range.start, end}, room, add).start;
    };
    const std::uint32_t last = widen_last(part.range.end, share / 2);
    for (std::uint32_t end = last; end > part.range.start;) end = widen_last(end, share);
    spread_starts_.insert({part.range.start, last});
    return true;
  }

  // A base may run over any number of lines, so the words of the latest annotation are kept.
  double annotation_advance(const BasePart& part) {
    if (std::exchange(counted_base_, &part.base) != &part.base) counted_words_.emplace(part.base.annotation()->text);
    return part.annotation_advance(layout_, *counted_words_);
  }

  bool trim_a_line_end() {
    for (std::size_t line = first_; line < wrapped_end(); ++line) {
      if (is_forced(lines_[line])) continue;
      const auto trim = line_end_trim_candidate(paragraph_, line, room_on(line) + static_cast<float>(kFitAllowance));
      if (!trim || !tried_trims_.insert(trim->position).second) continue;

      set_line_end_trim(trim->position,
                        -0.5F * shaping_size(paragraph_.flow.item_at(trim->position).style.font_size()));
      for (PunctuationTrim* pair : trim->rejoined_pairs) set_suppressed(*pair, false);
      trial_trim_ = trim->position;
      return true;
    }
    return false;
  }

  bool rewind_a_break() {
    for (std::size_t line = first_; line < wrapped_end(); ++line) {
      if (is_forced(lines_[line])) continue;
      if (const auto position = rewound_break(paragraph_, line, room_on(line) + kFitAllowance))
        return force_break(line, *position);
    }
    return false;
  }

  // One past the last line under way that has a line after it.
  std::size_t wrapped_end() const { return std::min(end_, lines_.size() - 1); }

  float room_on(std::size_t line) const {
    return static_cast<float>(widths_.width(lines_[line].top) -
                              paragraph_.flow.line_start_edge_at(lines_[line].text_range.start)) -
           paragraph_.indent_of_line(line);
  }

  // The last line that starts at or before a byte.
  std::size_t line_at(std::uint32_t byte) const {
    const auto after = std::partition_point(
        lines_.begin(), lines_.end(), [&](const tessel::LineData& line) { return line.text_range.start <= byte; });
    return after == lines_.begin() ? 0 : static_cast<std::size_t>(after - lines_.begin()) - 1;
  }

  void set_suppressed(PunctuationTrim& pair, bool suppressed) {
    pair.suppressed = suppressed;
    discard_lines_near(pair.first);
    paragraph_.apply_suppression(pair, fonts_);
  }

  void set_line_end_trim(std::uint32_t mark, std::optional<float> amount) {
    forget_forced_lengths();
    paragraph_.spacing.at(mark).line_end_trim = amount;
    apply_spacing(paragraph_.flow.character_range(mark));
  }

  void apply_spacing(tessel::TextRange range) {
    discard_lines_near(range.start);
    paragraph_.apply_spacing(range, fonts_);
  }

  // The line before may have ended where it did because this text did not fit on it.
  void discard_lines_near(std::uint32_t byte) { discard_lines_from(std::max<std::size_t>(line_at(byte), 1) - 1); }

  void discard_lines_from(std::size_t line) {
    if (line < lines_.size()) breaker_.revert_to(line);
  }

  // A forced length holds for a line that starts at one place, which is counted like the length: in characters and
  // boxes.
  static std::uint32_t start_of(const tessel::LineData& line) {
    return line.cluster_range.start + line.box_range.start;
  }
  static std::uint32_t end_of(const tessel::LineData& line) { return line.cluster_range.end + line.box_range.end; }
  bool is_forced(const tessel::LineData& line) const { return forced_lengths_.contains(start_of(line)); }

  bool force_break(std::size_t line, std::uint32_t byte) {
    const auto boxes = std::partition_point(layout_.inline_boxes.begin(), layout_.inline_boxes.end(),
                                            [&](const tessel::InlineBoxData& box) { return box.box.index <= byte; }) -
                       layout_.inline_boxes.begin();
    const std::uint32_t start = start_of(lines_[line]);
    forced_lengths_[start] = layout_.cluster_index(byte) + static_cast<std::uint32_t>(boxes) - start;
    discard_lines_from(line);
    return true;
  }

  // Those of the lines that are already settled stay.
  void forget_forced_lengths() {
    if (first_ >= lines_.size()) return;
    const auto unsettled = forced_lengths_.lower_bound(start_of(lines_[first_]));
    if (unsettled == forced_lengths_.end()) return;
    forced_lengths_.erase(unsettled, forced_lengths_.end());
    discard_lines_from(first_);
  }

  void break_up_to(std::size_t line_count) {
    while (lines_.size() < line_count && !breaker_.done()) {
      const double top = breaker_.line_y();
      // A line after a forced break is narrower by the room of the elements that begin it, as the first line is
      // by its indent.
      const double edge = lines_.empty() ? 0 : paragraph_.flow.line_start_edge_at(lines_.back().text_range.end);
      breaker_.set_line_extent(static_cast<float>(widths_.left(top)),
                               static_cast<float>(widths_.width(top) + kFitAllowance - edge));
      const auto forced = forced_lengths_.find(lines_.empty() ? 0 : end_of(lines_.back()));
      if (forced == forced_lengths_.end()) {
        breaker_.break_next_line_or_box();
      } else {
        breaker_.break_next_with_length(forced->second);
      }
      // A line whose content is too wide for the room beside the floats goes below them, at the full width. It moves
      // once at most: a top that already stands where the floats end, but rounds to one beside them, stays.
      const std::size_t last = lines_.size() - 1;
      if (widths_.is_beside_floats(top) && widths_.below_floats() > top && overflows(last)) {
        breaker_.revert_to(last);
        breaker_.move_line_down_to(widths_.below_floats());
      }
    }
  }

  bool overflows(std::size_t line) const {
    const tessel::LineData& data = lines_[line];
    return data.advance - data.trailing_whitespace > room_on(line) + kFitAllowance;
  }

  ParagraphLayout& paragraph_;
  tessel::Layout& layout_;
  const std::vector<tessel::LineData>& lines_;
  const LineWidths& widths_;
  FontBook& fonts_;
  tessel::BreakLines breaker_;
  bool has_ruby_;

  std::size_t first_ = 0;  // The lines under way.
  std::size_t end_ = 0;
  int ruby_passes_ = 0;
  std::optional<std::uint32_t> trial_trim_;
  absl::flat_hash_set<std::uint32_t> tried_trims_;
  absl::flat_hash_set<std::uint32_t> spread_starts_;
  std::map<std::uint32_t, std::uint32_t> forced_lengths_;
  const FlowItem* counted_base_ = nullptr;
  std::optional<AnnotationWords> counted_words_;
};

}  // namespace

LayoutResult<void> break_until_stable(ParagraphLayout& paragraph, const LineWidths& widths, FontBook& fonts,
                                      const CancelFlag& cancel) {
  return LineSettler(paragraph, widths, fonts).run(cancel);
}

}  // namespace vesk::layout
