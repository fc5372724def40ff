// What a host draws of a spread's display list, with its translations, transforms and clips: the rectangles of the
// glyphs of running text and of the shapes and pictures around them, in device pixels.
//
// A glyph is as long as the step to the next along its line and as thick as its run across it. The display list gives
// no glyph's width, so the last glyph of a run is taken to be a font size long, within its run. Upright glyphs of a
// vertical line step downwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "host/client/display_list.h"
#include "host/client/records.h"

namespace vesk::host {

struct DeviceBox {
  double left = -std::numeric_limits<double>::infinity(), top = left;
  double right = std::numeric_limits<double>::infinity(), bottom = right;

  DeviceBox meet(const DeviceBox& other) const;
  double width() const { return right - left; }
  double height() const { return bottom - top; }
  // Whether `other` lies inside this, but for `slack` on each side.
  bool holds(const DeviceBox& other, double slack) const;
  bool holds(Point point) const;
};

struct DrawnGlyph {
  std::uint32_t page_index = 0;  // In the spread's revision.
  DeviceBox box;
  DeviceBox run_box;  // The whole run's, without its clip.
  DeviceBox shown;    // The clip that it is drawn in.
  std::string text;
  std::size_t run = 0;    // In `DrawnInk::runs`.
  bool open_end = false;  // Its end along the line is a guess.
  std::size_t order = 0;  // Of drawing, among glyphs and shapes.
  Color color;
  // Drawn upright and unturned: were its line vertical, the cell of its vertical advance, one em down from its top.
  std::optional<DeviceBox> upright_cell;
};

// A fill, a stroke, a shadow or a picture: the box of its points, within its clip.
struct DrawnShape {
  std::uint32_t page_index = 0;
  DeviceBox box;
  std::size_t order = 0;
  DeviceBox shown;            // The clip that it is drawn in.
  bool picture = false;       // An image, rather than a fill or a stroke.
  std::optional<Color> fill;  // Of a fill.
};

struct DrawnInk {
  std::vector<std::string> runs;   // The texts of the runs that hold the glyphs.
  std::vector<Point> run_starts;   // Where each begins: the middle of its first glyph's leading edge.
  std::vector<DrawnGlyph> glyphs;  // White space, which may hang past the side, is left out.
  std::vector<DrawnShape> shapes;
  std::vector<DrawnGlyph> annotations;  // Of ruby, which are drawn as glyphs alone.
};

DrawnInk drawn_ink(const Artifact& spread);

}  // namespace vesk::host
