// Points, sizes, rectangles and the four sides of a box. x grows to the right and y downwards.
#pragma once

#include <cmath>

namespace vesk {

struct Point {
  double x = 0;
  double y = 0;

  constexpr Point operator+(Point other) const { return {x + other.x, y + other.y}; }
  bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0;
  double height = 0;

  constexpr bool has_area() const { return width > 0 && height > 0; }
  bool operator==(const Size&) const = default;
};

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  constexpr double right() const { return x + width; }
  constexpr double bottom() const { return y + height; }
  constexpr Point origin() const { return {x, y}; }
  constexpr bool has_area() const { return Size{width, height}.has_area(); }
  constexpr Rect translated(Point by) const { return {x + by.x, y + by.y, width, height}; }

  // The smallest rectangle that holds both.
  Rect united(const Rect& other) const {
    const double left = std::fmin(x, other.x);
    const double top = std::fmin(y, other.y);
    return {left, top, std::fmax(right(), other.right()) - left, std::fmax(bottom(), other.bottom()) - top};
  }

  bool operator==(const Rect&) const = default;
};

// One value for each side, in the order of CSS.
template <typename T>
struct Edges {
  T top{};
  T right{};
  T bottom{};
  T left{};

  constexpr T horizontal() const { return left + right; }
  constexpr T vertical() const { return top + bottom; }

  bool operator==(const Edges&) const = default;
};

}  // namespace vesk
