#include "render/lower/stroke.h"

#include <cmath>
#include <cstddef>
#include <span>
#include <utility>

#include "base/arithmetic.h"

namespace vesk::render {
namespace {

constexpr double kMaxMarksPerEdge = 16'384;
constexpr double kWidestSquareDot = 3;

// In border widths.
constexpr double kDashLength = 3;
constexpr double kDashGap = 2;

// How square dots are nudged so that there is one at each end of their edge. In px; a dot of length 0 is left out.
struct DotPattern {
  double lead = 0;
  double trail = 0;
  double regular_from = 0;
  double regular_short_of_end = 0;
};

// For each size of dot, by what is left of the edge after a whole number of dots and gaps.
constexpr DotPattern kOnePxDots[] = {{2, 0, 3, 0}, {}};
constexpr DotPattern kTwoPxDots[] = {{2, 2, 3, 3}, {2, 0, 3, 0}, {}, {2, 0, 5, 0}};
constexpr DotPattern kThreePxDots[] = {{4, 4, 7, 5}, {3, 3, 5, 4}, {3, 0, 5, 0}, {}, {3, 0, 7, 0}, {3, 3, 7, 4}};
constexpr std::span<const DotPattern> kDotPatterns[] = {kOnePxDots, kTwoPxDots, kThreePxDots};

// An edge that is drawn, with both ends on whole px.
class Segment {
 public:
  Segment(Primitives& out, const EdgeStroke& edge, Point from, Point to)
      : out_(out),
        edge_(edge),
        vertical_(from.y != to.y),
        center_(vertical_ ? from.x : from.y),
        start_(std::round(vertical_ ? std::fmin(from.y, to.y) : std::fmin(from.x, to.x))),
        length_(std::round(vertical_ ? std::fmax(from.y, to.y) : std::fmax(from.x, to.x)) - start_) {}

  void solid() { mark(0, length_); }

  void dashed() {
    const double dash = kDashLength * edge_.width;
    const double count = std::floor((length_ + kDashGap * edge_.width) / ((kDashLength + kDashGap) * edge_.width));
    if (length_ <= dash || count <= 1) return mark(0, std::fmin(length_, dash));
    if (count > kMaxMarksPerEdge) return solid();
    const double pitch = dash + (length_ - dash * count) / (count - 1);
    for (int i = 0; i < saturating_cast<int>(count); ++i) mark(i * pitch, dash);
  }

  void dotted() {
    if (!(length_ > 0)) return;
    const double dot = std::round(edge_.width);
    if (dot < 1) return solid();
    return dot <= kWidestSquareDot ? square_dots(dot) : round_dots(dot);
  }

 private:
  void square_dots(double dot) {
    const double pitch = 2 * dot;
    const DotPattern& pattern =
        kDotPatterns[saturating_cast<std::size_t>(dot - 1)][saturating_cast<std::size_t>(std::fmod(length_, pitch))];
    const double end = length_ - pattern.regular_short_of_end;
    const double count = std::ceil((end - pattern.regular_from) / pitch);
    if (count + (pattern.lead > 0) + (pattern.trail > 0) > kMaxMarksPerEdge) return solid();
    mark(0, pattern.lead);
    mark(length_ - pattern.trail, pattern.trail);
    for (int i = 0; i < saturating_cast<int>(count); ++i) {
      const double offset = pattern.regular_from + i * pitch;
      mark(offset, std::fmin(dot, end - offset));
    }
  }

  void round_dots(double dot) {
    // Of the two counts that nearly fit, the one whose gaps come closest to the size of a dot.
    const auto gap_between = [&](double dots) { return (length_ - dot * dots) / (dots - 1); };
    double count = std::floor((dot + length_) / (2 * dot));
    const double narrower = gap_between(count + 1);
    if (narrower > 0 && std::fabs(gap_between(count) - dot) >= std::fabs(narrower - dot)) ++count;
    if (count > kMaxMarksPerEdge) return solid();

    // A hair less than the exact pitch keeps the last dot inside the edge.
    const double pitch = dot + gap_between(count) - 0.01;
    const bool several = std::isfinite(pitch) && length_ >= 2 * dot && count > 1;
    Path dots;
    for (int i = 0; i < (several ? saturating_cast<int>(count) : 1); ++i) {
      const double along = start_ + dot / 2 + (several ? i * pitch : 0);
      const Point center = vertical_ ? Point{center_, along} : Point{along, center_};
      dots.emplace_back(path_op::Ellipse{center, {edge_.width / 2, edge_.width / 2}});
    }
    out_.emplace_back(primitive::FillPath{std::move(dots), edge_.color});
  }

  void mark(double offset, double length) {
    if (!(length > 0)) return;
    const double along = start_ + offset;
    const double across = std::round(center_ - edge_.width / 2);
    const double thickness = crisp_thickness(edge_.width);
    const Rect rect = vertical_ ? Rect{across, along, thickness, length} : Rect{along, across, length, thickness};
    out_.emplace_back(primitive::FillRect{rect, edge_.color});
  }

  Primitives& out_;
  EdgeStroke edge_;
  bool vertical_;
  double center_;
  double start_;
  double length_;
};

void stroke_double(Primitives& out, const EdgeStroke& edge, Point from, Point to) {
  const EdgeStroke third{edge.color, edge.width / 3};
  for (const double offset : {-third.width, third.width}) {
    const Point across = from.y != to.y ? Point{offset, 0} : Point{0, offset};
    Segment(out, third, from + across, to + across).solid();
  }
}

}  // namespace

void stroke_edge(Primitives& out, const EdgeStroke& edge, Point from, Point to) {
  if (!edge.is_drawn()) return;
  switch (edge.style) {
    case BorderStyle::Dotted: return Segment(out, edge, from, to).dotted();
    case BorderStyle::Dashed: return Segment(out, edge, from, to).dashed();
    case BorderStyle::Double: return stroke_double(out, edge, from, to);
    default: return Segment(out, edge, from, to).solid();
  }
}

void stroke_outline(Primitives& out, const EdgeStroke& edge, Path path) {
  primitive::StrokePath stroke{std::move(path), edge.color, edge.width};
  if (edge.style == BorderStyle::Dashed) {
    stroke.dashes = DashPattern{kDashLength * edge.width, kDashGap * edge.width};
  } else if (edge.style == BorderStyle::Dotted) {
    // A dot is a dash of almost no length between two round caps.
    stroke.width = 0.75 * edge.width;
    stroke.cap = LineCap::Round;
    stroke.dashes = DashPattern{0.001, 1.5 * edge.width};
  }
  out.emplace_back(std::move(stroke));
}

}  // namespace vesk::render
