#include "style/cascader/projection/paint.h"

#include <numbers>
#include <span>
#include <vector>

#include "style/cascader/projection/keywords.h"

namespace vesk::style::projection {
namespace {

// The layer's own value of a list that CSS repeats to the number of images.
template <class T>
T of_layer(const css::List<T>& values, std::size_t layer) {
  return values.empty() ? T() : values[layer % values.size()];
}

// The top layer that the renderer can draw, an image of the book; gradients and the like are passed over.
std::optional<DrawnLayer> first_drawn_layer(const css::List<css::Image>& layers) {
  for (std::size_t layer = 0; layer < layers.size(); ++layer) {
    if (layers[layer].kind != css::Image::Kind::Url) continue;
    if (auto url = ResolvedUrl::make(layers[layer].url)) return DrawnLayer{layer, *std::move(url)};
  }
  return std::nullopt;
}

// Spaced and rounded tiles are tiles still; an image tiled along one axis only is drawn once.
BackgroundRepeat background_repeat(const css::BackgroundRepeat& repeat) {
  const auto repeats = [](css::RepeatStyle style) { return style != css::RepeatStyle::NoRepeat; };
  return repeats(repeat.x) && repeats(repeat.y) ? BackgroundRepeat::Repeat : BackgroundRepeat::NoRepeat;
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
std::optional<SharedList<Shadow>> project_shadows(std::span<const css::Shadow> computed) {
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
      .transform = transform(style),
      .text_decoration = text_decoration(style, check),
      .text_shadows = check.value(text_shadows_.get_or_project_first(style.text_shadow, project_shadows<TextShadow>)),
      .box_shadows = check.value(box_shadows_.get_or_project_first(style.box_shadow, project_shadows<BoxShadow>)),
  };
}

// The record holds one image, drawn from the padding box's corner over the border box as the page scrolls, blended
// normally; other settings of those are drawn so, and every other layer is left out. The colour stays whatever the
// layers are.
std::optional<BackgroundImage> PaintProjector::background_image(const css::ComputedStyle& style, Checker& check) {
  auto drawn = layers_.get_or_project(style.background_image, first_drawn_layer);
  if (!drawn) return std::nullopt;
  const std::size_t layer = drawn->layer;
  return BackgroundImage{
      .url = std::move(drawn->url),
      .repeat = background_repeat(of_layer(style.background_repeat, layer)),
      .size = background_size(of_layer(style.background_size, layer), check),
      .position = {check.length(of_layer(style.background_position_x, layer), LengthPercentage::fraction(0)),
                   check.length(of_layer(style.background_position_y, layer), LengthPercentage::fraction(0))},
  };
}

// Only rotations about the centre are drawn; a transform that is anything more is left out, and so are the `rotate`,
// `scale` and `translate` properties.
TransformList PaintProjector::transform(const css::ComputedStyle& style) {
  constexpr auto kCentre = css::LengthPercentage::percentage(0.5F);
  if (style.transform_origin != css::TransformOrigin{kCentre, kCentre, 0}) return {};
  return transforms_.get_or_project(style.transform, project_operations).value_or(TransformList());
}

}  // namespace vesk::style::projection
