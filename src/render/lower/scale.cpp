/*
 * Scales a primitive in place by walking down its type: variants, optionals and vectors are opened
 * until the overloads reach plain doubles, which are multiplied. The overload for a struct is
 * where its lengths are told from its other fields. A new variant alternative does not compile
 * until it has an overload, but a new length in an existing struct stays unscaled until it is
 * listed.
 */
#include "render/lower/scale.h"

#include <optional>
#include <variant>
#include <vector>

namespace vesk::render {
namespace {

// Each `apply` lists the lengths of one value.
class Scaler {
 public:
  explicit Scaler(double scale) : scale_(scale) {}

  template <typename... Alternatives>
  void apply(std::variant<Alternatives...>& value) const {
    std::visit([this](auto& alternative) { this->apply(alternative); }, value);
  }

 private:
  void lengths(auto&... values) const { (apply(values), ...); }

  template <typename T>
  void apply(std::optional<T>& value) const {
    // An absent value stays absent, so a stroke without dashes does not gain any.
    if (value) apply(*value);
  }

  template <typename T>
  void apply(std::vector<T>& values) const {
    for (T& value : values) apply(value);
  }

  void apply(double& length) const { length *= scale_; }
  void apply(Point& point) const { lengths(point.x, point.y); }
  void apply(Radii& radii) const { lengths(radii.x, radii.y); }
  void apply(Rect& rect) const { lengths(rect.x, rect.y, rect.width, rect.height); }
  void apply(DashPattern& dashes) const { lengths(dashes.dash, dashes.gap); }
  // The columns and rows are counts, so the size of the first tile alone carries the scale.
  void apply(TilePlan& tiles) const { lengths(tiles.first); }

  void apply(path_op::MoveTo& op) const { lengths(op.to); }
  void apply(path_op::LineTo& op) const { lengths(op.to); }
  // Start and sweep stay as they are, since scaling both axes alike keeps angles.
  void apply(path_op::Arc& op) const { lengths(op.center, op.radii); }
  void apply(path_op::Ellipse& op) const { lengths(op.center, op.radii); }
  void apply(path_op::Rectangle& op) const { lengths(op.rect); }
  void apply(path_op::Close& /*op*/) const {}

  void apply(transform::Rotate& /*op*/) const {}
  void apply(transform::Scale& /*op*/) const {}

  void apply(primitive::Translate& move) const { lengths(move.dx, move.dy); }
  // Among the ops a `Translate` alone changes; rotations and scale factors have no unit.
  void apply(primitive::Transform& transform) const { lengths(transform.origin, transform.ops); }
  void apply(primitive::Clip& clip) const { lengths(clip.path); }
  // The cover is in the same units as the rectangle, so both must scale together.
  void apply(primitive::FillRect& fill) const { lengths(fill.rect, fill.mode.cover); }
  void apply(primitive::FillPath& fill) const { lengths(fill.path, fill.mode.cover); }
  void apply(primitive::StrokePath& stroke) const { lengths(stroke.path, stroke.width, stroke.dashes); }
  void apply(primitive::BoxShadow& shadow) const { lengths(shadow.path, shadow.offset, shadow.blur, shadow.outline); }
  void apply(primitive::Image& image) const { lengths(image.destination, image.tiles); }
  void apply(primitive::Save& /*save*/) const {}
  void apply(primitive::Restore& /*restore*/) const {}
  void apply(primitive::Scalar& /*scalar*/) const {}
  void apply(primitive::DecoratedText& /*text*/) const {}
  void apply(primitive::TextRun& /*text*/) const {}

  double scale_;
};

}  // namespace

void scale_primitive(Primitive& primitive, double scale) { Scaler(scale).apply(primitive); }

}  // namespace vesk::render
