/*
 * Turns a computed style into an immutable paint plan, with messages for what the plan simplifies
 * or drops. One planner object handles one box: shadows, borders and background each fill their
 * part, then the corner radii and rotations are added and the finished plan is moved out. Colours
 * are resolved against the box's own text colour on the way. The border widths recorded here are
 * also what the style builder adds to the padding, so they must agree with the painted edges.
 */
#include "layout/bridge/box_paint.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include <fmt/core.h>

#include "layout/bridge/border_shading.h"
#include "publication/resources/publication_url.h"
#include "style/contract/debug_form.h"

namespace vesk::layout {
namespace {

using render::DisplayLength;
using render::ReaderColor;
using style::BorderStyle;

// Text is mostly black, which has no tones; a carved edge in the text's colour is cut from this grey instead.
constexpr ReaderColor kCarvedCurrentColor = ReaderColor::rgb(238, 238, 238);

ReaderColor painted(const style::ComputedColor& color, const style::InlinePaintStyle& paint) {
  return render::css_color(color.resolve(paint.color));
}

DisplayLength display_length(const style::LengthPercentage& length) {
  return length.is_percentage() ? DisplayLength::percent(double{length.percentage()} * 100)
                                : DisplayLength::px(length.length());
}

render::ReaderBackgroundSize background_size(const style::BackgroundSize& size) {
  using Kind = render::ReaderBackgroundSize::Kind;
  const auto side = [](const style::LengthPercentageOrAuto& length) {
    // An `auto` side becomes an empty optional, so `50px auto` carries a width and no height.
    return length.value ? std::optional(display_length(*length.value)) : std::nullopt;
  };
  switch (size.kind) {
    case style::BackgroundSize::Kind::Auto: return {Kind::Auto};
    case style::BackgroundSize::Kind::Cover: return {Kind::Cover};
    case style::BackgroundSize::Kind::Contain: return {Kind::Contain};
    case style::BackgroundSize::Kind::Explicit: break;
  }
  return {Kind::Explicit, side(size.width), side(size.height)};
}

std::expected<std::string_view, style::BackgroundPaintError> publication_href(std::string_view url) {
  if (!url.starts_with(publication::kPublicationBaseUrl)) {
    return std::unexpected(style::BackgroundPaintError::NonPublicationUrl);
  }
  url.remove_prefix(publication::kPublicationBaseUrl.size());
  // What is left must begin with a path: the bare base URL is refused, and so is one that goes on
  // with a fragment, a query or another slash. The test for emptiness comes first because
  // `front()` needs a character.
  if (url.empty() || std::string_view("#/?").contains(url.front())) {
    return std::unexpected(style::BackgroundPaintError::EmptyPublicationHref);
  }
  return url;
}

struct PlannedEdge {
  double width = 0;
  render::ReaderBorderEdge paint{};
  // Set only for an opaque groove or ridge, which is painted in two tones; `paint` then holds the
  // outer half.
  std::optional<ReaderColor> inner_half{};
};

enum class Facing : std::uint8_t { TopLeft, BottomRight };

class BoxPlanner {
 public:
  explicit BoxPlanner(const style::InlineFormattingStyle& box) : box_(box) {}

  // Moves the plan and the messages out of the planner, so it can be called only on an rvalue, and
  // once.
  PlannedBoxPaint plan() && {
    plan_shadows();
    plan_borders();
    plan_background();
    plan_.block.radius = radius();
    for (const style::FiniteF32 angle : box_.paint.transform) {
      plan_.transform.emplace_back(render::transform::Rotate{angle.value()});
    }
    const render::ReaderBlockPaint& block = plan_.block;
    // A radius alone paints nothing and does not keep the plan. Messages are returned even when
    // the plan is null.
    const bool paints = block.background || block.borders || !block.shadows.empty() || !plan_.transform.empty();
    return {paints ? std::make_shared<const BoxPaintPlan>(std::move(plan_)) : nullptr, std::move(messages_)};
  }

 private:
  void plan_shadows() {
    for (const style::BoxShadow& shadow : box_.paint.box_shadows) {
      const Point offset{shadow.offset_x.value(), shadow.offset_y.value()};
      plan_.block.shadows.push_back(
          {painted(shadow.color, box_.paint), offset, shadow.blur.value(), shadow.spread.value(), shadow.inset});
    }
  }

  void plan_borders() {
    const auto& border = box_.fragment.border;
    const PlannedEdge top = plan_edge(border.top, "top", Facing::TopLeft);
    const PlannedEdge right = plan_edge(border.right, "right", Facing::BottomRight);
    const PlannedEdge bottom = plan_edge(border.bottom, "bottom", Facing::BottomRight);
    const PlannedEdge left = plan_edge(border.left, "left", Facing::TopLeft);
    const Edges<double> widths{top.width, right.width, bottom.width, left.width};
    // The widths must stay unset here, because their presence is what makes `decorate` derive a
    // layout style with more padding.
    if (widths == Edges<double>{}) return;
    plan_.border_widths = widths;
    plan_.block.borders = {top.paint, right.paint, bottom.paint, left.paint};
    plan_.inner_halves = {top.inner_half, right.inner_half, bottom.inner_half, left.inner_half};
  }

  PlannedEdge plan_edge(const style::BorderEdge& edge, std::string_view side, Facing facing) {
    if (!edge.is_visible()) return {};
    const std::optional<ReaderColor> color = painted(edge.color, box_.paint);
    const double width = edge.width.value();
    const bool sinks = edge.style == BorderStyle::Inset || edge.style == BorderStyle::Groove;
    // A sunken edge is dark at the top and left, a raised one at the bottom and right. For an
    // outset bottom edge both sides of the comparison are false, so it is in shade; for an outset
    // top edge they differ, so it is lit.
    const bool in_shade = sinks == (facing == Facing::TopLeft);

    if (edge.style == BorderStyle::Inset || edge.style == BorderStyle::Outset) {
      const ReaderColor base = edge.color.is_current_color() ? kCarvedCurrentColor : *color;
      // The tones are opaque, so a translucent colour is painted flat to keep its alpha.
      if (base.alpha != 1) return {width, {base, BorderStyle::Solid}};
      return {width, {in_shade ? shaded_tone(base) : lit_tone(base), BorderStyle::Solid}};
    }
    if (edge.style == BorderStyle::Groove || edge.style == BorderStyle::Ridge) {
      if (color->alpha != 1) {
        messages_.push_back(fmt::format("border-{} style {} drawn solid", side, debug_form(edge.style)));
        return {width, {color, BorderStyle::Solid}};
      }
      const ReaderColor shade = shaded_tone(*color);
      // The edge's own colour serves as the lit tone here. A groove in rgb(238, 238, 238) has 154
      // outside and 238 inside along its top, and the reverse along its bottom.
      return {width, {in_shade ? shade : *color, BorderStyle::Solid}, in_shade ? *color : shade};
    }
    return {width, {color, edge.style}};
  }

  void plan_background() {
    render::ReaderBackgroundPaint background{.color = painted_background_color(box_.paint)};
    if (const auto& image = box_.paint.background_image) {
      // A refused URL costs only the image: the background colour is still painted.
      if (const auto href = publication_href(image->url.text())) {
        background.image = std::string(*href);
        background.position = {display_length(image->position.x), display_length(image->position.y)};
        background.size = background_size(image->size);
        background.repeat = image->repeat;
      } else {
        messages_.push_back(fmt::format("background-image dropped: {}", debug_form(href.error())));
      }
    }
    if (background.color || background.image) plan_.block.background = std::move(background);
  }

  render::ReaderBorderRadius radius() {
    const auto& [top_left, top_right, bottom_right, bottom_left] = box_.fragment.border_radius;
    const std::array corners = {top_left, top_right, bottom_right, bottom_left};
    // One value stands for both axes, so an elliptical top left corner does not match even itself
    // and the box goes on to the corner by corner path. A radius of 50% on all corners matches and
    // stays a percentage.
    const style::CornerRadius uniform{top_left.horizontal, top_left.horizontal};
    if (std::ranges::all_of(corners, [&](const auto& corner) { return corner == uniform; })) {
      const DisplayLength length = display_length(uniform.horizontal);
      return length.value > 0 ? render::ReaderBorderRadius(length) : std::monostate();
    }
    const auto is_circle = [](const style::CornerRadius& corner) {
      return corner.horizontal == corner.vertical && corner.horizontal.is_length();
    };
    if (!std::ranges::all_of(corners, is_circle)) {
      messages_.emplace_back("border-radius: elliptical or percentage corner flattened to its length");
    }
    // Only the horizontal radii go on, so a corner of 10px by 5px becomes one of 10px.
    const render::Corners<double> lengths{top_left.horizontal.length(), top_right.horizontal.length(),
                                          bottom_right.horizontal.length(), bottom_left.horizontal.length()};
    return lengths != render::Corners<double>{} ? render::ReaderBorderRadius(lengths) : std::monostate();
  }

  const style::InlineFormattingStyle& box_;
  BoxPaintPlan plan_;
  std::vector<std::string> messages_;
};

BorderStyle rule_style(BorderStyle border) {
  if (border == BorderStyle::Dotted || border == BorderStyle::Dashed) return border;
  // A ridge, an outset or a double border ends up solid, like any style not named here.
  return border == BorderStyle::Groove || border == BorderStyle::Inset ? BorderStyle::Inset : BorderStyle::Solid;
}

}  // namespace

PlannedBoxPaint block_box_paint(const style::InlineFormattingStyle& box) { return BoxPlanner(box).plan(); }

std::optional<ReaderColor> painted_background_color(const style::InlinePaintStyle& paint) {
  const auto& absolute = paint.background_color.absolute;
  if (absolute && absolute->alpha() == 0) return std::nullopt;
  return painted(paint.background_color, paint);
}

RulePaint rule_paint(const style::InlineFormattingStyle& rule) {
  const style::BorderEdge& top = rule.fragment.border.top;
  const ReaderColor color = painted(top.is_visible() ? top.color : style::ComputedColor{}, rule.paint);
  // Without a visible top border, the width and style are left to the defaults of `RulePaint`.
  return top.is_visible() ? RulePaint{color, top.width.value(), rule_style(top.style)} : RulePaint{color};
}

}  // namespace vesk::layout
