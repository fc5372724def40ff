#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "base/geometry.h"
#include "layout/block/sizing.h"
#include "layout/fragment/formatting_context.h"
#include "style/contract/layout_style.h"

namespace vesk::layout {

// Float edges closer together than this count as touching.
inline constexpr double kFloatTolerance = 1e-6;

// The space that floats take out of one container. Inline positions count from its left content edge, block offsets
// from the top of its border box. A float is a band without a top: it stands in the way at every offset above its
// bottom, so the room between the floats only ever grows on the way down.
class FloatBands {
 public:
  // The bands of a container whose content is `width` wide, with the floats of its ancestors that reach into it.
  static FloatBands from_incoming(const std::optional<FloatIntrusion>& intrusion, double width);

  // The offset at which `place` would put a float that asks for `y` (CSS 2.1 §9.5.1).
  double probe_y(double float_width, double y) const;
  // Records a float's margin box, and returns its top-left corner.
  Point place(style::Float side, Size margin_box, double y);
  // Records a float that a child has placed.
  void adopt(const EscapedFloat& escaped);

  // The insets for content that begins at `y`; none where there is no float, or no room.
  std::optional<FloatIntrusion> band_at(double y) const;
  // What the floats leave free of the content width at `y`.
  InlineSpan room_at(double y) const;
  // The offset below the floats that `clear` names; negative infinity if there are none.
  double bottom_for(style::Clear clear) const;
  // `height`, or more if the floats need it.
  double seal_height(double height) const;

  // The first offset from `y` on at which the floats leave some of `span` free,
  double first_offset_with_room(InlineSpan span, double y) const;
  // and at which they leave all of it free.
  double first_offset_without_overlap(InlineSpan span, double y) const;

 private:
  static constexpr double kAbove = -std::numeric_limits<double>::infinity();

  // The floats of one side. One that another outlasts and outreaches can never matter, which leaves a staircase.
  class Side {
   public:
    // `reach` grows towards the middle of the container.
    void add(double reach, double bottom);
    double reach_at(double y) const;
    double bottom() const { return steps_.empty() ? kAbove : steps_.front().bottom; }

    // The least bottom below `y` that satisfies `suits`, which holds at every offset below one at which it does.
    template <typename Predicate>
    std::optional<double> first_bottom(double y, const Predicate& suits) const;

   private:
    struct Step {
      double reach;
      double bottom;
    };

    std::vector<Step> steps_;  // From the lowest bottom and least reach upwards.
  };

  explicit FloatBands(double width) : width_(width) {}

  void add(bool right, InlineSpan band, double bottom);
  InlineSpan within_content(InlineSpan span) const;
  // The first offset from `y` on whose room satisfies `suits`, or else the offset below all floats.
  template <typename Predicate>
  double first_offset(double y, const Predicate& suits) const;

  double width_;
  Side left_;
  Side right_;
  double last_top_ = kAbove;  // No float rises above an earlier one.
};

// The part of `intrusion` that reaches into `span` of a container `width` wide, as insets of that span.
std::optional<FloatIntrusion> intrusion_within(const std::optional<FloatIntrusion>& intrusion, double width,
                                               double span_start, double span_width);

}  // namespace vesk::layout
