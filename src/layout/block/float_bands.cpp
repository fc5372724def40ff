/*
 * Keeps, for each side of a container, a staircase of float edges, and answers where there is room
 * by searching it. Left reaches are stored as they are and right ones negated, so one `Side` class
 * serves both. Questions go through `room_at`, which joins the two staircases into one free span,
 * and `first_offset`, which moves down from one float bottom to the next until a predicate accepts
 * that span. `place` and `adopt` add floats and move `last_top_` down, so they have to be called
 * in document order, and a `probe_y` holds only until the next of them.
 */
#include "layout/block/float_bands.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace vesk::layout {
namespace {

bool contains(InlineSpan room, InlineSpan span) {
  return room.start <= span.start + kFloatTolerance && span.end <= room.end + kFloatTolerance;
}

// The result stays between 0 and `most`, so an edge outside the container lands on its border.
double clamped(double value, double most) { return std::fmin(non_negative(value), most); }

}  // namespace

void FloatBands::Side::add(double reach, double bottom) {
  // A NaN compares false with everything and would break the order that the binary searches rely
  // on.
  if (std::isnan(reach) || std::isnan(bottom)) return;
  // Along `steps_` the bottoms strictly fall while the reaches strictly grow. A new step is
  // dropped if one that ends as low or lower reaches as far; otherwise it replaces those that end
  // no lower and reach no further. With {50, 100} and {80, 40} as reach and bottom, adding {60,
  // 70} gives three steps; adding {90, 70} after that removes both {60, 70} and {80, 40}.
  const auto lower = [&](const Step& step) { return step.bottom > bottom; };
  const auto first = std::ranges::partition_point(steps_, lower);
  if (first != steps_.begin() && std::prev(first)->reach >= reach) return;
  if (first != steps_.end() && first->bottom == bottom && first->reach >= reach) return;
  const auto last = std::find_if(first, steps_.end(), [&](const Step& step) { return step.reach > reach; });
  steps_.insert(steps_.erase(first, last), {reach, bottom});
}

double FloatBands::Side::reach_at(double y) const {
  // The steps still standing at `y` form a prefix, and the last of them reaches furthest. With
  // {50, 100}, {60, 70} and {80, 40}, an offset of 50 gives 60. A float whose bottom is at `y` no
  // longer counts.
  const auto end =
      std::ranges::partition_point(steps_, [&](const Step& step) { return step.bottom > y + kFloatTolerance; });
  return end == steps_.begin() ? kAbove : std::prev(end)->reach;
}

template <typename Predicate>
std::optional<double> FloatBands::Side::first_bottom(double y, const Predicate& suits) const {
  // Bottoms fall along `steps_` and `suits` stays true further down, so the matching steps are a
  // prefix and its last one has the least bottom. A predicate that could turn false again lower
  // down would break this search.
  const auto end = std::ranges::partition_point(
      steps_, [&](const Step& step) { return step.bottom > y + kFloatTolerance && suits(step.bottom); });
  return end == steps_.begin() ? std::nullopt : std::optional(std::prev(end)->bottom);
}

template <typename Predicate>
double FloatBands::first_offset(double y, const Predicate& suits) const {
  const double below_all = bottom_for(style::Clear::Both);
  const auto suits_at = [&](double offset) { return suits(room_at(offset)); };
  // Without floats `below_all` is negative infinity, and `y` comes back unchanged.
  if (!(below_all > y + kFloatTolerance) || suits_at(y)) return y;
  // The room changes only at a float's bottom, so the bottoms of both sides are the only
  // candidates. If none suits, as for a float wider than the container, the answer is the offset
  // below all floats, even though the predicate still fails there.
  return std::fmin(left_.first_bottom(y, suits_at).value_or(below_all),
                   right_.first_bottom(y, suits_at).value_or(below_all));
}

FloatBands FloatBands::from_incoming(const std::optional<FloatIntrusion>& intrusion, double width) {
  FloatBands bands(width);
  // These bands leave `last_top_` alone, so a float of an ancestor narrows the room here but sets
  // no least top for the container's own floats.
  if (intrusion && intrusion->left > 0) bands.add(false, {0, intrusion->left}, intrusion->until);
  if (intrusion && intrusion->right > 0) bands.add(true, {width - intrusion->right, width}, intrusion->until);
  return bands;
}

double FloatBands::probe_y(double float_width, double y) const {
  // In a container 300 wide with a left float of 100 down to 50, a float of 250 asking for 0 finds
  // only 200 free and goes to 50, where all 300 are.
  return first_offset(std::fmax(y, last_top_),
                      [&](InlineSpan room) { return room.end - room.start + kFloatTolerance >= float_width; });
}

Point FloatBands::place(style::Float side, Size margin_box, double y) {
  const bool right = side != style::Float::Left;
  const double top = probe_y(margin_box.width, y);
  const InlineSpan room = room_at(top);
  // A float wider than the room sticks out on the side opposite to its own, since the edge on its
  // own side is the one that is held.
  const double x = right ? room.end - margin_box.width : room.start;
  add(right, {x, x + margin_box.width}, top + margin_box.height);
  last_top_ = std::fmax(last_top_, top);
  return {x, top};
}

void FloatBands::adopt(const EscapedFloat& escaped) {
  // The child has already chosen the position, so no room is looked for; the band runs from this
  // container's edge on the float's side to its inner edge.
  const InlineSpan band =
      escaped.right ? InlineSpan{width_ - escaped.inline_extent, width_} : InlineSpan{0, escaped.inline_extent};
  add(escaped.right, band, escaped.bottom);
  last_top_ = std::fmax(last_top_, escaped.top);
}

std::optional<FloatIntrusion> FloatBands::band_at(double y) const {
  const InlineSpan room = room_at(y);
  const double right = non_negative(width_ - room.end);
  const double taken = room.start + right;
  // `until` counts from `y`, not from the container's top: with a lowest bottom of 50, asking at
  // 20 gives 30.
  if (taken > 0 && taken < width_) return FloatIntrusion{room.start, right, bottom_for(style::Clear::Both) - y};
  return std::nullopt;
}

double FloatBands::bottom_for(style::Clear clear) const {
  const bool left = clear == style::Clear::Left || clear == style::Clear::Both;
  const bool right = clear == style::Clear::Right || clear == style::Clear::Both;
  return std::fmax(left ? left_.bottom() : kAbove, right ? right_.bottom() : kAbove);
}

// Without floats the bottom is negative infinity, which leaves `height` as it is.
double FloatBands::seal_height(double height) const { return std::fmax(height, bottom_for(style::Clear::Both)); }

double FloatBands::first_offset_with_room(InlineSpan span, double y) const {
  const InlineSpan wanted = within_content(span);
  return first_offset(y, [&](InlineSpan room) {
    const double shared = std::fmin(room.end, wanted.end) - std::fmax(room.start, wanted.start);
    // A span without width shares nothing with any room, so it passes only through `contains`.
    // Without that it would always drop below the floats.
    return shared > kFloatTolerance || contains(room, wanted);
  });
}

double FloatBands::first_offset_without_overlap(InlineSpan span, double y) const {
  const InlineSpan wanted = within_content(span);
  return first_offset(y, [&](InlineSpan room) { return contains(room, wanted); });
}

// Negative margins can turn a band around, so both of its edges are looked at.
void FloatBands::add(bool right, InlineSpan band, double bottom) {
  if (right) {
    // Negated, so that a larger reach means nearer the middle on this side too. In a container 300
    // wide, a band from 200 to 300 is stored as -200, and `room_at` turns it back into an end of
    // 200.
    right_.add(-std::fmin(band.start, band.end), bottom);
  } else {
    left_.add(std::fmax(band.start, band.end), bottom);
  }
}

InlineSpan FloatBands::room_at(double y) const {
  // A side without floats reaches to negative infinity, which becomes 0 on the left and the full
  // width on the right. Where floats overlap, the start can lie beyond the end.
  return {non_negative(left_.reach_at(y)), std::fmin(-right_.reach_at(y), width_)};
}

InlineSpan FloatBands::within_content(InlineSpan span) const {
  // The room never extends past the content, so a span that does, through a negative margin for
  // instance, could otherwise never be contained.
  return {clamped(span.start, width_), clamped(span.end, width_)};
}

std::optional<FloatIntrusion> intrusion_within(const std::optional<FloatIntrusion>& intrusion, double width,
                                               double span_start, double span_width) {
  if (!intrusion) return std::nullopt;
  // In a container 300 wide with insets of 100 and 90, a span of 200 that starts at 30 gets 70 on
  // the left, and 230 - 210 = 20 on the right. `until` is passed on unchanged, since only the
  // inline position differs.
  const double left = clamped(intrusion->left - span_start, span_width);
  const double right = clamped(span_width + span_start - (width - intrusion->right), span_width);
  if (intrusion->until > kFloatTolerance && (left > 0 || right > 0)) {
    return FloatIntrusion{left, right, intrusion->until};
  }
  return std::nullopt;
}

}  // namespace vesk::layout
