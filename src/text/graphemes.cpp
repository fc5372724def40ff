/*
 * Decides each cluster start from the class before it and two flags, which sum up as much of the
 * earlier text as the rules need.
 */
#include "text/graphemes.h"

namespace vesk::text {

using enum GraphemeClass;

bool GraphemeBreaker::advance(GraphemeClass next) {
  // Comes first, since `joins` reads the state that is updated below; `previous_` is replaced last
  // for the same reason.
  const bool starts = !joins(next);
  in_pictograph_ = next == Pictographic || (in_pictograph_ && previous_ != ZWJ && (next == Extend || next == ZWJ));
  // Four indicators in a row set this to true, false, true, false, which pairs them into two
  // clusters.
  in_half_flag_ = next == RegionalIndicator && !in_half_flag_;
  previous_ = next;
  return starts;
}

bool GraphemeBreaker::joins(GraphemeClass next) const {
  const auto is_control = [](GraphemeClass c) { return c == CR || c == LF || c == Control; };
  // Goes before the rule for marks: an Extend after a line feed starts a cluster.
  if (is_control(previous_) || is_control(next)) return previous_ == CR && next == LF;  // GB3 to GB5
  if (next == Extend || next == ZWJ || next == SpacingMark) return true;                // GB9, GB9a
  switch (previous_) {
    case L: return next == L || next == V || next == LV || next == LVT;  // GB6
    case LV:
    case V: return next == V || next == T;  // GB7
    case LVT:
    case T: return next == T;                                                   // GB8
    case Prepend: return true;                                                  // GB9b
    case ZWJ: return in_pictograph_ && next == Pictographic;                    // GB11
    case RegionalIndicator: return in_half_flag_ && next == RegionalIndicator;  // GB12, GB13
    default: return false;
  }
}

}  // namespace vesk::text
