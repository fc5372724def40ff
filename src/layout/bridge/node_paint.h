// How a box of the formatting tree is painted, worked out once when the tree is built. Lengths are CSS px.
#pragma once

#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "base/geometry.h"
#include "render/block_paint.h"
#include "render/display_command.h"
#include "style/contract/length.h"

namespace vesk::layout {

// The borders of a column or a column group of a table whose borders collapse. They are drawn inside the columns: the
// side ones along the rows of the page, the top and bottom ones along the first and last row edges of the page's part.
struct ColumnRules {
  std::uint32_t first = 0;
  std::uint32_t count = 1;
  Edges<render::ReaderBorderEdge> edges{};
  Edges<double> widths{};

  bool operator==(const ColumnRules&) const = default;
};

struct BoxPaintPlan {
  // Present when an edge is painted; an edge that is not has width 0. They are part of the box's padding in layout.
  std::optional<Edges<double>> border_widths{};
  // Its edges are dotted, dashed, solid or double: the shaded styles have become solid edges in their shades.
  render::ReaderBlockPaint block{};
  // The colour of the inner half of each groove or ridge edge.
  Edges<std::optional<render::ReaderColor>> inner_halves{};
  std::vector<render::DisplayTransformOp> transform{};  // Empty for none.
  bool border_collapse = false;                         // Set only for a table.
  std::vector<ColumnRules> column_rules{};              // Of a table whose borders collapse.
  // Only for the chapter's body, which lays out its margins inside its fragment: they are left unpainted.
  std::optional<style::PhysicalSides<style::LengthPercentage>> body_margins{};
};

// Boxes of one style share one plan.
using SharedBoxPaint = std::shared_ptr<const BoxPaintPlan>;

// The line of an `hr`.
struct RulePaint {
  render::ReaderColor color{};
  double thickness = 1;
  style::BorderStyle style = style::BorderStyle::Inset;  // Dotted, dashed, solid or inset.
};

using NodePaint = std::variant<SharedBoxPaint, RulePaint>;

}  // namespace vesk::layout
