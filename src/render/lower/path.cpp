/*
 * Builds the closed outlines that fills, clips and borders are made of. Radii are first made to
 * fit the rectangle, by a shared factor for outer outlines and by a clamp for inner ones, and then
 * one walk round the edge joins sides and arcs. `corner_outline` does not check its radii, so the
 * fitting must come before it.
 */
#include "render/lower/path.h"

#include <cmath>
#include <numbers>

namespace vesk::render {
namespace {

// Angles are in radians from the positive x axis. As y grows downwards, a positive sweep runs
// clockwise on the screen.
constexpr double kQuarterTurn = std::numbers::pi / 2;

}  // namespace

Path corner_outline(const Rect& rect, const Corners<Radii>& radii) {
  const auto [top_left, top_right, bottom_right, bottom_left] = radii;
  const double left = rect.x;
  const double top = rect.y;
  const double right = rect.right();
  const double bottom = rect.bottom();

  Path path{path_op::MoveTo{{left + top_left.x, top}}};
  // `side_end` must be the point where the corner's arc begins: at the top right, -kQuarterTurn is
  // the top of the ellipse, so the side ends at right - x.
  const auto side_and_corner = [&](Point side_end, Radii corner, Point center, double start) {
    path.emplace_back(path_op::LineTo{side_end});
    if (corner.is_round()) path.emplace_back(path_op::Arc{center, corner, start, kQuarterTurn});
  };
  side_and_corner({right - top_right.x, top}, top_right, {right - top_right.x, top + top_right.y}, -kQuarterTurn);
  side_and_corner({right, bottom - bottom_right.y}, bottom_right, {right - bottom_right.x, bottom - bottom_right.y}, 0);
  side_and_corner({left + bottom_left.x, bottom}, bottom_left, {left + bottom_left.x, bottom - bottom_left.y},
                  kQuarterTurn);
  side_and_corner({left, top + top_left.y}, top_left, {left + top_left.x, top + top_left.y}, 2 * kQuarterTurn);
  path.emplace_back(path_op::Close{});
  return path;
}

Radii fit_radii(const Rect& rect, Radii radii) {
  // One factor for both axes keeps the ellipse's shape. For radii of 80 by 20 in a 100 by 100
  // rect, across is 100 / 160 = 0.625, and they become 50 by 12.5. A radius of 0 sets no limit and
  // stays out of the division.
  const double across = radii.x > 0 ? rect.width / (2 * radii.x) : 1;
  const double down = radii.y > 0 ? rect.height / (2 * radii.y) : 1;
  const double factor = std::fmin(std::fmin(across, down), 1);
  return {radii.x * factor, radii.y * factor};
}

Path rounded_rect(const Rect& rect, Radii radii) {
  radii = {std::fmax(radii.x, 0), std::fmax(radii.y, 0)};
  if (!radii.is_round()) return {path_op::Rectangle{rect}};
  const Radii fitted = fit_radii(rect, radii);
  return corner_outline(rect, {fitted, fitted, fitted, fitted});
}

Path rounded_rect(const Rect& rect, const Corners<double>& radii) {
  // The lower bound keeps two square corners from dividing by 0.
  const auto room = [](double side, double one, double other) { return side / std::fmax(one + other, 1e-6); };
  const auto [top_left, top_right, bottom_right, bottom_left] = radii;
  const double across = std::fmin(room(rect.width, top_left, top_right), room(rect.width, bottom_left, bottom_right));
  const double down = std::fmin(room(rect.height, top_left, bottom_left), room(rect.height, top_right, bottom_right));
  // The tightest side shrinks all four corners alike: 80 and 40 on a side of 100 give 100 / 120,
  // so about 66.7 and 33.3. The radii must not be negative, since nothing here clamps them.
  const double factor = std::fmin(std::fmin(across, down), 1);
  const auto circle = [&](double radius) { return Radii{radius * factor, radius * factor}; };
  return corner_outline(rect, {circle(top_left), circle(top_right), circle(bottom_right), circle(bottom_left)});
}

namespace {

Corners<Radii> clamped_to_half(const Rect& rect, const Corners<Radii>& radii) {
  const auto clamped = [&](Radii corner) {
    // Each axis is cut alone, so a corner can change its shape, but two corners on one side meet
    // at most in its middle. A rect with a negative side would give negative radii.
    return Radii{std::fmin(std::fmax(corner.x, 0), rect.width / 2), std::fmin(std::fmax(corner.y, 0), rect.height / 2)};
  };
  return {clamped(radii.top_left), clamped(radii.top_right), clamped(radii.bottom_right), clamped(radii.bottom_left)};
}

}  // namespace

Path inner_elliptical_rect(const Rect& rect, const Corners<Radii>& radii) {
  return corner_outline(rect, clamped_to_half(rect, radii));
}

// Runs against the direction of `corner_outline`, so that, appended to an outer outline, it cuts a
// hole under the non-zero rule: the windings inside add up to 1 - 1 = 0. Each arc starts where the
// clockwise one ends and sweeps back.
Path reversed_inner_elliptical_rect(const Rect& rect, const Corners<Radii>& radii) {
  const auto [top_left, top_right, bottom_right, bottom_left] = clamped_to_half(rect, radii);
  const double left = rect.x;
  const double top = rect.y;
  const double right = rect.right();
  const double bottom = rect.bottom();

  Path path{path_op::MoveTo{{left + top_left.x, top}}};
  const auto corner_and_side = [&](Radii corner, Point center, double start, Point side_end) {
    if (corner.is_round()) path.emplace_back(path_op::Arc{center, corner, start, -kQuarterTurn});
    path.emplace_back(path_op::LineTo{side_end});
  };
  corner_and_side(top_left, {left + top_left.x, top + top_left.y}, 3 * kQuarterTurn, {left, bottom - bottom_left.y});
  corner_and_side(bottom_left, {left + bottom_left.x, bottom - bottom_left.y}, 2 * kQuarterTurn,
                  {right - bottom_right.x, bottom});
  corner_and_side(bottom_right, {right - bottom_right.x, bottom - bottom_right.y}, kQuarterTurn,
                  {right, top + top_right.y});
  corner_and_side(top_right, {right - top_right.x, top + top_right.y}, 0, {left + top_left.x, top});
  path.emplace_back(path_op::Close{});
  return path;
}

Path polygon(std::span<const Point> points) {
  Path path;
  path.reserve(points.size() + 1);
  for (const Point point : points) {
    path.push_back(path.empty() ? PathOp(path_op::MoveTo{point}) : PathOp(path_op::LineTo{point}));
  }
  // An empty span gives a path with nothing but this Close.
  path.emplace_back(path_op::Close{});
  return path;
}

}  // namespace vesk::render
