// A page as a flat list of paint commands, in CSS px. Later commands paint over earlier ones.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "base/geometry.h"
#include "render/block_paint.h"
#include "render/run_paint.h"

namespace vesk::render {

// Whoever makes a command rounds its coordinates to a millionth of a px, which hides the noise of the sums behind them.
inline double round_coordinate(double px) { return std::round(px * 1e6) / 1e6; }
inline Point round_coordinates(Point point) { return {round_coordinate(point.x), round_coordinate(point.y)}; }
inline Rect round_coordinates(const Rect& rect) {
  return {round_coordinate(rect.x), round_coordinate(rect.y), round_coordinate(rect.width),
          round_coordinate(rect.height)};
}

// Moves each side to the nearest whole px.
inline Rect snap_to_pixels(const Rect& rect) {
  const double left = std::round(rect.x);
  const double top = std::round(rect.y);
  return {left, top, std::round(rect.right()) - left, std::round(rect.bottom()) - top};
}

// The semi-axes of a rounded corner.
struct Radii {
  double x = 0;
  double y = 0;

  constexpr bool is_round() const { return x > 0 || y > 0; }
  bool operator==(const Radii&) const = default;
};

namespace transform {

struct Rotate {
  double angle = 0;  // Radians, clockwise.
  bool operator==(const Rotate&) const = default;
};

struct Scale {
  double x = 1;
  double y = 1;
  bool operator==(const Scale&) const = default;
};

struct Translate {
  DisplayLength x{};
  DisplayLength y{};
  bool operator==(const Translate&) const = default;
};

}  // namespace transform

using DisplayTransformOp = std::variant<transform::Translate, transform::Rotate, transform::Scale>;

struct TextCluster {
  std::uint32_t offset = 0;  // Of its first byte in the text.
  Point origin{};            // On its baseline.
};

struct DisplayTextCommand {
  std::string text{};
  std::vector<TextCluster> clusters{};
  RunPaint paint;
  Rect rect{};
  std::optional<double> line_height{};  // Of the line box, for text that stands in a horizontal one.
  std::optional<std::string> link{};
  // The wire form reserves these two; painting leaves them empty.
  std::optional<std::string> aux_text{};
  std::optional<std::uint64_t> aux_number{};
};

namespace command {

// The drawing state is the transform and the clip.
struct Save {};
struct Restore {};

struct Translate {
  double dx = 0;
  double dy = 0;
};

// Reserved in the wire form; painting makes none. Not a length.
struct Scalar {
  double value = 0;
};

struct Transform {
  std::vector<DisplayTransformOp> ops{};  // Applied in order, about the origin.
  Point origin{};
  Size reference{};  // What the percentages of a translation are taken of.
};

struct Clip {
  Rect rect{};
  Radii radii{};
};

// A fill of the frame: the viewport, or the paper of a page.
struct FillRect {
  Rect rect{};
  std::optional<ReaderColor> color{};
};

struct Block {
  Rect rect{};  // The border box.
  ReaderBlockPaint paint{};
  std::optional<Edges<double>> border_widths{};
};

// Text with the inline box and the decoration of its paint.
struct DecoratedText {
  DisplayTextCommand run;
};

// Glyphs alone.
struct TextRun {
  DisplayTextCommand run;
};

struct Image {
  std::string href{};
  Rect destination{};
  std::optional<Rect> source{};  // In the image's pixels; all of it when absent.
  std::optional<std::string> alt{};
  std::optional<std::string> link{};
};

// A line along the longer side of its rectangle, as thick as the shorter side.
struct Rule {
  Rect rect{};
  ReaderColor color{};
  BorderStyle style = BorderStyle::Solid;
};

}  // namespace command

using DisplayCommand = std::variant<command::Save, command::Restore, command::Translate, command::Scalar,
                                    command::Transform, command::Clip, command::FillRect, command::Block,
                                    command::DecoratedText, command::TextRun, command::Image, command::Rule>;
using DisplayCommands = std::vector<DisplayCommand>;

}  // namespace vesk::render
