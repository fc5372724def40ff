// The used widths, paddings and heights of block boxes. Paddings include the borders. A keyword size, such as
// `fit-content`, counts as `auto`.
#pragma once

#include <optional>

#include "base/arithmetic.h"
#include "base/geometry.h"
#include "layout/fragment/flow_rules.h"
#include "layout/fragment/formatting_context.h"
#include "style/contract/layout_style.h"

namespace vesk::layout {

// A stretch of the inline axis.
struct InlineSpan {
  double start = 0;
  double end = 0;
};

struct HorizontalBox {
  double margin_left = 0;  // From the containing block's content edge.
  double border_box_width = 0;
  double padding_left = 0;
  double content_width = 0;
  double padding_top = 0;
  double padding_bottom = 0;

  double content_left() const { return margin_left + padding_left; }
  double vertical_padding() const { return padding_top + padding_bottom; }
  InlineSpan border_span() const { return {margin_left, margin_left + border_box_width}; }
  InlineSpan content_span() const { return {content_left(), content_left() + content_width}; }
};

// The pointer is never null.
LayoutResult<const style::LayoutStyle*> container_layout_style(const FormattingTree& tree, FormattingNodeId node);

// `auto` counts as 0. The exact values are not on the 1/64 px grid; the used ones are.
Edges<double> exact_margins(const style::LayoutStyle& style, double basis);
Edges<double> used_margins(const style::LayoutStyle& style, double basis);
Edges<double> exact_paddings(const style::LayoutStyle& style, double basis);
Edges<double> used_paddings(const style::LayoutStyle& style, double basis);

// The left and right paddings together, as far as they are known without a containing block.
double definite_horizontal_padding(const style::LayoutStyle& style);

// What of the containing block decides where a box narrower than it stands.
struct Placement {
  style::Direction direction = style::Direction::Ltr;
  style::LegacyAlignment alignment = style::LegacyAlignment::None;
};

Placement placement_in(const style::LayoutStyle& container);

// CSS 2.1 §10.3.3 and §10.4. When neither margin is `auto`, the one at the end of the container's direction gives way,
// unless the container's legacy alignment shares the room out.
HorizontalBox resolve_horizontal_box(const style::LayoutStyle& style, double available, Placement container);

// The offset of a border box that leaves `free_space` of its containing block unused.
double resolve_left_margin(const style::LayoutStyle& style, double available, double free_space, Placement container);

// The height of the border box, if the style gives it as a length.
std::optional<double> resolve_fixed_height(const style::LayoutStyle& style, double vertical_padding);

// What is left of a fixed height between the paddings.
std::optional<double> fixed_content_height(std::optional<double> fixed_height, double padding_top,
                                           double padding_bottom);

// What a box with this content adds to the intrinsic sizes of its parent.
IntrinsicInlineSizes own_width_contribution(const style::LayoutStyle& style, IntrinsicInlineSizes content);

}  // namespace vesk::layout
