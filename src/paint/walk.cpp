#include "paint/walk.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <variant>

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

PaintResult<void> walk_box(PagePainter& painter, const BoxFragment& box, Placement parent) {
  Placement inside = parent.moved(box.x, box.y);
  const Rect rect{inside.origin.x, inside.origin.y, box.width, box.height};

  bool transformed = false;
  const auto& plans = painter.chapter().node_paints;
  if (const auto found = plans.find(box.node); found != plans.end()) {
    match(
        found->second, [&](const layout::RulePaint& rule) { append_rule_command(painter, rect, rule); },
        [&](const layout::SharedBoxPaint& plan) {
          transformed = !plan->transform.empty();
          if (transformed) {
            painter.append(render::command::Save{});
            painter.append(box_transform(painter.to_page(rect), *plan));
            painter.enter_transform();
          }
          append_box_commands(painter, box, rect, *plan);
        });
  }
  VESK_CHECK(append_list_marker_commands(painter, box, inside));

  if (transformed) inside.snap_y = rect.y;
  for (const layout::Fragment& child : box.children) {
    VESK_CHECK(match(
        child, [&](const BoxFragment& nested) { return walk_box(painter, nested, inside); },
        [&](const LineFragment& line) {
          return painter.column() ? append_vertical_line_commands(painter, line, inside.origin)
                                  : append_line_commands(painter, line, inside);
        }));
  }
  if (transformed) {
    painter.leave_transform();
    painter.append(render::command::Restore{});
  }
  return {};
}

}  // namespace

PaintResult<void> append_fragment_display_commands(render::DisplayCommands& commands,
                                                   const layout::ChapterFormattingTree& chapter,
                                                   const BoxFragment& page, const FragmentPaintContext& context,
                                                   Point origin) {
  // Runs beyond the page's sides give no command, and a line that never wraps can hold a book's worth of them.
  constexpr std::size_t kMostReserved = 1 << 14;
  commands.reserve(commands.size() + std::min(count_fragments(page), kMostReserved));
  PagePainter painter(commands, chapter, context);
  return walk_box(painter, page, {origin});
}

}  // namespace vesk::paint
