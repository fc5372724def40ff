#include "paint/walk.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <variant>
#include <vector>

#include "base/overloaded.h"
#include "base/result.h"
#include "paint/box.h"
#include "paint/line.h"
#include "paint/list_marker.h"
#include "paint/page_painter.h"
#include "paint/vertical_line.h"

namespace vesk::paint {
namespace {

using layout::BoxFragment;
using layout::LineFragment;

// About as many commands as the box will give.
std::size_t count_fragments(const BoxFragment& box) {
  std::size_t count = 1;
  for (const layout::Fragment& child : box.children) {
    count += match(
        child, [](const BoxFragment& nested) { return count_fragments(nested); },
        [](const LineFragment& line) { return line.children().size(); });
  }
  return count;
}

// The box is first moved onto whole px, so that what is snapped inside it stays crisp when it is turned.
render::command::Transform box_transform(const Rect& rect, const layout::BoxPaintPlan& plan) {
  using render::DisplayLength;
  render::command::Transform transform{
      .origin = render::round_coordinates(Point{rect.x + rect.width / 2, rect.y + rect.height / 2}),
      .reference = {render::round_coordinate(rect.width), render::round_coordinate(rect.height)}};
  const Point shift{std::round(rect.x) - rect.x, std::round(rect.y) - rect.y};
  if (shift != Point{}) {
    const auto [dx, dy] = render::round_coordinates(shift);
    transform.ops.emplace_back(render::transform::Translate{DisplayLength::px(dx), DisplayLength::px(dy)});
  }
  transform.ops.insert(transform.ops.end(), plan.transform.begin(), plan.transform.end());
  return transform;
}

// A page is painted in layers, as CSS orders them: first the backgrounds and borders of the blocks in the flow, then
// the floats, each whole, then the lines of the blocks in the flow, and last the boxes that a transform lifts out of
// it, each whole. A float or a transformed box is itself painted in the same layers. So no block covers a float or
// the text of another block, and no float covers the text that flows around it.
class LayerPainter {
 public:
  explicit LayerPainter(PagePainter& painter) : painter_(painter) {}

  PaintResult<void> paint(const BoxFragment& box, Placement parent) {
    const layout::SharedBoxPaint* plan = plan_of(box);
    Placement inside = parent.moved(box.x, box.y);
    const Rect rect{inside.origin.x, inside.origin.y, box.width, box.height};
    const bool transformed = plan && !(*plan)->transform.empty();
    if (transformed) {
      painter_.append(render::command::Save{});
      painter_.append(box_transform(painter_.to_page(rect), **plan));
      painter_.enter_transform();
      inside.snap_y = rect.y;
    }

    std::vector<Lifted> floats;
    std::vector<Lifted> raised;
    append_decorations(box, rect);
    paint_backgrounds(box, inside, floats, raised);
    append_rules_over_cells(box, rect);
    for (const Lifted& lifted : floats) VESK_CHECK(paint(*lifted.box, lifted.parent));
    VESK_CHECK(paint_content(box, inside));
    for (const Lifted& lifted : raised) VESK_CHECK(paint(*lifted.box, lifted.parent));

    if (transformed) {
      painter_.leave_transform();
      painter_.append(render::command::Restore{});
    }
    return {};
  }

 private:
  // A box painted apart from the flow that holds it, and the place of its parent.
  struct Lifted {
    const BoxFragment* box;
    Placement parent;
  };

  const layout::SharedBoxPaint* plan_of(const BoxFragment& box) const {
    const auto& plans = painter_.chapter().node_paints;
    const auto found = plans.find(box.node);
    return found == plans.end() ? nullptr : std::get_if<layout::SharedBoxPaint>(&found->second);
  }

  bool is_float(const BoxFragment& box) const {
    const layout::FormattingTree& tree = painter_.chapter().tree;
    return tree.contains(box.node) &&
           tree.styles().layout[tree.node(box.node).layout_style].float_side != style::Float::None;
  }

  bool is_transformed(const BoxFragment& box) const {
    const layout::SharedBoxPaint* plan = plan_of(box);
    return plan && !(*plan)->transform.empty();
  }

  // All of the box's plan but its transform.
  void append_decorations(const BoxFragment& box, const Rect& rect) {
    const auto& plans = painter_.chapter().node_paints;
    const auto found = plans.find(box.node);
    if (found == plans.end()) return;
    match(
        found->second, [&](const layout::RulePaint& rule) { append_rule_command(painter_, rect, rule); },
        [&](const layout::SharedBoxPaint& plan) { append_box_commands(painter_, box, rect, *plan); });
  }

  void append_rules_over_cells(const BoxFragment& box, const Rect& rect) {
    if (const layout::SharedBoxPaint* plan = plan_of(box)) append_column_rules(painter_, box, rect, **plan);
  }

  void paint_backgrounds(const BoxFragment& box, Placement inside, std::vector<Lifted>& floats,
                         std::vector<Lifted>& raised) {
    for (const layout::Fragment& child : box.children) {
      const auto* nested = std::get_if<BoxFragment>(&child);
      if (!nested) continue;
      if (is_float(*nested)) {
        floats.push_back({nested, inside});
      } else if (is_transformed(*nested)) {
        raised.push_back({nested, inside});
      } else {
        const Placement placed = inside.moved(nested->x, nested->y);
        const Rect rect{placed.origin.x, placed.origin.y, nested->width, nested->height};
        append_decorations(*nested, rect);
        paint_backgrounds(*nested, placed, floats, raised);
        append_rules_over_cells(*nested, rect);
      }
    }
  }

  PaintResult<void> paint_content(const BoxFragment& box, Placement inside) {
    VESK_CHECK(append_list_marker_commands(painter_, box, inside));
    for (const layout::Fragment& child : box.children) {
      VESK_CHECK(match(
          child,
          [&](const BoxFragment& nested) -> PaintResult<void> {
            if (is_float(nested) || is_transformed(nested)) return {};
            return paint_content(nested, inside.moved(nested.x, nested.y));
          },
          [&](const LineFragment& line) {
            return painter_.column() ? append_vertical_line_commands(painter_, line, inside.origin)
                                     : append_line_commands(painter_, line, inside);
          }));
    }
    return {};
  }

  PagePainter& painter_;
};

}  // namespace

PaintResult<void> append_fragment_display_commands(render::DisplayCommands& commands,
                                                   const layout::ChapterFormattingTree& chapter,
                                                   const BoxFragment& page, const FragmentPaintContext& context,
                                                   Point origin) {
  // Runs beyond the page's sides give no command, and a line that never wraps can hold a book's worth of them.
  constexpr std::size_t kMostReserved = 1 << 14;
  commands.reserve(commands.size() + std::min(count_fragments(page), kMostReserved));
  PagePainter painter(commands, chapter, context);
  return LayerPainter(painter).paint(page, {origin});
}

}  // namespace vesk::paint
