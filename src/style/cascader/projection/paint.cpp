#include "style/cascader/projection/paint.h"

#include <numbers>
#include <vector>

#include "style/cascader/projection/keywords.h"

namespace vesk::style::projection {
namespace {

template <class T>
const T& only_layer(const css::List<T>& layers, Checker& check) {
  check.require(layers.size() == 1);
  return layers[0];
}

std::optional<ResolvedUrl> project_url(const css::List<css::Image>& layers) {
  if (layers[0].kind != css::Image::Kind::Url) return std::nullopt;
  const auto url = ResolvedUrl::make(layers[0].url);
  return url ? std::optional(*url) : std::nullopt;
}

BackgroundRepeat background_repeat(const css::BackgroundRepeat& repeat, Checker& check) {
  const bool repeats = repeat.x == css::RepeatStyle::Repeat;
  check.require(repeat.x == repeat.y && (repeats || repeat.x == css::RepeatStyle::NoRepeat));
  return repeats ? BackgroundRepeat::Repeat : BackgroundRepeat::NoRepeat;
}

BackgroundSize background_size(const css::BackgroundSize& size, Checker& check) {
  if (size.kind == css::BackgroundSize::Kind::Cover) return {.kind = BackgroundSize::Kind::Cover};
  if (size.kind == css::BackgroundSize::Kind::Contain) return {.kind = BackgroundSize::Kind::Contain};
  return BackgroundSize::of(check.length_or_auto(size.width), check.length_or_auto(size.height));
}

std::optional<TransformList> project_operations(const css::List<css::TransformOperation>& operations) {
  Checker check;
  std::vector<FiniteF32> angles;
  for (const css::TransformOperation& operation : operations) {
    const double degrees = check.value(operation.rotation_degrees);
    angles.push_back(check.value(FiniteF32::make(static_cast<float>(degrees * (std::numbers::pi / 180)))));
  }
  return check.accept(check.value(TransformList::make(std::move(angles))));
}

TextDecoration text_decoration(const css::ComputedStyle& style, Checker& check) {
  const css::TextDecorationLine& line = style.text_decoration_line;
  return {.lines = {line.underline, line.overline, line.line_through, line.blink},
          .color = check.computed_color(style.text_decoration_color),
          .style = keyword(style.text_decoration_style)};
}

template <class Shadow>
std::optional<SharedList<Shadow>> project_shadows(const css::List<css::Shadow>& computed) {
  Checker check;
  std::vector<Shadow> shadows;
  for (const css::Shadow& source : computed) {
    Shadow shadow{.color = check.computed_color(source.color),
                  .offset_x = check.px(source.offset_x),
                  .offset_y = check.px(source.offset_y),
                  .blur = check.non_negative_px(source.blur)};
    if constexpr (std::same_as<Shadow, BoxShadow>) {
      shadow.spread = check.px(source.spread);
      shadow.inset = source.inset;
    }
    shadows.push_back(shadow);
  }
  return check.accept(SharedList<Shadow>(std::move(shadows)));
}

}  // namespace

InlinePaintStyle PaintProjector::project(const css::ComputedStyle& style, Checker& check) {
  return {
      .color = check.absolute_color(style.color),
      .opacity = check.value(UnitInterval::make(style.opacity)),
      .background_color = check.computed_color(style.background_color),
      .background_image = background_image(style, check),
      .transform = transform(style, check),
      .text_decoration = text_decoration(style, check),
      .text_shadows = check.value(text_shadows_.get_or_project(style.text_shadow, project_shadows<TextShadow>)),
      .box_shadows = check.value(box_shadows_.get_or_project(style.box_shadow, project_shadows<BoxShadow>)),
  };
}

// Without an image the other background properties do not matter, whatever their values.
std::optional<BackgroundImage> PaintProjector::background_image(const css::ComputedStyle& style, Checker& check) {
  if (only_layer(style.background_image, check).kind == css::Image::Kind::None) return std::nullopt;
  auto url = urls_.get_or_project(style.background_image, project_url);
  check.require(url && only_layer(style.background_attachment, check) == css::BackgroundAttachment::Scroll &&
                only_layer(style.background_clip, check) == css::BackgroundBox::BorderBox &&
                only_layer(style.background_origin, check) == css::BackgroundBox::PaddingBox &&
                only_layer(style.background_blend_mode, check) == css::BlendMode::Normal);
  if (!url) return std::nullopt;
  return BackgroundImage{
      .url = *std::move(url),
      .repeat = background_repeat(only_layer(style.background_repeat, check), check),
      .size = background_size(only_layer(style.background_size, check), check),
      .position = {check.length(only_layer(style.background_position_x, check)),
                   check.length(only_layer(style.background_position_y, check))},
  };
}

TransformList PaintProjector::transform(const css::ComputedStyle& style, Checker& check) {
  constexpr auto kNone = css::IndividualTransform::None;
  constexpr auto kCentre = css::LengthPercentage::percentage(0.5F);
  check.require(style.rotate == kNone && style.scale == kNone && style.translate == kNone);
  check.require(style.transform_origin == css::TransformOrigin{kCentre, kCentre, 0});
  return check.value(transforms_.get_or_project(style.transform, project_operations));
}

}  // namespace vesk::style::projection
