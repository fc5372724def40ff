#include "api/stray_glyphs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <variant>

#include <fmt/core.h>

#include "api/session.h"
#include "host/client/display_list.h"

namespace vesk::host {
namespace {

template <class... Calls>
struct Overloaded : Calls... {
  using Calls::operator()...;
};

// Device pixels: both the clip and the text are rounded to them.
constexpr double kRounding = 1;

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

struct Box {
  double left = -std::numeric_limits<double>::infinity(), top = left;
  double right = std::numeric_limits<double>::infinity(), bottom = right;

  static Box around(const Affine& m, const Rect& rect) {
    return around(m, rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
  }
  static Box around(const Affine& m, double x0, double y0, double x1, double y1) {
    Box box{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
            -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (const Point corner : {Point{x0, y0}, Point{x1, y0}, Point{x0, y1}, Point{x1, y1}}) {
      const Point p = m(corner);
      box.left = std::min(box.left, p.x);
      box.right = std::max(box.right, p.x);
      box.top = std::min(box.top, p.y);
      box.bottom = std::max(box.bottom, p.y);
    }
    return box;
  }

  Box meet(const Box& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
  }
};

// The box of a path's points, which holds the path for every shape that the list draws with.
Box path_box(const Affine& m, const Path& path) {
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
  return Box::around(m, x0, y0, x1, y1);
}

bool is_white_space(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }) ||
         text == "\u00A0" || text == "\u3000";
}

struct State {
  Affine m;
  Box clip;
};

class Walker {
 public:
  Walker(const Artifact& spread, double scale) : spread_(spread), scale_(scale) {}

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
  void operator()(const Clip& clip) {
    states_.back().clip = states_.back().clip.meet(path_box(states_.back().m, clip.path));
  }
  void operator()(const Text& run) {
    if (run.decorated) judge(run);
  }
  template <typename Other>
  void operator()(const Other&) {}

  std::vector<StrayGlyph> found;

 private:
  void apply(const Affine& inner) { states_.back().m = states_.back().m.then(inner); }

  void judge(const Text& run) {
    const State& state = states_.back();
    const Affine m = state.m.then(scaling(scale_, scale_));
    const auto& clusters = run.clusters;
    for (std::size_t i = 0; i < clusters.size(); ++i) {
      const Cluster& cluster = clusters[i];
      const std::size_t end = i + 1 < clusters.size() ? clusters[i + 1].offset : run.text.size();
      if (cluster.offset >= end || end > run.text.size()) continue;
      if (is_white_space(std::string_view(run.text).substr(cluster.offset, end - cluster.offset))) continue;
      if (const std::optional<Outside> outside = stray(Box::around(m, glyph_rect(run, i)), state.clip)) {
        found.push_back({page_index(), outside->where, outside->by, run.text});
        return;
      }
    }
  }

  // A glyph in the run's own space. Along the line it reaches to the next cluster, and the last one a font size on
  // but never past the run's end: what a justified line spreads after its last glyph lengthens the run and is not
  // drawn. Across the line it is as thick as the run, and no more than a font size, as a lone upright glyph of a
  // vertical line has the length of its run there.
  static Rect glyph_rect(const Text& run, std::size_t i) {
    const auto& clusters = run.clusters;
    const Cluster& cluster = clusters[i];
    const bool last = i + 1 == clusters.size();
    // Upright glyphs of a vertical line stand one below the other, each drawn from its origin as on a horizontal
    // baseline, and the run is taller than wide. The clusters of a horizontal run share its baseline, while those of a
    // vertical one step down it (punctuation set in a corner of its square steps across as well).
    const bool downwards = clusters.size() > 1 && clusters.back().origin.y != clusters.front().origin.y &&
                           run.rect.height > run.rect.width;
    if (downwards) {
      const double lead = clusters.front().origin.y - run.rect.y;  // from the top of a glyph to its origin
      const double top = cluster.origin.y - lead;
      const double bottom =
          last ? std::min(run.rect.y + run.rect.height, top + run.font_size) : clusters[i + 1].origin.y - lead;
      return {run.rect.x, top, run.rect.width, bottom - top};
    }
    // From its left edge to that of the cluster on its right.
    const bool leftwards = clusters.size() > 1 && clusters.back().origin.x < clusters.front().origin.x;
    const bool rightmost = leftwards ? i == 0 : last;
    const double left = cluster.origin.x;
    const double right = rightmost ? std::min(run.rect.x + run.rect.width, left + run.font_size)
                                   : clusters[leftwards ? i - 1 : i + 1].origin.x;
    return {left, run.rect.y, right - left, std::min(run.rect.height, run.font_size)};
  }

  struct Outside {
    Stray where;
    double by;
  };

  static std::optional<Outside> stray(const Box& glyph, const Box& shown) {
    if (glyph.bottom > shown.bottom + kRounding) return Outside{Stray::BelowTheFoot, glyph.bottom - shown.bottom};
    if (glyph.top < shown.top - kRounding) return Outside{Stray::AboveTheHead, shown.top - glyph.top};
    if (glyph.right > shown.right + kRounding) return Outside{Stray::PastTheSide, glyph.right - shown.right};
    if (glyph.left < shown.left - kRounding) return Outside{Stray::PastTheSide, shown.left - glyph.left};
    return std::nullopt;
  }

  std::uint32_t page_index() const {
    const std::size_t side = page_ == 0 ? 0 : page_ - 1;
    return side < spread_.pages.size() ? spread_.pages[side].index : 0;
  }

  const Artifact& spread_;
  double scale_;
  std::vector<State> states_{State{}};
  std::size_t page_ = 0;
};

}  // namespace

void PrintTo(const StrayGlyph& glyph, std::ostream* out) {
  static constexpr const char* kWhere[] = {"past the side", "below the foot", "above the head"};
  *out << fmt::format("page {} {} by {:.1f} px: \"{}\"", glyph.page_index, kWhere[static_cast<int>(glyph.where)],
                      glyph.by, glyph.run);
}

std::vector<StrayGlyph> stray_glyphs(const Artifact& spread) {
  const DisplayList list = ok(decode_display_list(spread.display_list));
  Walker walker(spread, list.scale);
  for (const Primitive& primitive : list.primitives) std::visit(walker, primitive);
  return std::move(walker.found);
}

}  // namespace vesk::host
