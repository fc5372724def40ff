// What there is to draw for a spread. Lengths are in device pixels, except in text records, which are in CSS px and are
// to be drawn under the list's scale.

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "host/client/records.h"

namespace vesk::host {

struct Point {
  double x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

/// sRGB, from 0 to 1, not premultiplied.
struct Color {
  float red = 0, green = 0, blue = 0, alpha = 0;
  bool operator==(const Color&) const = default;
};

// ---- Paths

struct MoveTo {
  Point to;
};
struct LineTo {
  Point to;
};
/// Joined to the current point by a line. Angles are radians, clockwise from the x axis.
struct Arc {
  Point center;
  double rx = 0, ry = 0, start = 0, sweep = 0;
};
struct Ellipse {
  Point center;
  double rx = 0, ry = 0;
};
struct Close {};
using PathOp = std::variant<MoveTo, LineTo, Arc, Ellipse, Rect, Close>;
using Path = std::vector<PathOp>;

// ---- State

struct Save {};
struct Restore {};
struct Translate {
  double dx = 0, dy = 0;
};
/// Reserved: it has no meaning, and the library writes none.
struct Scalar {
  double value = 0;
};
struct Rotate {
  double angle = 0;
};
struct Scale {
  double sx = 1, sy = 1;
};
using TransformOp = std::variant<Rotate, Scale, Translate>;
struct Transform {
  Point origin;
  std::vector<TransformOp> ops;
};
struct Clip {
  Path path;
};

// ---- Shapes

enum class FillKind : std::uint8_t { Plain = 1, Frame, Opaque };
enum class FillRule : std::uint8_t { NonZero = 1, EvenOdd };
enum class LineCap : std::uint8_t { Butt = 1, Round };

/// What a fill stands for, so that a host with a theme can tell the paper from the book's own backgrounds.
struct FillMode {
  FillKind kind = FillKind::Plain;
  Rect covers;  ///< For an opaque background.
};

struct FillRect {
  Rect rect;
  Color color;
  FillMode mode;
};

struct FillPath {
  Path path;
  FillRule rule = FillRule::NonZero;
  Color color;
  FillMode mode;
};

struct Dash {
  double length = 0, gap = 0;
};

struct StrokePath {
  Path path;
  double width = 0;
  Color color;
  LineCap cap = LineCap::Butt;
  std::optional<Dash> dash;
};

struct BoxShadow {
  Path path;
  double sigma = 0;  ///< The standard deviation of the blur.
  Point offset;
  Color color;
  std::optional<Path> box;  ///< Nothing is drawn inside it.
};

struct TilePlan {
  Rect first;
  std::uint32_t columns = 0, rows = 0;
};

struct Image {
  std::string href;
  Rect destination;
  std::optional<Rect> source;  ///< In the image's pixels.
  std::optional<TilePlan> tiles;
};

// ---- Text

enum class Slant : std::uint8_t { Upright = 1, Italic };

struct TextShadow {
  Point offset;
  double blur = 0;  ///< The CSS blur radius: twice the standard deviation.
  Color color;
};

/// Where the characters from a byte offset on begin: their left edge, on their baseline.
struct Cluster {
  std::uint32_t offset = 0;
  Point origin;
};

struct Text {
  std::string text;
  Rect rect;
  std::string family_stack;
  double font_size = 0, font_weight = 400;
  Slant slant = Slant::Upright;
  Color color;
  std::vector<TextShadow> shadows;
  std::optional<double> line_height;
  std::optional<std::string> link, aux_text;
  std::optional<std::uint64_t> aux_number;
  std::vector<Cluster> clusters;
  bool decorated = false;  ///< Running text, whose box and underline, if any, are primitives of their own.
};

using Primitive = std::variant<Save, Restore, Translate, Scalar, Transform, Clip, FillRect, FillPath, StrokePath,
                               BoxShadow, Image, Text>;

struct DisplayList {
  double scale = 1;  ///< Device pixels for each CSS px.
  std::vector<Primitive> primitives;
};

/// Also holds the bytes to the digest and the count that came with them.
Result<DisplayList> decode_display_list(const EncodedDisplayList& encoded);

}  // namespace vesk::host
