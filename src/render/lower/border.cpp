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

// Each side paints the whole ring, clipped to the wedge between its two corners and the centre of the box.
void mixed_rounded_border(Primitives& out, const Rect& box, const Strokes& edges, Radii radii) {
  const auto& [top, right, bottom, left] = edges;
  const double widest = std::fmax(std::fmax(top.width, right.width), std::fmax(bottom.width, left.width));
  const Radii fitted = fit_radii(box, radii);
  const Rect inside = padding_box(box, edges);
  const Path outer = rounded_rect(box, fitted);
  const Path inner = inside.has_area() ? rounded_rect(inside, shrunk(fitted, widest, widest)) : Path();
  const Point center{box.x + box.width / 2, box.y + box.height / 2};

  const auto wedge = [&](const EdgeStroke& edge, Point from, Point to) {
    if (!edge.is_drawn()) return;
    out.emplace_back(primitive::Save{});
    out.emplace_back(primitive::Clip{polygon(std::array{center, from, to})});
    if (edge.style == BorderStyle::Solid) {
      fill_ring(out, outer, inner, edge.color);
    } else {
      stroke_inside(out, box, edge, fitted);
    }
    out.emplace_back(primitive::Restore{});
  };
  wedge(top, {box.x, box.y}, {box.right(), box.y});
  wedge(right, {box.right(), box.y}, {box.right(), box.bottom()});
  wedge(bottom, {box.right(), box.bottom()}, {box.x, box.bottom()});
  wedge(left, {box.x, box.bottom()}, {box.x, box.y});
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
