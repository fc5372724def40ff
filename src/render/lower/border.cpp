#include "render/lower/border.h"

#include <array>
#include <cmath>
#include <utility>

#include "render/lower/path.h"

namespace vesk::render {
namespace {

using Strokes = Edges<EdgeStroke>;

bool has_gaps(const EdgeStroke& edge) {
  return edge.style == BorderStyle::Dotted || edge.style == BorderStyle::Dashed || edge.style == BorderStyle::Double;
}

bool looks_different(const EdgeStroke& side, const EdgeStroke& neighbour) {
  return neighbour.is_drawn() && (neighbour.color != side.color || neighbour.style != side.style);
}

double painted_width(const EdgeStroke& edge) { return edge.is_drawn() ? crisp_thickness(edge.width) : 0; }

// One side of a square-cornered border. Its outer edge runs from `start` to `end`, where it meets its neighbours.
struct StraightSide {
  Point start;
  Point end;
  Point inwards;  // A unit vector.
  // How far each corner is cut back along the inner edge: the neighbour's width at a mitre, and otherwise nothing.
  double start_mitre = 0;
  double end_mitre = 0;
};

Point step(Point from, Point direction, double distance) {
  return from + Point{direction.x * distance, direction.y * distance};
}

void lower_straight_side(Primitives& out, const EdgeStroke& edge, const StraightSide& side) {
  if (!edge.is_drawn()) return;
  const auto stroke = [&] {
    stroke_edge(out, edge, step(side.start, side.inwards, edge.width / 2),
                step(side.end, side.inwards, edge.width / 2));
  };
  if (side.start_mitre == 0 && side.end_mitre == 0) return stroke();

  const Point along{std::fabs(side.inwards.y), std::fabs(side.inwards.x)};
  const Point inner_start = step(step(side.start, side.inwards, painted_width(edge)), along, side.start_mitre);
  const Point inner_end = step(step(side.end, side.inwards, painted_width(edge)), along, -side.end_mitre);
  Path band = polygon(std::array{side.start, inner_start, inner_end, side.end});
  if (!has_gaps(edge)) {
    out.emplace_back(primitive::FillPath{std::move(band), edge.color});
    return;
  }
  out.emplace_back(primitive::Save{});
  out.emplace_back(primitive::Clip{std::move(band)});
  stroke();
  out.emplace_back(primitive::Restore{});
}

// Where two sides differ, the one painted later is mitred over the other. The earlier one needs a mitre of its own only
// if it would show through the gaps of the later.
void straight_borders(Primitives& out, const Rect& box, const Strokes& edges) {
  const auto horizontal = [&](const EdgeStroke& edge, double y, double inwards) {
    const auto mitre = [&](const EdgeStroke& later) {
      return looks_different(edge, later) && has_gaps(later) ? painted_width(later) : 0;
    };
    lower_straight_side(out, edge, {{box.x, y}, {box.right(), y}, {0, inwards}, mitre(edges.left), mitre(edges.right)});
  };
  const auto vertical = [&](const EdgeStroke& edge, double x, double inwards) {
    const auto mitre = [&](const EdgeStroke& earlier) {
      return looks_different(edge, earlier) ? painted_width(earlier) : 0;
    };
    lower_straight_side(out, edge,
                        {{x, box.y}, {x, box.bottom()}, {inwards, 0}, mitre(edges.top), mitre(edges.bottom)});
  };
  horizontal(edges.top, box.y, 1);
  horizontal(edges.bottom, box.bottom(), -1);
  vertical(edges.left, box.x, 1);
  vertical(edges.right, box.right(), -1);
}

Radii shrunk(Radii radii, double across, double down) {
  return {std::fmax(radii.x - across, 0), std::fmax(radii.y - down, 0)};
}

Rect padding_box(const Rect& box, const Strokes& edges) {
  return {box.x + edges.left.width, box.y + edges.top.width, box.width - edges.left.width - edges.right.width,
          box.height - edges.top.width - edges.bottom.width};
}

void fill_ring(Primitives& out, Path outer, const Path& inner, const ReaderColor& color) {
  outer.insert(outer.end(), inner.begin(), inner.end());
  out.emplace_back(primitive::FillPath{std::move(outer), color, FillRule::EvenOdd});
}

// A stroke lies across its path, so each runs along the outline drawn `inset` inside the border box.
void stroke_inside(Primitives& out, const Rect& box, const EdgeStroke& edge, Radii radii) {
  const auto outline = [&](double inset) {
    const Rect rect{box.x + inset, box.y + inset, box.width - 2 * inset, box.height - 2 * inset};
    return rounded_rect(rect, shrunk(radii, inset, inset));
  };
  if (edge.style != BorderStyle::Double) return stroke_outline(out, edge, outline(edge.width / 2));
  const EdgeStroke third{edge.color, edge.width / 3};
  stroke_outline(out, third, outline(third.width / 2));
  stroke_outline(out, third, outline(edge.width - third.width / 2));
}

void one_color_rounded_border(Primitives& out, const Rect& box, const Strokes& edges, Radii radii) {
  const auto& [top, right, bottom, left] = edges;
  const Corners<Radii> inner{shrunk(radii, left.width, top.width), shrunk(radii, right.width, top.width),
                             shrunk(radii, right.width, bottom.width), shrunk(radii, left.width, bottom.width)};
  fill_ring(out, rounded_rect(box, radii), inner_elliptical_rect(padding_box(box, edges), inner), top.color);
}

Point minus(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }

double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }

// Two sides meet on the line from the outer point of their corner through its inner point (CSS Backgrounds 3 §4.4).
// Where both are 0 wide, on the line towards the middle of the box.
struct Join {
  Point corner;
  Point direction;
};

// What one side paints: what lies between the joins at its two ends, up to the middle of the box, or up to where
// the joins meet when they meet before.
Path side_region(const Join& start, const Join& end, Point inwards, double depth) {
  const auto deepest = [&](const Join& join) {
    return step(join.corner, join.direction, depth / dot(join.direction, inwards));
  };
  const Point from = deepest(start);
  const Point to = deepest(end);
  const Point along = minus(end.corner, start.corner);
  if (from == to) return polygon(std::array{start.corner, end.corner, to});
  if (dot(minus(from, start.corner), along) < dot(minus(to, start.corner), along)) {
    return polygon(std::array{start.corner, end.corner, to, from});
  }
  const Point a = start.direction;
  const Point b = end.direction;
  const Point gap = minus(end.corner, start.corner);
  const double determinant = b.x * a.y - a.x * b.y;
  const double s = (b.x * gap.y - gap.x * b.y) / determinant;
  return polygon(std::array{start.corner, end.corner, step(start.corner, a, s)});
}

// Each side paints the ring, or strokes along it, within its own part of it.
void mixed_rounded_border(Primitives& out, const Rect& box, const Strokes& edges, Radii radii) {
  const auto& [top, right, bottom, left] = edges;
  const Radii fitted = fit_radii(box, radii);
  const Rect inside = padding_box(box, edges);
  const Corners<Radii> inner_radii{shrunk(fitted, left.width, top.width), shrunk(fitted, right.width, top.width),
                                   shrunk(fitted, right.width, bottom.width), shrunk(fitted, left.width, bottom.width)};
  const Path outer = rounded_rect(box, fitted);
  const Point center{box.x + box.width / 2, box.y + box.height / 2};

  const auto join = [&](Point corner, Point inner) {
    const Point direction = minus(inner, corner);
    return Join{corner, direction == Point{} ? minus(center, corner) : direction};
  };
  const Point top_left{box.x, box.y};
  const Point top_right{box.right(), box.y};
  const Point bottom_right{box.right(), box.bottom()};
  const Point bottom_left{box.x, box.bottom()};
  const Join joins[] = {join(top_left, {inside.x, inside.y}), join(top_right, {inside.right(), inside.y}),
                        join(bottom_right, {inside.right(), inside.bottom()}),
                        join(bottom_left, {inside.x, inside.bottom()})};

  // The ring's inner edge is the padding box, rounded at each corner by what is left of the radii there.
  const bool has_inside = inside.width > 0 && inside.height > 0;
  Path ring = outer;
  if (has_inside) {
    const Path inner = reversed_inner_elliptical_rect(inside, inner_radii);
    ring.insert(ring.end(), inner.begin(), inner.end());
  }
  const auto side = [&](const EdgeStroke& edge, const Join& start, const Join& end, Point inwards, double depth) {
    if (!edge.is_drawn()) return;
    out.emplace_back(primitive::Save{});
    out.emplace_back(primitive::Clip{side_region(start, end, inwards, depth)});
    if (edge.style == BorderStyle::Solid) {
      out.emplace_back(primitive::FillPath{ring, edge.color});
    } else {
      out.emplace_back(primitive::Clip{ring});
      stroke_inside(out, box, edge, fitted);
    }
    out.emplace_back(primitive::Restore{});
  };
  side(top, joins[0], joins[1], {0, 1}, box.height / 2);
  side(right, joins[1], joins[2], {-1, 0}, box.width / 2);
  side(bottom, joins[2], joins[3], {0, -1}, box.height / 2);
  side(left, joins[3], joins[0], {1, 0}, box.width / 2);
}

void rounded_borders(Primitives& out, const Rect& box, const Strokes& edges, Radii radii) {
  const auto all = [&](auto holds) {
    return holds(edges.top) && holds(edges.right) && holds(edges.bottom) && holds(edges.left);
  };
  const auto is_like_top = [&](const EdgeStroke& edge) { return edge == edges.top; };
  const auto is_solid_like_top = [&](const EdgeStroke& edge) {
    return edge.style == BorderStyle::Solid && edge.color == edges.top.color;
  };
  if (all(is_like_top)) {
    if (edges.top.is_drawn()) stroke_inside(out, box, edges.top, radii);
  } else if (all(is_solid_like_top) && padding_box(box, edges).has_area()) {
    one_color_rounded_border(out, box, edges, radii);
  } else {
    mixed_rounded_border(out, box, edges, radii);
  }
}

}  // namespace

void lower_borders(Primitives& out, const Rect& rect, const Edges<EdgeStroke>& edges, Radii radii) {
  const Rect box = snap_to_pixels(rect);
  if (radii.is_round()) {
    rounded_borders(out, box, edges, radii);
  } else {
    straight_borders(out, box, edges);
  }
}

}  // namespace vesk::render
