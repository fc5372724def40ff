// The computed values of opacity, shadows and transforms.
#pragma once

#include <cstdint>
#include <optional>

#include "css/values/color.h"
#include "css/values/length.h"
#include "css/values/list.h"

namespace vesk::css {

class ValueParser;

// A text shadow has no spread and is never inset.
struct Shadow {
  Color color;
  float offset_x = 0;
  float offset_y = 0;
  float blur = 0;
  float spread = 0;
  bool inset = false;

  bool operator==(const Shadow&) const = default;
};

struct TransformOperation {
  // The angle of rotate() and rotateZ(); absent for every other transform function.
  std::optional<float> rotation_degrees;

  bool operator==(const TransformOperation&) const = default;
};

struct TransformOrigin {
  LengthPercentage x;
  LengthPercentage y;
  float z = 0;

  bool operator==(const TransformOrigin&) const = default;
};

// Whether `rotate`, `scale` or `translate` holds anything but `none`.
enum class IndividualTransform : std::uint8_t { None, Specified };

std::optional<float> parse_opacity(ValueParser& parser);
std::optional<List<Shadow>> parse_text_shadows(ValueParser& parser);
std::optional<List<Shadow>> parse_box_shadows(ValueParser& parser);
std::optional<List<TransformOperation>> parse_transform(ValueParser& parser);
std::optional<TransformOrigin> parse_transform_origin(ValueParser& parser);
std::optional<IndividualTransform> parse_rotate(ValueParser& parser);
std::optional<IndividualTransform> parse_scale(ValueParser& parser);
std::optional<IndividualTransform> parse_translate(ValueParser& parser);

}  // namespace vesk::css
