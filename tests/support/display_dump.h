// Display commands and primitives as text, one to a line. Numbers have at most three decimals, rectangles are
// `x,y wxh`, colours are `#rrggbb` with `/alpha` unless opaque, and what has its usual value is left out.
#pragma once

#include <span>
#include <string>

#include "render/display_command.h"
#include "render/primitive.h"

namespace vesk::testing {

enum class Clusters : bool { Hidden, Shown };

// For example `text "ab" 10,1.2 16x16 [0@10,14 1@18,14] #ff0000 link=a.xhtml`; glyphs alone are `glyphs "ab" ...`.
std::string dump(std::span<const render::DisplayCommand> commands, Clusters clusters = Clusters::Hidden);

// For example `fill 0,10 100x2 #000000` or `clip M0,0 L5,0 A5,5/5,5 Z`: an arc is its centre and its radii.
std::string dump(std::span<const render::Primitive> primitives);

}  // namespace vesk::testing
