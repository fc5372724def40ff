// Goes through a page's fragments in document order and gives each run and image its key. Whatever records something
// about a page's runs goes through here, so all agree on their number and order.
#pragma once

#include <cstdint>

#include "base/geometry.h"
#include "layout/fragment/formatting_tree.h"
#include "layout/fragment/fragment.h"
#include "runtime/pages/page_text.h"

namespace vesk::runtime {

// Positions are those of layout, from the corner of the page's content box.
class PageVisitor {
 public:
  // A child of a line.
  struct Place {
    const layout::LineFragment& line;
    Point line_origin;
    RunKey key;
  };

  virtual void visit_box(const layout::BoxFragment& box, const Rect& rect, std::uint32_t block) = 0;
  virtual void visit_line(const layout::LineFragment&) {}
  virtual void visit_run(const layout::TextFragment& run, const Place& place) = 0;
  virtual void visit_image(const layout::ImageFragment& image, const Place& place) = 0;

 protected:
  ~PageVisitor() = default;
};

// The root itself is not visited.
void walk_page(const layout::BoxFragment& root, PageVisitor& visitor);

// Null when the fragment stands for an inline box that is no image.
const layout::ImageItem* image_item(const layout::FormattingTree& tree, const layout::LineFragment& line,
                                    const layout::ImageFragment& image);

}  // namespace vesk::runtime
