#include "layout/inline/ruby_spreading.h"

#include <cmath>

#include "base/arithmetic.h"
#include "base/utf8.h"
#include "layout/fragment/wide_characters.h"
#include "layout/inline/justify.h"

namespace vesk::layout {
namespace {

double half_on_grid(double length) { return trunc_to_grid(length / 2); }
double whole_size(float font_size) { return std::floor(font_size + 0.5); }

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
      widen_before(base_.range.end, spread - overhung);
      result.base_shift = half_on_grid(spread) - result.start_overhang;
      return result;
    }
    if (plan) {
      result.gap = (spread - ends) / gaps;
      for (const JustifyPlan::Opportunity& opportunity : plan->opportunities)
        widen_before(base_.range.start + opportunity.position, result.gap * opportunity.count);
    }
    widen_before(base_.range.end, ends - overhung);
    result.base_shift = std::fmax(half_on_grid(ends) - result.start_overhang, 0);
    return result;
  }

 private:
  // At most half a character of the annotation.
  RubySpread overhangs(double wanted) const {
    const float annotation_size = base_.style.font_size() * base_.annotation()->size_ratio;
    const double limit = std::fmin(wanted, std::trunc(whole_size(annotation_size) / 2));
    RubySpread result;
    if (base_.range.start > 0) result.start_overhang = overhang(base_.range.start - 1, limit, snap_width);
    if (base_.range.end < flow_.text.size()) result.end_overhang = overhang(base_.range.end, limit, trunc_to_grid);
    return result;
  }

  // A short neighbour gives up half of its width at most, since another annotation may come from its other side.
  double overhang(std::uint32_t neighbour_byte, double limit, double (*snap)(double)) const {
    const FlowItem& neighbour = flow_.item_at(neighbour_byte);
    if (neighbour.annotation() != nullptr) return 0;
    if (whole_size(neighbour.style.font_size()) > whole_size(base_.style.font_size())) return 0;
    const std::string_view text = flow_.text_of(neighbour.range);
    if (has_three_characters(text)) return limit;
    return std::fmin(limit, half_on_grid(snap(measurer_.measure_styled_advance(neighbour.style, text))));
  }

  void widen_before(std::uint32_t position, double room) {
    if (!(room > 0)) return;
    edits_.widen_last_character(flow_.text, {base_.range.start, position}, static_cast<float>(room),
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
  if (base.range.end >= flow.text.size()) return 0;
  const FlowItem& next = flow.item_at(base.range.end);
  const RubyAnnotation* following = next.annotation();
  if (following == nullptr || following->text.empty() || next.range.empty()) return 0;
  const std::optional<char32_t> last = last_char(base.annotation()->text);
  const std::optional<char32_t> first = first_char(following->text);
  if (!last || !first || is_wide_character(*last) || is_wide_character(*first)) return 0;

  const float next_size = next.style.font_size() * following->size_ratio;
  const double next_spread = snap_width(measurer.measure_styled_advance(next.style, following->text, next_size)) -
                             snap_width(measurer.measure_styled_advance(next.style, flow.text_of(next.range)));
  if (!(next_spread > 0)) return 0;
  const float size = base.style.font_size() * base.annotation()->size_ratio;
  return snap_width(measurer.measure_styled_advance(base.style, " ", size));
}

}  // namespace

void spread_ruby_bases(FlowItems& flow, SpacingEdits& edits, TextMeasurer& measurer, const InlineTraces& traces) {
  for (FlowItem& base : flow.items) {
    const RubyAnnotation* annotation = base.annotation();
    if (annotation == nullptr || annotation->text.empty() || base.range.empty()) continue;

    const std::string_view text = flow.text_of(base.range);
    const float annotation_size = base.style.font_size() * annotation->size_ratio;
    base.annotation_advance = measurer.measure_styled_advance(base.style, annotation->text, annotation_size);
    const double spread =
        snap_width(*base.annotation_advance) - snap_width(measurer.measure_styled_advance(base.style, text));
    if (!(spread > 0)) continue;

    const auto plan = line_justify_plan({.text = text, .line = {0, base.range.size()}}, spread);
    if (plan && traces.justification) trace_plan(text, *plan);
    base.ruby_spread = BaseSpreader(flow, base, edits, measurer).spread(spread, plan);
    if (const double room = room_before_next_annotation(flow, base, measurer); room > 0) {
      edits.widen_last_character(
          flow.text, base.range, static_cast<float>(room), [](CharacterSpacing& spacing, float part) {
            spacing.ruby = spacing.ruby.value_or(spacing.pair_trim + spacing.uncovered + spacing.edge) + part;
          });
      base.ruby_spread->end_overhang -= room;
    }
  }
}

}  // namespace vesk::layout
