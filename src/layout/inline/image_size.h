// The size of the box of an inline image. How the picture is fitted into that box is left to painting.
#pragma once

#include <optional>

#include "base/geometry.h"
#include "layout/fragment/formatting_node.h"
#include "style/contract/layout_style.h"

namespace vesk::layout {

struct ImageRoom {
  // What percentages refer to. A percentage that has none counts as `auto` or `none`.
  std::optional<double> width_basis{};
  std::optional<double> height_basis{};
  // What the image is scaled down to fit, keeping its proportions.
  std::optional<double> fit_width{};
  std::optional<double> fit_height{};
};

// Snapped down to the 1/64 px grid. A keyword such as `fit-content` counts as `auto`.
Size image_display_size(const ImageItem& image, const style::LayoutStyle& style, const ImageRoom& room);

// What lies between the content of an image or an inline-block and the edges of its box: the padding, which holds the
// border too. A percentage refers to the width of the containing block, and counts as nothing while the content is
// measured, when there is none.
Edges<double> atomic_padding(const style::LayoutStyle& style, std::optional<double> basis);

// `auto` counts as nothing.
Edges<double> atomic_margins(const style::LayoutStyle& style, std::optional<double> basis);

}  // namespace vesk::layout
