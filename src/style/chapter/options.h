// What a reader's settings contribute to a chapter's styles.
#pragma once

#include <optional>
#include <string>

#include "css/values/device.h"
#include "style/contract/inline_style.h"

namespace vesk::style {

// In CSS px.
struct StyleViewport {
  double width = 1;
  double height = 1;
  double device_pixel_ratio = 1;
  css::ColorScheme color_scheme = css::ColorScheme::Light;

  // The viewport of a page whose content box has this size. It is never smaller than one pixel.
  static StyleViewport of_content_box(double content_width, double content_height);
};

// A forced override beats every author declaration; one that is not forced loses to any.
struct ChapterStyleOptions {
  double root_font_size = 16;
  std::optional<double> line_height_override{};
  bool force_line_height = false;
  std::optional<std::string> font_family_override{};
  bool force_font_family = false;
  // The writing mode of the page that the chapter is laid out on; when absent, that of its body.
  std::optional<WritingMode> page_writing_mode{};
};

}  // namespace vesk::style
