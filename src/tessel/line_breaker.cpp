/*
 * Breaks text and inline boxes greedily into lines. For each line a `Fitter` scans from `start_`
 * until something overflows, a newline is met or the paragraph ends, and hands back a position
 * with a reason. `close_line` passes both to `commit_line`, which appends the line to the layout,
 * and then moves `start_` and `line_y_` on. The reason `None` means that the paragraph is used up
 * and sets `done_`, after which no more lines are made until `revert_to` reopens it. `finish` must
 * come last, since it derives the layout's size from the closed lines.
 */
#include "tessel/line_breaker.h"

#include <algorithm>
#include <cmath>

#include "base/invariant.h"
#include "tessel/alignment.h"
#include "tessel/line_box.h"

namespace vesk::tessel {

// Finds the end of one line. It takes characters and boxes until one does not fit, and then goes back to the last
// opportunity; without one the line overflows up to the next.
class BreakLines::Fitter {
 public:
  // The wrap mode of the character before the line is carried in, because it decides whether the
  // text may break before the next one.
  Fitter(const Layout& layout, Position start, float available)
      : layout_(layout), at_(start), available_(available), after_nowrap_(is_after_nowrap(layout, start.cluster)) {}

  // The text is taken in stretches that end at the next box, so a box is considered exactly when
  // its cluster is reached. A newline that ends the text gives `Explicit`, not `None`, and so one
  // more, empty line follows it.
  LineEnd fit() {
    while (true) {
      const bool has_box = at_.box < layout_.inline_boxes.size();
      const std::uint32_t text_end = has_box ? layout_.inline_boxes[at_.box].cluster : layout_.cluster_count();
      while (at_.cluster < text_end) {
        if (const auto reason = take_cluster(text_end)) return {at_, *reason};
      }
      if (!has_box) return {at_, BreakReason::None};
      if (const auto reason = take_box()) return {at_, *reason};
    }
  }

 private:
  static bool is_after_nowrap(const Layout& layout, std::uint32_t cluster) {
    return cluster > 0 &&
           layout.styles[layout.clusters[cluster - 1].style_index].text_wrap_mode == TextWrapMode::NoWrap;
  }

  // Each gives a reason when the line ends, at `at_`.
  std::optional<BreakReason> take_box() {
    const float width = layout_.inline_boxes[at_.box].box.width;
    // With 100 available and 80 taken, a box of 30 is left for the next line. A box of 120 at the
    // start of a line is taken all the same, or the breaker would never get past it.
    const bool fits = at_.x + width <= available_ || after_nowrap_;
    if (!fits && at_.x != 0) return BreakReason::Regular;
    ++at_.box;
    at_.x += width;
    if (!fits) return BreakReason::Emergency;
    opportunity_ = at_;
    return std::nullopt;
  }

  std::optional<BreakReason> take_cluster(std::uint32_t text_end) {
    const ClusterData& cluster = layout_.clusters[at_.cluster];
    if (is_newline(cluster.character)) {
      ++at_.cluster;
      // A carriage return and a line feed together end one line.
      const bool is_crlf =
          cluster.character == U'\r' && at_.cluster < text_end && layout_.clusters[at_.cluster].character == U'\n';
      if (is_crlf) ++at_.cluster;
      return BreakReason::Explicit;
    }
    const ResolvedStyle& style = layout_.styles[cluster.style_index];
    // Whether the line may break before a character depends on the mode of the one before it, so
    // the old value is read before this character's own replaces it.
    const bool may_wrap = !after_nowrap_;
    after_nowrap_ = style.text_wrap_mode == TextWrapMode::NoWrap;
    // No opportunity is noted while the line has no advance: going back to it could close a line
    // that took nothing, and the next would start at the same place.
    if (may_wrap && at_.x != 0 && !cluster.is_ligature_component) {
      if (cluster.boundary == Boundary::Line) {
        opportunity_ = at_;
      } else if (style.overflow_wrap != OverflowWrap::Normal) {
        emergency_opportunity_ = at_;
      }
    }

    at_ = after_ligature(text_end);
    if (at_.x <= available_) [[likely]]
      return std::nullopt;
    // With 100 available, a space of 4 after 98 brings the line to 102 and still belongs to it;
    // `finish` later takes the 4 off the width as trailing white space.
    if (may_wrap && is_space(cluster.character) && may_end_after(text_end)) return BreakReason::Regular;  // it hangs
    return go_back();
  }

  // A space that overflows hangs only where the line may end after it: not a no-break space before a letter, and not
  // one space of several, which hang together (CSS Text 3 §4.1.3).
  bool may_end_after(std::uint32_t text_end) const {
    if (at_.cluster >= text_end) return true;
    const ClusterData& next = layout_.clusters[at_.cluster];
    return next.boundary == Boundary::Line || is_newline(next.character);
  }

  // A ligature fits or overflows as a whole.
  Position after_ligature(std::uint32_t text_end) const {
    // The scan stops at `text_end`, so a box standing inside a ligature still gets its turn; the
    // remaining components are then taken one by one with their own advances.
    const std::vector<ClusterData>& clusters = layout_.clusters;
    float advance = clusters[at_.cluster].advance;
    std::uint32_t end = at_.cluster + 1;
    if (clusters[at_.cluster].is_ligature_start) {
      while (end < text_end && clusters[end].is_ligature_component && !is_newline(clusters[end].character)) {
        advance += clusters[end++].advance;
      }
    }
    return {end, at_.box, at_.x + advance};
  }

  // An ordinary opportunity wins even over a later emergency one. With neither, the scan goes on
  // past the limit, and the next opportunity noted is returned to as soon as the character after
  // it overflows too.
  std::optional<BreakReason> go_back() {
    if (opportunity_) {
      at_ = *opportunity_;
      return BreakReason::Regular;
    }
    if (emergency_opportunity_) {
      at_ = *emergency_opportunity_;
      return BreakReason::Emergency;
    }
    return std::nullopt;
  }

  const Layout& layout_;
  Position at_;
  float available_;
  bool after_nowrap_;
  // Whole positions are kept, so that going back restores the box and the advance together with
  // the cluster.
  std::optional<Position> opportunity_;
  std::optional<Position> emergency_opportunity_;
};

BreakLines::BreakLines(Layout& layout, float max_advance)
    : layout_(layout), layout_max_advance_(max_advance), line_max_advance_(max_advance) {
  // This comes before the clearing, so it sees the layout with its former lines. Clusters and runs
  // stay, which lets the same shaped text be broken again.
  unjustify(layout);
  layout.lines.clear();
  layout.line_items.clear();
  layout.width = layout.full_width = layout.height = 0;
}

void BreakLines::set_line_extent(float x_offset, float max_advance) {
  line_x_offset_ = x_offset;
  line_max_advance_ = max_advance;
}

bool BreakLines::break_next_line_or_box() {
  if (done_) return false;
  const bool is_empty = layout_.text_length == 0 && layout_.inline_boxes.empty();
  // A paragraph without text or boxes gets no limit, so that nothing in it can overflow and split
  // it. A negative indent widens the line.
  const float available = (is_empty ? kUnlimitedAdvance : line_max_advance_) - next_indent();
  close_line(Fitter(layout_, start_, available).fit());
  return true;
}

bool BreakLines::break_next_with_length(std::uint32_t count) {
  if (done_) return false;
  LineEnd end{start_, BreakReason::Regular};
  Position& at = end.position;
  const auto has_box = [&] { return at.box < layout_.inline_boxes.size(); };
  const auto has_more = [&] { return has_box() || at.cluster < layout_.cluster_count(); };
  // No width is checked here, and a newline before the last counted item does not end the line.
  // Only the last item decides the reason.
  for (std::uint32_t left = std::max(count, 1U); left > 0 && has_more(); --left) {
    end.reason = BreakReason::Regular;
    if (has_box() && layout_.inline_boxes[at.box].cluster == at.cluster) {
      at.x += layout_.inline_boxes[at.box++].box.width;
    } else if (const ClusterData& cluster = layout_.clusters[at.cluster++]; is_newline(cluster.character)) {
      end.reason = BreakReason::Explicit;
    } else {
      at.x += cluster.advance;
    }
  }
  if (!has_more()) end.reason = BreakReason::None;
  close_line(end);
  return true;
}

void BreakLines::revert_to(std::size_t line) {
  if (line == layout_.lines.size()) return;
  // `first` refers into the lines that are about to be dropped, so everything needed from it is
  // read before the resize. The extent last set by `set_line_extent` stays in force.
  const LineData& first = checked_at(layout_.lines, line, "the line to go back to was broken");
  start_ = {first.cluster_range.start, first.box_range.start};
  line_y_ = first.top;
  done_ = false;
  layout_.line_items.resize(first.item_range.start);
  layout_.lines.resize(line);
}

float BreakLines::next_indent() const {
  const TextIndent& indent = layout_.indent;
  const bool is_first =
      layout_.lines.empty() || (indent.each_line && layout_.lines.back().break_reason == BreakReason::Explicit);
  // A hanging indent turns the choice round: with an amount of 20 the first line gets 0 and the
  // others 20. This has to be asked before the new line is appended, while `lines.back()` is still
  // the line before it.
  return is_first != indent.hanging ? indent.amount : 0;
}

void BreakLines::close_line(const LineEnd& end) {
  // The line's `max_advance` is its far edge, not its width. An ordinary offset added to the
  // largest float is lost in rounding, so `finish` can still recognise a line without a limit.
  line_y_ += commit_line(layout_, {.cluster_range = {start_.cluster, end.position.cluster},
                                   .box_range = {start_.box, end.position.box},
                                   .advance = end.position.x,
                                   .x_offset = line_x_offset_,
                                   .max_advance = line_x_offset_ + line_max_advance_,
                                   .indent = next_indent(),
                                   .top = line_y_,
                                   .break_reason = end.reason});
  start_ = {end.position.cluster, end.position.box};
  done_ = end.reason == BreakReason::None;
}

void BreakLines::break_remaining() {
  while (!done_) break_next_line_or_box();
  finish();
}

void BreakLines::finish() {
  layout_.width = layout_.full_width = 0;
  double height = 0;
  for (const LineData& line : layout_.lines) {
    // For an advance of 102 with 4 of trailing white space and an offset of 10, the full width is
    // 112 and the width 108. A negative indent does not make the line narrower.
    const float full_width = line.advance + line.x_offset + std::fmax(line.indent, 0.0F);
    layout_.full_width = std::fmax(layout_.full_width, full_width);
    layout_.width = std::fmax(layout_.width, full_width - line.trailing_whitespace);
    if (!line.item_range.empty()) height += line.line_height;
  }
  layout_.height = static_cast<float>(height);

  // Lines that had no limit are aligned within the widest.
  if (layout_max_advance_ < kUnlimitedAdvance) return;
  for (LineData& line : layout_.lines) {
    if (line.max_advance >= kUnlimitedAdvance) line.max_advance = layout_.width;
  }
}

void break_all_lines(Layout& layout, std::optional<float> max_advance) {
  BreakLines(layout, max_advance.value_or(kUnlimitedAdvance)).break_remaining();
}

}  // namespace vesk::tessel
