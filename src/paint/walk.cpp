#include "paint/walk.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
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

  PaintResult<void> paint(const BoxFragment& box, Placement parent) { return paint_box(box, paint_of(box), parent); }

 private:
  // A box painted apart from the flow that holds it, what the chapter paints for it, and the place of its parent.
  struct Lifted {
    const BoxFragment* box;
    const layout::NodePaint* paint;
    Placement parent;
    bool raised;                // By a transform, over the lines; else it floats, under them.
    std::vector<Rect> clips{};  // Those of the boxes that it lies in, between it and the box that lifted it out.
  };

  // Each box's paint is looked up once, where the page's walk first meets it, and handed on from there.
  const layout::NodePaint* paint_of(const BoxFragment& box) const {
    const auto& paints = painter_.chapter().node_paints;
    const auto found = paints.find(box.node);
    return found == paints.end() ? nullptr : &found->second;
  }

  static const layout::BoxPaintPlan* plan_in(const layout::NodePaint* paint) {
    const auto* plan = paint ? std::get_if<layout::SharedBoxPaint>(paint) : nullptr;
    return plan ? plan->get() : nullptr;
  }

  // A box that does not let its content overflow clips it to its padding box, on each page that shows a part of it.
  // The body, the root of the tree, has the viewport's overflow, which pages do not clip.
  std::optional<Rect> clip_of(const BoxFragment& box, const layout::NodePaint* paint, const Rect& rect) const {
    const layout::FormattingTree& tree = painter_.chapter().tree;
    if (!tree.contains(box.node) || box.node == tree.root() ||
        tree.styles().layout[tree.node(box.node).layout_style].overflow == style::Overflow::Visible) {
      return std::nullopt;
    }
    const layout::BoxPaintPlan* plan = plan_in(paint);
    const Edges<double> border = plan && plan->border_widths ? *plan->border_widths : Edges<double>{};
    return Rect{rect.x + border.left, rect.y + border.top, std::fmax(rect.width - border.horizontal(), 0),
                std::fmax(rect.height - border.vertical(), 0)};
  }

  void begin_clips(std::span<const Rect> clips) {
    for (const Rect& clip : clips) {
      painter_.append(render::command::Save{});
      painter_.append(render::command::Clip{.rect = render::round_coordinates(painter_.to_page(clip))});
    }
  }

  void end_clips(std::span<const Rect> clips) {
    for (std::size_t count = 0; count < clips.size(); ++count) painter_.append(render::command::Restore{});
  }

  bool is_float(const BoxFragment& box) const {
    const layout::FormattingTree& tree = painter_.chapter().tree;
    return tree.contains(box.node) &&
           tree.styles().layout[tree.node(box.node).layout_style].float_side != style::Float::None;
  }

  PaintResult<void> paint_box(const BoxFragment& box, const layout::NodePaint* paint, Placement parent) {
    const layout::BoxPaintPlan* plan = plan_in(paint);
    Placement inside = parent.moved(box.x, box.y);
    const Rect rect{inside.origin.x, inside.origin.y, box.width, box.height};
    const bool transformed = plan && !plan->transform.empty();
    if (transformed) {
      painter_.append(render::command::Save{});
      painter_.append(box_transform(painter_.to_page(rect), *plan));
      painter_.enter_transform();
      inside.snap_y = rect.y;
    }

    std::vector<Lifted> lifted;
    std::vector<Rect> clips;
    paint_backgrounds(box, paint, inside, rect, lifted, clips);
    const auto paint_lifted = [&](const Lifted& box_apart) -> PaintResult<void> {
      begin_clips(box_apart.clips);
      VESK_CHECK(paint_box(*box_apart.box, box_apart.paint, box_apart.parent));
      end_clips(box_apart.clips);
      return {};
    };
    for (const Lifted& box_apart : lifted) {
      if (!box_apart.raised) VESK_CHECK(paint_lifted(box_apart));
    }
    std::size_t next_lifted = 0;
    VESK_CHECK(paint_content(box, paint, inside, lifted, next_lifted));
    for (const Lifted& box_apart : lifted) {
      if (box_apart.raised) VESK_CHECK(paint_lifted(box_apart));
    }

    if (transformed) {
      painter_.leave_transform();
      painter_.append(render::command::Restore{});
    }
    return {};
  }

  // The box's decorations but its transform, those of the boxes in its flow, and last the rules of its columns. The
  // floats and transformed boxes met on the way are kept in `lifted`, in the order of the flow.
  // `clips` are those of the boxes that this one lies in, below the box whose walk it is.
  void paint_backgrounds(const BoxFragment& box, const layout::NodePaint* paint, Placement inside, const Rect& rect,
                         std::vector<Lifted>& lifted, std::vector<Rect>& clips) {
    if (paint) {
      match(
          *paint, [&](const layout::RulePaint& rule) { append_rule_command(painter_, rect, rule); },
          [&](const layout::SharedBoxPaint& plan) { append_box_commands(painter_, box, rect, *plan); });
    }
    const std::optional<Rect> clip = box.children.empty() ? std::nullopt : clip_of(box, paint, rect);
    if (clip) {
      clips.push_back(*clip);
      begin_clips(std::span(clips).last(1));
    }
    for (const layout::Fragment& child : box.children) {
      const auto* nested = std::get_if<BoxFragment>(&child);
      if (!nested) continue;
      const layout::NodePaint* nested_paint = paint_of(*nested);
      const layout::BoxPaintPlan* plan = plan_in(nested_paint);
      const bool floats = is_float(*nested);
      if (floats || (plan && !plan->transform.empty())) {
        lifted.push_back({nested, nested_paint, inside, !floats, clips});
        continue;
      }
      const Placement placed = inside.moved(nested->x, nested->y);
      paint_backgrounds(*nested, nested_paint, placed,
                        {placed.origin.x, placed.origin.y, nested->width, nested->height}, lifted, clips);
    }
    if (clip) {
      end_clips(std::span(clips).last(1));
      clips.pop_back();
    }
    if (const layout::BoxPaintPlan* plan = plan_in(paint)) append_column_rules(painter_, box, rect, *plan);
  }

  // The same walk as that of the backgrounds, so the boxes that it lifted out come in the same order.
  PaintResult<void> paint_content(const BoxFragment& box, const layout::NodePaint* paint, Placement inside,
                                  std::span<const Lifted> lifted, std::size_t& next_lifted) {
    // An outside list marker belongs to its item, and is clipped with what the item holds.
    const std::optional<Rect> clip = clip_of(box, paint, {inside.origin.x, inside.origin.y, box.width, box.height});
    if (clip) begin_clips({&*clip, 1});
    VESK_CHECK(append_list_marker_commands(painter_, box, inside));
    for (const layout::Fragment& child : box.children) {
      VESK_CHECK(match(
          child,
          [&](const BoxFragment& nested) -> PaintResult<void> {
            if (next_lifted < lifted.size() && lifted[next_lifted].box == &nested) {
              ++next_lifted;
              return {};
            }
            return paint_content(nested, paint_of(nested), inside.moved(nested.x, nested.y), lifted, next_lifted);
          },
          [&](const LineFragment& line) {
            return painter_.column() ? append_vertical_line_commands(painter_, line, inside.origin)
                                     : append_line_commands(painter_, line, inside);
          }));
    }
    if (clip) end_clips({&*clip, 1});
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
