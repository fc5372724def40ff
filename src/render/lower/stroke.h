// One border edge or rule. Straight ones become fills on whole px, so that they are crisp on any host; only curves are
// left to the host's stroking.
#pragma once

#include <cmath>

#include "render/primitive.h"

namespace vesk::render {

// A straight line is a whole number of px thick, and never vanishes.
inline double crisp_thickness(double width) { return std::fmax(std::floor(width), 1); }

// The default edge is not drawn.
struct EdgeStroke {
  ReaderColor color = kBlack;
  double width = 0;
  BorderStyle style = BorderStyle::Solid;

  bool is_drawn() const { return width > 0 && style != BorderStyle::None && style != BorderStyle::Hidden; }
  bool operator==(const EdgeStroke&) const = default;
};

// Along a horizontal or vertical centre line. An edge that would take more than 16,384 dots or dashes is drawn solid.
void stroke_edge(Primitives& out, const EdgeStroke& edge, Point from, Point to);

// Along a closed path through the middle of the border.
void stroke_outline(Primitives& out, const EdgeStroke& edge, Path path);

}  // namespace vesk::render
