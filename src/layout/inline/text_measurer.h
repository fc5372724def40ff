// Measures short texts outside any paragraph, each in one style and on one line.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>

#include <absl/container/flat_hash_map.h>

#include "layout/inline/font_book.h"
#include "layout/inline/item_styles.h"
#include "layout/inline/measured_run.h"

namespace vesk::layout {

class TextMeasurer {
 public:
  explicit TextMeasurer(FontBook& fonts) : fonts_(fonts) {}

  // In the style's direction.
  MeasuredRun measure_run(const TextStyle& style, std::string_view text);
  RubyMeasurement measure_ruby_annotation(const TextStyle& base_style, std::string_view base_text,
                                          std::string_view annotation_text, float annotation_size);

  // Trailing white space counts. A size that is negative or not finite leaves the style's own.
  double measure_styled_advance(const TextStyle& style, std::string_view text, std::optional<float> size = {});

  // The height of a line in a style whose line height is `normal`.
  double normal_line_height(const TextStyle& style);

  // For when the fonts or the host's metrics have changed.
  void forget() { normal_line_heights_.clear(); }

 private:
  enum class Spacing : std::uint8_t { Kept, Dropped };
  // The stack, size, weight and slant, the last with its angle.
  using StrutKey = std::tuple<tessel::FontStack, float, float, style::FontSlant::Kind, float>;

  tessel::Layout shape(const TextStyle& style, std::string_view text, std::optional<float> size = {},
                       Spacing spacing = Spacing::Kept,
                       tessel::BaseDirection direction = tessel::BaseDirection::FirstStrong);

  FontBook& fonts_;
  absl::flat_hash_map<StrutKey, double> normal_line_heights_;
};

}  // namespace vesk::layout
