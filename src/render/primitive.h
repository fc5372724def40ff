// What the host draws: fills, strokes, images and text, with no CSS left in them. In a finished list all geometry is in
// device pixels except that of text, to which the host applies the list's scale itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/geometry.h"
#include "render/display_command.h"

namespace vesk::render {

namespace path_op {

struct MoveTo {
  Point to{};
};

struct LineTo {
  Point to{};
};

// Angles are radians, from the x axis towards the y axis.
struct Arc {
  Point center{};
  Radii radii{};
  double start = 0;
  double sweep = 0;
};

// This and `Rectangle` are closed subpaths of their own.
struct Ellipse {
  Point center{};
  Radii radii{};
};

struct Rectangle {
  Rect rect{};
};

struct Close {};

}  // namespace path_op

using PathOp =
    std::variant<path_op::MoveTo, path_op::LineTo, path_op::Arc, path_op::Ellipse, path_op::Rectangle, path_op::Close>;
using Path = std::vector<PathOp>;

// What a fill is to the page, for a host that recolours pages.
struct FillMode {
  enum class Kind : std::uint8_t { Plain, Frame, Opaque };

  Kind kind = Kind::Plain;
  Rect cover{};  // For `Opaque`, a background that hides what lies under it: the unsnapped area that it stands for.
};

enum class FillRule : std::uint8_t { NonZero, EvenOdd };
enum class LineCap : std::uint8_t { Butt, Round };

struct DashPattern {
  double dash = 0;
  double gap = 0;
};

struct TilePlan {
  Rect first{};
  std::uint32_t columns = 0;
  std::uint32_t rows = 0;
};

// Of its paint the host gets only the font, the colour and the shadows.
using ReaderTextRun = DisplayTextCommand;

namespace primitive {

using command::Restore;
using command::Save;
using command::Scalar;
using command::Translate;

using TransformOp = std::variant<transform::Rotate, transform::Scale, Translate>;

struct Transform {
  Point origin{};
  std::vector<TransformOp> ops{};
};

struct Clip {
  Path path{};
};

struct FillRect {
  Rect rect{};
  ReaderColor color{};
  FillMode mode{};
};

struct FillPath {
  Path path{};
  ReaderColor color{};
  FillRule rule = FillRule::NonZero;
  FillMode mode{};
};

struct StrokePath {
  Path path{};
  ReaderColor color{};
  double width = 0;
  LineCap cap = LineCap::Butt;
  std::optional<DashPattern> dashes{};
};

struct BoxShadow {
  Path path{};  // Spread, but not yet moved by the offset.
  ReaderColor color{};
  Point offset{};
  double blur = 0;                // The standard deviation: half the blur radius of CSS.
  std::optional<Path> outline{};  // Of the box that casts it.
};

struct Image {
  std::string href{};
  Rect destination{};            // The first tile, when there are tiles.
  std::optional<Rect> source{};  // In the image's pixels.
  std::optional<TilePlan> tiles{};
};

struct DecoratedText {
  ReaderTextRun run;
};

struct TextRun {
  ReaderTextRun run;
};

}  // namespace primitive

using Primitive =
    std::variant<primitive::Save, primitive::Restore, primitive::Translate, primitive::Scalar, primitive::Transform,
                 primitive::Clip, primitive::FillRect, primitive::FillPath, primitive::StrokePath, primitive::BoxShadow,
                 primitive::Image, primitive::DecoratedText, primitive::TextRun>;
using Primitives = std::vector<Primitive>;

struct PrimitiveList {
  Primitives primitives{};
  double scale = 1;  // Device pixels per CSS px.
};

}  // namespace vesk::render
