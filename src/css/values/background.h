// The computed values of one background layer (CSS Backgrounds Level 3), and positions.
#pragma once

#include <cstdint>
#include <optional>

#include "css/values/keywords.h"
#include "css/values/length.h"

namespace vesk::css {

class ValueParser;

struct BackgroundRepeat {
  RepeatStyle x = RepeatStyle::Repeat;
  RepeatStyle y = RepeatStyle::Repeat;

  bool operator==(const BackgroundRepeat&) const = default;
};

struct BackgroundSize {
  enum class Kind : std::uint8_t { Explicit, Cover, Contain };

  Kind kind = Kind::Explicit;
  LengthPercentageOrAuto width;
  LengthPercentageOrAuto height;

  bool operator==(const BackgroundSize&) const = default;
};

// Offsets from the left and top edges.
struct Point {
  LengthPercentage x;
  LengthPercentage y;
};

std::optional<BackgroundRepeat> parse_background_repeat(ValueParser& parser);
std::optional<BackgroundSize> parse_background_size(ValueParser& parser);
std::optional<BackgroundBox> parse_background_origin(ValueParser& parser);
std::optional<LengthPercentage> parse_position_x(ValueParser& parser);
std::optional<LengthPercentage> parse_position_y(ValueParser& parser);
// A position of one to four values.
std::optional<Point> parse_position(ValueParser& parser);
// A position of one or two values.
std::optional<Point> parse_short_position(ValueParser& parser);

}  // namespace vesk::css
