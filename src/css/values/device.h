// The surface that styles are computed for: a screen of pages, with a coarse pointer that cannot hover.
#pragma once

#include <cstdint>

namespace vesk::css {

enum class ColorScheme : std::uint8_t { Light, Dark };

// Every number is finite and greater than zero; lengths are in CSS px.
struct Device {
  float width = 1;
  float height = 1;
  float device_pixel_ratio = 1;
  float default_font_size = 16;  // the size of `medium`, and so the initial font size
  ColorScheme color_scheme = ColorScheme::Light;

  bool operator==(const Device&) const = default;
};

}  // namespace vesk::css
