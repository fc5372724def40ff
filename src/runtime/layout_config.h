// Everything that decides how a publication is cut into pages and spreads. A revision serves a request only when their
// two configurations are equal. Lengths are CSS px, and nothing is validated here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/geometry.h"

namespace vesk::runtime {

enum class SpreadMode : std::uint8_t { Single, Double };

struct LayoutConfig {
  double viewport_width = 0;
  double viewport_height = 0;
  double page_width = 0;
  double page_height = 0;
  double margin_top = 0;
  double margin_right = 0;
  double margin_bottom = 0;
  double margin_left = 0;
  SpreadMode spread_mode = SpreadMode::Single;  // The mode in effect, whatever the host asked for.
  bool first_page_alone = false;
  double spread_gap = 0;
  double root_font_size = 0;
  std::optional<double> line_height_override;
  std::optional<bool> line_height_force;  // Whether the override wins over the publication's own declarations.
  std::optional<std::string> font_family_override;
  std::optional<bool> font_family_force;

  // The page less its margins, in the page's coordinates.
  Rect content_box() const {
    return {margin_left, margin_top, page_width - margin_left - margin_right, page_height - margin_top - margin_bottom};
  }

  // Where the left (0) or the right (1) page of a spread begins.
  double page_offset(std::size_t side) const { return (page_width + spread_gap) * static_cast<double>(side); }

  bool operator==(const LayoutConfig&) const = default;
};

}  // namespace vesk::runtime
