// The computed values of one element, or of many that are styled alike. Each member is the longhand of that name.
#pragma once

#include <bitset>
#include <cstddef>
#include <optional>
#include <string_view>

#include "css/values/background.h"
#include "css/values/box.h"
#include "css/values/color.h"
#include "css/values/effects.h"
#include "css/values/font.h"
#include "css/values/image.h"
#include "css/values/keywords.h"
#include "css/values/length.h"
#include "css/values/list.h"
#include "css/values/text.h"

namespace vesk::css {

class CustomProperties;

inline constexpr std::size_t kMaxLonghands = 128;

struct ComputedStyle {
  // The computed value as CSS text, such as "2px 5px" for a registered list of lengths; nothing if it has no value.
  std::optional<std::string_view> custom_property(std::string_view name) const;
  // Whether any declaration that applies to the element names this longhand, whatever its value or importance.
  bool declares(std::string_view longhand) const;

  Direction direction{};
  WritingMode writing_mode{};
  UnicodeBidi unicode_bidi{};

  FontFamilies font_family;
  float font_size = 0;
  float font_weight = 0;  // from 1 to 1000
  FontStyle font_style;
  LineHeight line_height;

  TextAlign text_align{};
  TextJustify text_justify{};
  TextIndent text_indent;
  TextTransform text_transform;
  WhiteSpaceCollapse white_space_collapse{};
  TextWrapMode text_wrap_mode{};
  WordBreak word_break{};
  LineBreak line_break{};
  OverflowWrap overflow_wrap{};
  LengthPercentage letter_spacing;
  LengthPercentage word_spacing;

  AlignmentBaseline alignment_baseline{};
  BaselineSource baseline_source{};
  BaselineShift baseline_shift;

  Display display;
  Position position{};
  Float float_side{};
  Clear clear{};
  BoxSizing box_sizing{};
  ObjectFit object_fit{};
  Overflow overflow_x{}, overflow_y{};
  FlexDirection flex_direction{};
  FlexWrap flex_wrap{};
  Alignment justify_content{};
  Alignment align_items{};
  ListStyleType list_style_type;

  Size width, height;
  Size min_width, min_height;
  Size max_width, max_height;
  LengthPercentageOrAuto top, right, bottom, left;
  LengthPercentageOrAuto margin_top, margin_right, margin_bottom, margin_left;
  LengthPercentage padding_top, padding_right, padding_bottom, padding_left;

  // Snapped to whole device pixels. A side keeps its width even when its style is `none` or `hidden`.
  float border_top_width = 0, border_right_width = 0, border_bottom_width = 0, border_left_width = 0;
  BorderStyle border_top_style{}, border_right_style{}, border_bottom_style{}, border_left_style{};
  Color border_top_color, border_right_color, border_bottom_color, border_left_color;
  CornerRadius border_top_left_radius, border_top_right_radius, border_bottom_right_radius, border_bottom_left_radius;

  AbsoluteColor color;
  float opacity = 0;  // from 0 to 1
  TextDecorationLine text_decoration_line;
  TextDecorationStyle text_decoration_style{};
  Color text_decoration_color;
  List<Shadow> text_shadow;
  List<Shadow> box_shadow;

  // Each list has one item per layer that its property names, and so at least one.
  Color background_color;
  List<Image> background_image;
  List<LengthPercentage> background_position_x, background_position_y;
  List<BackgroundSize> background_size;
  List<BackgroundRepeat> background_repeat;
  List<BackgroundAttachment> background_attachment;
  List<BackgroundBox> background_origin, background_clip;
  List<BlendMode> background_blend_mode;

  List<TransformOperation> transform;
  TransformOrigin transform_origin;
  IndividualTransform rotate{}, scale{}, translate{};

  std::bitset<kMaxLonghands> declared_longhands;
  const CustomProperties* custom_properties = nullptr;  // owned by the styles of the document
};

}  // namespace vesk::css
