/*
 * Walks a page's fragments depth first and hands a visitor the boxes, lines, runs and images it
 * meets, adding up positions on the way down. A child of the root gets a walker of its own, whose
 * line count runs on through nested boxes and inline-blocks, so that no two keys on a page are
 * equal.
 */
#include "runtime/pages/page_walk.h"

#include "base/overloaded.h"

namespace vesk::runtime {
namespace {

// Walks one child of the root, whose lines are counted through all its boxes and inline-blocks.
class BlockWalk {
 public:
  BlockWalk(PageVisitor& visitor, std::uint32_t block) : visitor_(visitor), block_(block) {}

  void walk(const layout::Fragment& fragment, Point origin) {
    std::visit([&](const auto& alternative) { walk(alternative, origin); }, fragment);
  }

 private:
  void walk(const layout::BoxFragment& box, Point origin) {
    // A box's position is relative to its parent, so its children are in turn placed from this
    // rectangle's corner.
    const Rect rect = Rect{box.x, box.y, box.width, box.height}.translated(origin);
    visitor_.visit_box(box, rect, block_);
    for (const layout::Fragment& child : box.children) walk(child, rect.origin());
  }

  void walk(const layout::LineFragment& line, Point origin) {
    visitor_.visit_line(line);
    const Point line_origin = origin + Point{line.x, line.y};
    std::uint32_t run = 0;
    bool line_index_is_used = false;
    for (const layout::InlineFragment& child : line.children()) {
      const PageVisitor::Place place{line, line_origin, {block_, line_, run++}};
      match(
          child, [&](const layout::TextFragment& text) { visitor_.visit_run(text, place); },
          [&](const layout::ImageFragment& image) { visitor_.visit_image(image, place); },
          [&](const layout::BoxFragment& inline_block) {
            // Its first line would otherwise repeat the keys of the runs before it.
            if (line_index_is_used) ++line_;
            walk(inline_block, line_origin);
          });
      line_index_is_used = !std::holds_alternative<layout::BoxFragment>(child);
    }
    ++line_;
  }

  PageVisitor& visitor_;
  std::uint32_t block_;
  std::uint32_t line_ = 0;
};

}  // namespace

void walk_page(const layout::BoxFragment& root, PageVisitor& visitor) {
  std::uint32_t block = 0;
  for (const layout::Fragment& child : root.children) BlockWalk(visitor, block++).walk(child, {root.x, root.y});
}

const layout::ImageItem* image_item(const layout::FormattingTree& tree, const layout::LineFragment& line,
                                    const layout::ImageFragment& image) {
  // The item index only has meaning in the flow of the line's own node, and std::get throws if
  // that node holds anything else.
  const auto& flow = std::get<layout::InlineFlow>(tree.node(line.node).content);
  return std::get_if<layout::ImageItem>(&checked_at(flow.items, image.item));
}

}  // namespace vesk::runtime
