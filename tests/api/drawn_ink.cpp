#include "api/drawn_ink.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "api/session.h"
#include "base/utf8.h"
#include "host/client/display_list.h"

namespace vesk::host {
namespace {

template <class... Calls>
struct Overloaded : Calls... {
  using Calls::operator()...;
};

struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;  // x' = a x + c y + e, y' = b x + d y + f

  Point operator()(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  // This, after `inner`: what the current space maps to when `inner` is applied in it first.
  Affine then(const Affine& inner) const {
    return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,     a * inner.c + c * inner.d,
            b * inner.c + d * inner.d, a * inner.e + c * inner.f + e, b * inner.e + d * inner.f + f};
  }
};

Affine translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
Affine scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
Affine rotation(double angle) { return {std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0}; }

DeviceBox box_around(const Affine& m, double x0, double y0, double x1, double y1) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  DeviceBox box{kInfinity, kInfinity, -kInfinity, -kInfinity};
  for (const Point corner : {Point{x0, y0}, Point{x1, y0}, Point{x0, y1}, Point{x1, y1}}) {
    const Point p = m(corner);
    box.left = std::min(box.left, p.x);
    box.right = std::max(box.right, p.x);
    box.top = std::min(box.top, p.y);
    box.bottom = std::max(box.bottom, p.y);
  }
  return box;
}

DeviceBox box_around(const Affine& m, const Rect& rect) {
  return box_around(m, rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
}

// The box of a path's points, which holds the path for every shape that the list draws with.
DeviceBox path_box(const Affine& m, const Path& path) {
  double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
  const auto take = [&](double left, double top, double right, double bottom) {
    x0 = std::min(x0, left), y0 = std::min(y0, top), x1 = std::max(x1, right), y1 = std::max(y1, bottom);
  };
  for (const PathOp& op : path) {
    std::visit(Overloaded{
                   [&](const MoveTo& to) { take(to.to.x, to.to.y, to.to.x, to.to.y); },
                   [&](const LineTo& to) { take(to.to.x, to.to.y, to.to.x, to.to.y); },
                   [&](const Arc& arc) {
                     take(arc.center.x - arc.rx, arc.center.y - arc.ry, arc.center.x + arc.rx, arc.center.y + arc.ry);
                   },
                   [&](const Ellipse& oval) {
                     take(oval.center.x - oval.rx, oval.center.y - oval.ry, oval.center.x + oval.rx,
                          oval.center.y + oval.ry);
                   },
                   [&](const Rect& rect) { take(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height); },
                   [](const Close&) {},
               },
               op);
  }
  if (x0 > x1) return {0, 0, 0, 0};
  return box_around(m, x0, y0, x1, y1);
}

bool is_white_space(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }) ||
         text == "\u00A0" || text == "\u3000";
}

struct GlyphRect {
  Rect rect;
  bool open_end = false;
  Point start;  // The middle of its leading edge.
  std::optional<Rect> upright_cell{};
};

// Punctuation of CJK text, which layout may set in half a cell: its glyph keeps to the room it was given.
bool is_halvable_punctuation(std::string_view text) {
  const std::optional<char32_t> c = first_char(text);
  if (!c) return false;
  return (*c >= 0x3000 && *c <= 0x303F) || *c == 0x30FB || (*c >= 0xFF01 && *c <= 0xFF0F) ||
         (*c >= 0xFF1A && *c <= 0xFF1F) || (*c >= 0xFF3B && *c <= 0xFF40) || (*c >= 0xFF5B && *c <= 0xFF65);
}

// Commas and full stops of a column are drawn up into the corner of their cell, by this much of an em.
constexpr double kCorneredRise = 0.6;

bool is_cornered(std::string_view text) {
  const std::optional<char32_t> c = first_char(text);
  return c && std::u32string_view(U"、。，．").contains(*c);
}

std::string_view cluster_text(const Text& run, std::size_t i) {
  const std::size_t start = std::min<std::size_t>(run.clusters[i].offset, run.text.size());
  const std::size_t end = i + 1 < run.clusters.size() ? run.clusters[i + 1].offset : run.text.size();
  return std::string_view(run.text).substr(start, end > start ? end - start : 0);
}

// Where the cell of a cluster of a column begins, the rise of a cornered glyph undone.
double cell_top(const Text& run, std::size_t i) {
  const auto rise = [&](std::size_t at) {
    return is_cornered(cluster_text(run, at)) ? kCorneredRise * run.font_size : 0;
  };
  const double lead = run.clusters.front().origin.y + rise(0) - run.rect.y;
  return run.clusters[i].origin.y + rise(i) - lead;
}

// An upright glyph of a vertical line takes its vertical advance, an em, down from the top of its cell: the step to the
// next glyph is where layout put that, not how long the glyph is. Punctuation takes the step that it was given, and at
// the end of its run, where that is not known, it has no cell.
std::optional<Rect> upright_cell(const Text& run, std::size_t i, std::string_view text) {
  const double top = cell_top(run, i);
  double length = run.font_size;
  if (is_halvable_punctuation(text)) {
    if (i + 1 == run.clusters.size()) return std::nullopt;
    length = cell_top(run, i + 1) - top;
  }
  return Rect{run.rect.x, top, run.rect.width, length};
}

// A glyph in the run's own space. Along the line it reaches to the next cluster, and the last one a font size on but
// never past the run's end: what a justified line spreads after its last glyph lengthens the run and is not drawn.
// Across the line it is as thick as the run, and no more than a font size, as a lone upright glyph of a vertical line
// has the length of its run there.
GlyphRect glyph_rect(const Text& run, std::size_t i, std::string_view text) {
  const auto& clusters = run.clusters;
  const Cluster& cluster = clusters[i];
  const bool last = i + 1 == clusters.size();
  // Upright glyphs of a vertical line stand one below the other, each drawn from its origin as on a horizontal
  // baseline, and the run is taller than wide. The clusters of a horizontal run share its baseline, while those of a
  // vertical one step down it (punctuation set in a corner of its square steps across as well).
  const bool downwards =
      clusters.size() > 1 && clusters.back().origin.y != clusters.front().origin.y && run.rect.height > run.rect.width;
  if (downwards) {
    const double top = cell_top(run, i);
    const double bottom = last ? std::min(run.rect.y + run.rect.height, top + run.font_size) : cell_top(run, i + 1);
    const Rect rect{run.rect.x, top, run.rect.width, bottom - top};
    return {rect, last, {run.rect.x + run.rect.width / 2, top}, upright_cell(run, i, text)};
  }
  // From its left edge to that of the cluster on its right.
  const bool leftwards = clusters.size() > 1 && clusters.back().origin.x < clusters.front().origin.x;
  const bool rightmost = leftwards ? i == 0 : last;
  const double left = cluster.origin.x;
  const double right = rightmost ? std::min(run.rect.x + run.rect.width, left + run.font_size)
                                 : clusters[leftwards ? i - 1 : i + 1].origin.x;
  const double height = std::min(run.rect.height, run.font_size);
  const Rect rect{left, run.rect.y, right - left, height};
  GlyphRect glyph{rect, rightmost, {leftwards ? right : left, run.rect.y + height / 2}};
  // A cell of a vertical line that holds one glyph.
  if (clusters.size() == 1) glyph.upright_cell = upright_cell(run, i, text);
  return glyph;
}

struct State {
  Affine m;
  DeviceBox clip;
};

class Walker {
 public:
  explicit Walker(double scale) : scale_(scale) {}

  void operator()(const Save&) {
    if (states_.size() == 1) ++page_;
    states_.push_back(states_.back());
  }
  void operator()(const Restore&) {
    if (states_.size() > 1) states_.pop_back();
  }
  void operator()(const Translate& by) { apply(translation(by.dx, by.dy)); }
  void operator()(const Transform& transform) {
    apply(translation(transform.origin.x, transform.origin.y));
    for (const TransformOp& op : transform.ops) {
      std::visit(Overloaded{
                     [&](const Rotate& by) { apply(rotation(by.angle)); },
                     [&](const Scale& by) { apply(scaling(by.sx, by.sy)); },
                     [&](const Translate& by) { apply(translation(by.dx, by.dy)); },
                 },
                 op);
    }
    apply(translation(-transform.origin.x, -transform.origin.y));
  }
  void operator()(const Clip& clip) { state().clip = state().clip.meet(path_box(device(), clip.path)); }
  void operator()(const FillRect& fill) { add_fill(box_around(device(), fill.rect), fill.color); }
  void operator()(const FillPath& fill) { add_fill(path_box(device(), fill.path), fill.color); }
  void operator()(const StrokePath& stroke) {
    const double half = stroke.width * scale_ / 2;
    const DeviceBox box = path_box(device(), stroke.path);
    add_shape({box.left - half, box.top - half, box.right + half, box.bottom + half});
  }
  void operator()(const Image& image) { add_shape(box_around(device(), image.destination), true); }
  void operator()(const Text& run) { add_glyphs(run, run.decorated ? ink.glyphs : ink.annotations); }
  template <typename Other>
  void operator()(const Other&) {}

  DrawnInk ink;
  std::vector<std::size_t> glyph_sides, shape_sides;  // The page of the spread that each is on.
  std::vector<std::size_t> annotation_sides;

 private:
  State& state() { return states_.back(); }
  Affine device() const { return states_.back().m.then(scaling(scale_, scale_)); }
  void apply(const Affine& inner) { state().m = state().m.then(inner); }
  std::size_t side() const { return page_ == 0 ? 0 : page_ - 1; }

  void add_shape(const DeviceBox& box, bool picture = false) {
    const DeviceBox shown = box.meet(state().clip);
    if (shown.width() <= 0 || shown.height() <= 0) return;
    ink.shapes.push_back({0, shown, order_++, state().clip, picture});
    shape_sides.push_back(side());
  }

  void add_fill(const DeviceBox& box, const Color& color) {
    const std::size_t count = ink.shapes.size();
    add_shape(box);
    if (ink.shapes.size() > count) ink.shapes.back().fill = color;
  }

  void add_glyphs(const Text& run, std::vector<DrawnGlyph>& glyphs) {
    const Affine m = device();
    const bool is_unturned = m.b == 0 && m.c == 0;
    const auto& clusters = run.clusters;
    const std::size_t run_index = ink.runs.size();
    for (std::size_t i = 0; i < clusters.size(); ++i) {
      const std::size_t end = i + 1 < clusters.size() ? clusters[i + 1].offset : run.text.size();
      if (clusters[i].offset >= end || end > run.text.size()) continue;
      const std::string_view text = std::string_view(run.text).substr(clusters[i].offset, end - clusters[i].offset);
      if (is_white_space(text)) continue;
      const auto [rect, open_end, start, cell] = glyph_rect(run, i, text);
      glyphs.push_back({0, box_around(m, rect), box_around(m, run.rect), state().clip, std::string(text), run_index,
                        open_end, order_++});
      glyphs.back().color = run.color;
      if (cell && is_unturned) glyphs.back().upright_cell = box_around(m, *cell);
      (&glyphs == &ink.glyphs ? glyph_sides : annotation_sides).push_back(side());
      if (ink.runs.size() == run_index) {
        ink.runs.push_back(run.text);
        ink.run_starts.push_back(m(start));
      }
    }
  }

  double scale_;
  std::vector<State> states_{State{}};
  std::size_t page_ = 0;
  std::size_t order_ = 0;
};

}  // namespace

DeviceBox DeviceBox::meet(const DeviceBox& other) const {
  return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
          std::min(bottom, other.bottom)};
}

bool DeviceBox::holds(const DeviceBox& other, double slack) const {
  return other.left >= left - slack && other.top >= top - slack && other.right <= right + slack &&
         other.bottom <= bottom + slack;
}

bool DeviceBox::holds(Point point) const {
  return point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
}

DrawnInk drawn_ink(const Artifact& spread) {
  const DisplayList list = ok(decode_display_list(spread.display_list));
  Walker walker(list.scale);
  for (const Primitive& primitive : list.primitives) std::visit(walker, primitive);
  DrawnInk ink = std::move(walker.ink);
  const auto page_index = [&](std::size_t side) { return side < spread.pages.size() ? spread.pages[side].index : 0; };
  for (std::size_t i = 0; i < ink.glyphs.size(); ++i) ink.glyphs[i].page_index = page_index(walker.glyph_sides[i]);
  for (std::size_t i = 0; i < ink.shapes.size(); ++i) ink.shapes[i].page_index = page_index(walker.shape_sides[i]);
  for (std::size_t i = 0; i < ink.annotations.size(); ++i) {
    ink.annotations[i].page_index = page_index(walker.annotation_sides[i]);
  }
  return ink;
}

}  // namespace vesk::host
