#include "layout/inline/ruby_spreading.h"

#include <algorithm>
#include <cmath>

#include "base/arithmetic.h"
#include "base/utf8.h"
#include "layout/fragment/wide_characters.h"
#include "layout/inline/justify.h"

namespace vesk::layout {
namespace {

double half_on_grid(double length) { return trunc_to_grid(length / 2); }
double whole_size(float font_size) { return std::floor(font_size + 0.5); }

// Each item of the base in its own style.
double base_advance(const FlowItems& flow, const FlowItem& base, TextMeasurer& measurer) {
  double advance = 0;
  for (const FlowItem& item : flow.items_in(base.ruby_range)) {
    if (item.is_text()) advance += measurer.measure_styled_advance(item.style, flow.text_of(item.range));
  }
  return advance;
}

// How much wider than its base the annotation of this base is.
double annotation_spread(const FlowItems& flow, const FlowItem& base, TextMeasurer& measurer) {
  const RubyAnnotation* annotation = base.annotation();
  if (annotation == nullptr || annotation->text.empty() || base.ruby_range.empty()) return 0;
  const float size = base.style.font_size() * annotation->size_ratio;
  return snap_width(measurer.measure_styled_advance(base.style, annotation->text, size)) -
         snap_width(base_advance(flow, base, measurer));
}

// Whether the annotations of two bases, one before the other, end and begin with words of letters, which would run
// together where they meet. Ideographs and kana meet as they do in running text.
bool meet_apart(const FlowItem& before, const FlowItem& after) {
  if (before.annotation() == nullptr || after.annotation() == nullptr) return false;
  const std::optional<char32_t> last = last_char(before.annotation()->text);
  const std::optional<char32_t> first = first_char(after.annotation()->text);
  return last && first && !is_wide_character(*last) && !is_wide_character(*first);
}

// A space in the annotation's own size.
double annotation_space(const FlowItem& base, TextMeasurer& measurer) {
  const float size = base.style.font_size() * base.annotation()->size_ratio;
  return snap_width(measurer.measure_styled_advance(base.style, " ", size));
}

bool has_three_characters(std::string_view text) {
  constexpr std::size_t kEnoughBytes = 12;
  return count_chars(text.substr(0, kEnoughBytes)) >= 3;
}

class BaseSpreader {
 public:
  BaseSpreader(const FlowItems& flow, const FlowItem& base, SpacingEdits& edits, TextMeasurer& measurer)
      : flow_(flow), base_(base), edits_(edits), measurer_(measurer) {}

  // The gaps between the characters each take one part of `spread`, and the two ends share another.
  RubySpread spread(double spread, const std::optional<JustifyPlan>& plan) {
    const double gaps = plan ? plan->total : 0;
    const double ends = trunc_to_grid(spread / (gaps + 1));
    RubySpread result = overhangs(half_on_grid(ends));
    const double overhung = result.start_overhang + result.end_overhang;

    if (base_.annotation()->align == RubyAlign::Center) {
      widen_before(base_.ruby_range.end, spread - overhung);
      result.base_shift = half_on_grid(spread) - result.start_overhang;
      return result;
    }
    if (plan) {
      result.gap = (spread - ends) / gaps;
      for (const JustifyPlan::Opportunity& opportunity : plan->opportunities)
        widen_before(base_.ruby_range.start + opportunity.position, result.gap * opportunity.count);
    }
    widen_before(base_.ruby_range.end, ends - overhung);
    result.base_shift = std::fmax(half_on_grid(ends) - result.start_overhang, 0);
    return result;
  }

 private:
  // At most half a character of the annotation.
  RubySpread overhangs(double wanted) const {
    const float annotation_size = base_.style.font_size() * base_.annotation()->size_ratio;
    const double limit = std::fmin(wanted, std::trunc(whole_size(annotation_size) / 2));
    RubySpread result;
    if (base_.ruby_range.start > 0) result.start_overhang = overhang(base_.ruby_range.start - 1, limit, snap_width);
    if (base_.ruby_range.end < flow_.text.size())
      result.end_overhang = overhang(base_.ruby_range.end, limit, trunc_to_grid);
    return result;
  }

  // A short neighbour gives up half of its width at most, since another annotation may come from its other side.
  // When one does, and both are words of letters, a space of the annotation's size stays between them.
  double overhang(std::uint32_t neighbour_byte, double limit, double (*snap)(double)) const {
    const FlowItem& neighbour = flow_.item_at(neighbour_byte);
    if (neighbour.ruby_head) return 0;
    if (whole_size(neighbour.style.font_size()) > whole_size(base_.style.font_size())) return 0;
    const std::string_view text = flow_.text_of(neighbour.range);
    if (has_three_characters(text)) return limit;
    const double half = half_on_grid(snap(measurer_.measure_styled_advance(neighbour.style, text)));
    const bool is_after = neighbour_byte >= base_.ruby_range.end;
    const FlowItem* beyond = nullptr;
    if (is_after && neighbour.range.end < flow_.text.size()) beyond = &flow_.item_at(neighbour.range.end);
    if (!is_after && neighbour.range.start > 0) beyond = &flow_.item_at(neighbour.range.start - 1);
    const FlowItem* other = beyond != nullptr ? flow_.ruby_base_of(*beyond) : nullptr;
    if (other == nullptr || !(is_after ? meet_apart(base_, *other) : meet_apart(*other, base_)) ||
        !(annotation_spread(flow_, *other, measurer_) > 0))
      return std::fmin(limit, half);
    return std::fmin(limit, std::fmax(half - half_on_grid(annotation_space(base_, measurer_)), 0));
  }

  void widen_before(std::uint32_t position, double room) {
    if (!(room > 0)) return;
    edits_.widen_last_character(flow_.text, {base_.ruby_range.start, position}, static_cast<float>(room),
                                [](CharacterSpacing& spacing, float part) { spacing.ruby = part; });
  }

  const FlowItems& flow_;
  const FlowItem& base_;
  SpacingEdits& edits_;
  TextMeasurer& measurer_;
};

// Two annotations that are wider than their bases meet where the bases do. Words of letters would run together there,
// so a base that another follows keeps a space of its annotation's size after it, outside its annotation's room.
// Ideographs and kana meet as they do in running text.
double room_before_next_annotation(const FlowItems& flow, const FlowItem& base, TextMeasurer& measurer) {
  if (base.ruby_range.end >= flow.text.size()) return 0;
  const FlowItem& next = flow.item_at(base.ruby_range.end);
  if (next.annotation() == nullptr || !meet_apart(base, next)) return 0;
  if (!(annotation_spread(flow, next, measurer) > 0)) return 0;
  return annotation_space(base, measurer);
}

}  // namespace

void spread_ruby_bases(FlowItems& flow, SpacingEdits& edits, TextMeasurer& measurer, const InlineTraces& traces) {
  for (FlowItem& base : flow.items) {
    const RubyAnnotation* annotation = base.annotation();
    if (annotation == nullptr || annotation->text.empty() || base.ruby_range.empty()) continue;

    const std::string_view text = flow.text_of(base.ruby_range);
    const float annotation_size = base.style.font_size() * annotation->size_ratio;
    base.annotation_advance = measurer.measure_styled_advance(base.style, annotation->text, annotation_size);
    // A picture's width is known only once it is placed, so a base that holds one is spread on its line.
    const auto holds_box = [&](const FlowItem& item) { return !item.is_text(); };
    if (std::ranges::any_of(flow.items_in(base.ruby_range), holds_box)) continue;
    const double spread = snap_width(*base.annotation_advance) - snap_width(base_advance(flow, base, measurer));
    if (!(spread > 0)) continue;

    const auto plan = line_justify_plan({.text = text, .line = {0, base.ruby_range.size()}}, spread);
    if (plan && traces.justification) trace_plan(text, *plan);
    base.ruby_spread = BaseSpreader(flow, base, edits, measurer).spread(spread, plan);
    if (const double room = room_before_next_annotation(flow, base, measurer); room > 0) {
      edits.widen_last_character(
          flow.text, base.ruby_range, static_cast<float>(room), [](CharacterSpacing& spacing, float part) {
            spacing.ruby = spacing.ruby.value_or(spacing.pair_trim + spacing.uncovered + spacing.edge) + part;
          });
      base.ruby_spread->end_overhang -= room;
    }
  }
}

}  // namespace vesk::layout
