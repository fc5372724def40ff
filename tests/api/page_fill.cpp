/*
 * Measures how far the ink of a spread reaches down each of its pages. The direction of the lines
 * is settled once for the whole spread, because it chooses the axis of every later measurement.
 * Glyphs and pictures are then gathered by page index, and each page turns its own boxes into one
 * record.
 */
#include "api/page_fill.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "api/drawn_ink.h"

namespace vesk::host {
namespace {

// Where a box begins and ends along the way that lines follow each other.
struct Span {
  double start = 0, end = 0;
};

// What comes first on the page, so far.
void take_first(double& first, PageFill& fill, Span with, bool picture) {
  first = with.start;
  fill.first_extent = with.end - with.start;
  fill.starts_with_picture = picture;
}

class PageInk {
 public:
  void add_glyph(const DrawnGlyph& glyph) {
    take_page(glyph.shown);
    glyphs_.push_back(glyph);
  }

  void add_picture(const DrawnShape& shape) {
    take_page(shape.shown);
    pictures_.push_back(shape.box);
  }

  PageFill fill(std::uint32_t page_index, bool vertical) const {
    PageFill fill{.page_index = page_index};
    // A clip without finite bounds leaves the extent at 0, so page_fills drops the page.
    if (!std::isfinite(page_.width()) || !std::isfinite(page_.height())) return fill;
    const auto span = [&](const DeviceBox& box) {
      // Vertical lines advance leftwards, so distances run from the right edge: on a page from 0
      // to 400, a box from 300 to 380 spans 20 to 100.
      return vertical ? Span{page_.right - box.right, page_.right - box.left}
                      : Span{box.top - page_.top, box.bottom - page_.top};
    };
    fill.extent = vertical ? page_.width() : page_.height();
    // Starting at the extent keeps out a box that begins at or past the page's end.
    double last = 0, first = fill.extent;
    for (const DrawnGlyph& glyph : glyphs_) {
      const Span line = span(glyph.run_box);
      last = std::max(last, span(glyph.box).end);
      if (line.start < first) take_first(first, fill, line, false);
    }
    for (const DeviceBox& picture : pictures_) {
      const Span box = span(picture);
      last = std::max(last, box.end);
      // Strictly less, so a line that starts level with a picture stays first.
      if (box.start < first) take_first(first, fill, box, true);
    }
    // Ink that ends at 600 of 844 leaves 244; ink that runs past the end leaves 0, not a negative
    // length.
    fill.blank = std::max(0.0, fill.extent - last);
    return fill;
  }

 private:
  // The widest clip is the page's own.
  void take_page(const DeviceBox& shown) {
    if (shown.width() * shown.height() > page_.width() * page_.height()) page_ = shown;
  }

  DeviceBox page_{0, 0, 0, 0};
  std::vector<DrawnGlyph> glyphs_;
  std::vector<DeviceBox> pictures_;
};

}  // namespace

// The glyphs of a vertical line follow each other downwards, those of a horizontal one sideways. None when no line has
// two glyphs.
std::optional<bool> is_vertical(const DrawnInk& ink) {
  std::size_t downwards = 0, sideways = 0;
  for (std::size_t i = 1; i < ink.glyphs.size(); ++i) {
    const DrawnGlyph &before = ink.glyphs[i - 1], &glyph = ink.glyphs[i];
    if (glyph.run != before.run) continue;
    const bool down = std::fabs(glyph.box.top - before.box.top) > std::fabs(glyph.box.left - before.box.left);
    (down ? downwards : sideways) += 1;
  }
  // Equal counts above zero tell nothing either.
  if (downwards == sideways) return std::nullopt;
  return downwards > sideways;
}

std::vector<PageFill> page_fills(const Artifact& spread, bool& vertical) {
  const DrawnInk ink = drawn_ink(spread);
  vertical = is_vertical(ink).value_or(vertical);
  std::map<std::uint32_t, PageInk> pages;
  for (const DrawnGlyph& glyph : ink.glyphs) pages[glyph.page_index].add_glyph(glyph);
  for (const DrawnShape& shape : ink.shapes) {
    if (shape.picture) pages[shape.page_index].add_picture(shape);
  }
  std::vector<PageFill> fills;
  for (const auto& [index, page] : pages) {
    // The map yields pages in ascending index.
    if (const PageFill fill = page.fill(index, vertical); fill.extent > 0) fills.push_back(fill);
  }
  return fills;
}

}  // namespace vesk::host
