#include "css/style_text.h"

#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/ascii.h"
#include "css/cascade/longhands.h"

namespace vesk::testing {
namespace {

using namespace css;

template <typename Enum>
std::string word(Enum value, std::string_view words) {
  return std::string(split(words, ' ').at(static_cast<std::size_t>(value)));
}

std::string flag(bool is_set, std::string_view name) { return is_set ? fmt::format(" {}", name) : ""; }

std::string show(float number) { return fmt::format("{:.4g}", number); }
template <typename Keyword, typename = decltype(keywords_of(Keyword{}))>
std::string show(Keyword keyword) {
  return word(keyword, keywords_of(keyword));
}
std::string show(TextAlign v) {
  return word(v, "start left right center justify end legacy-center legacy-left legacy-right");
}
std::string show(Alignment v) { return word(v, "normal center other"); }
std::string show(IndividualTransform v) { return word(v, "none specified"); }

std::string show(LengthPercentage v) {
  if (v.kind == LengthPercentage::Kind::Calc) return "calc";
  if (v.kind == LengthPercentage::Kind::Sum) return show(v.value) + " + " + show(v.fraction * 100) + '%';
  return v.kind == LengthPercentage::Kind::Length ? show(v.value) : show(v.value * 100) + '%';
}
std::string show(const LengthPercentageOrAuto& v) { return v ? show(*v) : "auto"; }

std::string show(const AbsoluteColor& v) {
  const bool is_srgb = v.space == ColorSpace::Srgb;
  const auto part = [&](std::size_t i) {
    return v.is_none[i] ? "none" : show(v.components[i] * (is_srgb ? 255.0f : 1.0f));
  };
  return fmt::format(
      "{}({} {} {}{})",
      word(v.space, "rgb lab lch oklab oklch srgb-linear p3 p3-linear a98 prophoto rec2020 xyz-d50 xyz-d65"), part(0),
      part(1), part(2), v.alpha == 1 ? "" : " / " + show(v.alpha));
}
std::string show(const Color& v) { return v.absolute ? show(*v.absolute) : "currentcolor"; }

std::string show(const FontFamily& v) {
  if (v.kind == FontFamily::Kind::Generic) return show(v.generic);
  return v.kind == FontFamily::Kind::Quoted ? fmt::format("'{}'", v.name) : fmt::format("<{}>", v.name);
}
std::string show(FontStyle v) {
  return word(v.kind, "normal italic oblique") + flag(v.oblique_degrees != 0, show(v.oblique_degrees));
}
std::string show(LineHeight v) {
  return v.kind == LineHeight::Kind::Normal ? "normal"
                                            : show(v.value) + (v.kind == LineHeight::Kind::Length ? "px" : "");
}
std::string show(TextIndent v) { return show(v.amount) + flag(v.hanging, "hanging") + flag(v.each_line, "each-line"); }
std::string show(TextTransform v) {
  return show(v.text_case) + flag(v.full_width, "full-width") + flag(v.full_size_kana, "kana");
}
std::string show(TextDecorationLine v) {
  return "lines" + flag(v.underline, "under") + flag(v.overline, "over") + flag(v.line_through, "through") +
         flag(v.blink, "blink");
}
std::string show(BaselineShift v) {
  return v.kind == BaselineShift::Kind::Offset ? show(v.offset) : word(v.kind, "sub super top center bottom");
}
std::string show(Display v) {
  return word(v.outside, "none inline block caption internal") + ' ' +
         word(v.inside,
              "none contents flow flow-root flex grid table row-group column column-group header footer row cell") +
         flag(v.is_list_item, "list-item");
}
std::string show(Size v) {
  if (v.kind == Size::Kind::Value) return show(v.value);
  if (v.kind == Size::Kind::FitContentFunction) return fmt::format("fit-content({})", show(v.value));
  return word(v.kind, "auto none - max-content min-content fit-content fill-available stretch");
}
std::string show(CornerRadius v) { return show(v.horizontal) + ' ' + show(v.vertical); }
std::string show(const ListStyleType& v) {
  return v.counter_style.empty() ? word(v.kind, "none - string symbols") : v.counter_style;
}
std::string show(const Image& v) { return v.url.empty() ? word(v.kind, "none - unresolved generated") : v.url; }
std::string show(BackgroundRepeat v) { return show(v.x) + ' ' + show(v.y); }
std::string show(const BackgroundSize& v) {
  return v.kind == BackgroundSize::Kind::Explicit ? show(v.width) + ' ' + show(v.height)
                                                  : word(v.kind, "- cover contain");
}
std::string show(const Shadow& v) {
  return fmt::format("{} {} {} {} {}{}", show(v.color), v.offset_x, v.offset_y, v.blur, v.spread,
                     flag(v.inset, "inset"));
}
std::string show(TransformOperation v) { return v.rotation_degrees ? show(*v.rotation_degrees) + "deg" : "other"; }
std::string show(TransformOrigin v) { return fmt::format("{} {} {}", show(v.x), show(v.y), v.z); }

template <typename T>
std::string show(const List<T>& list) {
  std::vector<std::string> items;
  for (const T& item : list) items.push_back(show(item));
  return fmt::format("{}", fmt::join(items, ", "));
}
std::string show(const FontFamilies& v) {
  return show(v.list) + flag(v.is_system_font, "system") + flag(v.is_initial, "initial");
}

using Lines = std::vector<std::pair<std::string_view, std::string>>;

Lines show_longhands(const ComputedStyle& s) {
  // clang-format off
  return {
      {"direction", show(s.direction)}, {"writing-mode", show(s.writing_mode)}, {"font-size", show(s.font_size)},
      {"font-family", show(s.font_family)}, {"font-weight", show(s.font_weight)}, {"font-style", show(s.font_style)},
      {"line-height", show(s.line_height)}, {"color", show(s.color)}, {"text-align", show(s.text_align)},
      {"text-justify", show(s.text_justify)}, {"text-indent", show(s.text_indent)},
      {"text-transform", show(s.text_transform)}, {"white-space-collapse", show(s.white_space_collapse)},
      {"text-wrap-mode", show(s.text_wrap_mode)}, {"word-break", show(s.word_break)},
      {"line-break", show(s.line_break)}, {"overflow-wrap", show(s.overflow_wrap)},
      {"letter-spacing", show(s.letter_spacing)}, {"word-spacing", show(s.word_spacing)},
      {"text-shadow", show(s.text_shadow)}, {"list-style-type", show(s.list_style_type)},
      {"unicode-bidi", show(s.unicode_bidi)}, {"alignment-baseline", show(s.alignment_baseline)},
      {"baseline-source", show(s.baseline_source)}, {"baseline-shift", show(s.baseline_shift)},
      {"text-decoration-line", show(s.text_decoration_line)}, {"text-decoration-style", show(s.text_decoration_style)},
      {"text-decoration-color", show(s.text_decoration_color)}, {"display", show(s.display)},
      {"position", show(s.position)}, {"float", show(s.float_side)}, {"clear", show(s.clear)},
      {"box-sizing", show(s.box_sizing)}, {"object-fit", show(s.object_fit)}, {"overflow-x", show(s.overflow_x)},
      {"overflow-y", show(s.overflow_y)}, {"flex-direction", show(s.flex_direction)}, {"flex-wrap", show(s.flex_wrap)},
      {"justify-content", show(s.justify_content)}, {"align-items", show(s.align_items)}, {"width", show(s.width)},
      {"height", show(s.height)}, {"min-width", show(s.min_width)}, {"min-height", show(s.min_height)},
      {"max-width", show(s.max_width)}, {"max-height", show(s.max_height)}, {"top", show(s.top)},
      {"right", show(s.right)}, {"bottom", show(s.bottom)}, {"left", show(s.left)}, {"margin-top", show(s.margin_top)},
      {"margin-right", show(s.margin_right)}, {"margin-bottom", show(s.margin_bottom)},
      {"margin-left", show(s.margin_left)}, {"padding-top", show(s.padding_top)},
      {"padding-right", show(s.padding_right)}, {"padding-bottom", show(s.padding_bottom)},
      {"padding-left", show(s.padding_left)}, {"border-top-width", show(s.border_top_width)},
      {"border-right-width", show(s.border_right_width)}, {"border-bottom-width", show(s.border_bottom_width)},
      {"border-left-width", show(s.border_left_width)}, {"border-top-style", show(s.border_top_style)},
      {"border-right-style", show(s.border_right_style)}, {"border-bottom-style", show(s.border_bottom_style)},
      {"border-left-style", show(s.border_left_style)}, {"border-top-color", show(s.border_top_color)},
      {"border-right-color", show(s.border_right_color)}, {"border-bottom-color", show(s.border_bottom_color)},
      {"border-left-color", show(s.border_left_color)}, {"border-top-left-radius", show(s.border_top_left_radius)},
      {"border-top-right-radius", show(s.border_top_right_radius)},
      {"border-bottom-right-radius", show(s.border_bottom_right_radius)},
      {"border-bottom-left-radius", show(s.border_bottom_left_radius)}, {"background-color", show(s.background_color)},
      {"background-image", show(s.background_image)}, {"background-position-x", show(s.background_position_x)},
      {"background-position-y", show(s.background_position_y)}, {"background-size", show(s.background_size)},
      {"background-repeat", show(s.background_repeat)}, {"background-attachment", show(s.background_attachment)},
      {"background-origin", show(s.background_origin)}, {"background-clip", show(s.background_clip)},
      {"background-blend-mode", show(s.background_blend_mode)}, {"opacity", show(s.opacity)},
      {"box-shadow", show(s.box_shadow)}, {"transform", show(s.transform)},
      {"transform-origin", show(s.transform_origin)}, {"rotate", show(s.rotate)}, {"scale", show(s.scale)},
      {"translate", show(s.translate)},
  };
  // clang-format on
}

}  // namespace

CascadeSheet sheet(std::string_view text, Origin origin) { return {Stylesheet::parse(text, sheet_url()), origin}; }

std::string describe(const ComputedStyle& style) {
  static const Lines initial = show_longhands(initial_style(kDevice));
  const Lines actual = show_longhands(style);
  std::vector<std::string> changed;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] != initial[i]) changed.push_back(fmt::format("{}: {}", actual[i].first, actual[i].second));
  }
  return fmt::format("{}", fmt::join(changed, "; "));
}

std::string computed(std::span<const CascadeSheet> sheets, std::string_view markup, const Device& device) {
  const Markup tree{std::string(markup)};
  const DocumentStyles styles = Cascade(sheets, device).compute(tree.document());
  const ComputedStyle* style = styles.style(tree.find("t"));
  return style ? describe(*style) : "no style";
}

std::string computed(std::string_view author_sheet, std::string_view markup) {
  return computed(std::vector{sheet(author_sheet)}, markup);
}

}  // namespace vesk::testing
