/*
 * Turns an `img`, or an `svg` that wraps an `image`, into an `ImageNode`. Both converters read the
 * source first and give up at once when it is empty, before any other attribute is looked at. The
 * `svg` path goes on to work out a style from the width and height attributes and an intrinsic
 * size, preferably from the view box.
 */
#include "publication/xhtml/images.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/core.h>

#include "base/ascii.h"
#include "base/number.h"
#include "base/white_space.h"
#include "publication/xhtml/attributes.h"

namespace vesk::publication {
namespace {

using source::SourceElement;
using IntrinsicSize = ImageNode::IntrinsicSize;

// One bad length discards both: 600 by 0 gives nothing, as do NaN and infinity.
std::optional<IntrinsicSize> usable_size(double width, double height) {
  const auto usable = [](double length) { return std::isfinite(length) && length > 0; };
  if (!usable(width) || !usable(height)) return std::nullopt;
  return IntrinsicSize{width, height};
}

// Spaces and commas both separate, so "0 0 600 800" and "0,0,600,800" each give 600 by 800. Pieces
// that do not parse are dropped before the count.
std::optional<IntrinsicSize> view_box_size(const SourceElement& svg) {
  std::vector<double> numbers;
  for (const std::string_view word : split_white_space(svg.attribute("viewBox").value_or(""))) {
    for (const std::string_view piece : split(word, ',')) {
      if (const auto number = parse_double(piece)) numbers.push_back(*number);
    }
  }
  return numbers.size() == 4 ? usable_size(numbers[2], numbers[3]) : std::nullopt;
}

// "600px" gives 600. Zero stands for a missing or unreadable length, which `usable_size` then
// refuses.
double pixel_attribute(const SourceElement& svg, std::string_view name) {
  std::string_view value = trimmed_attribute(svg, name);
  if (value.ends_with("px")) value.remove_suffix(2);
  return parse_double(value).value_or(0);
}

std::optional<IntrinsicSize> intrinsic_size(const SourceElement& svg) {
  if (const auto size = view_box_size(svg)) return size;
  return usable_size(pixel_attribute(svg, "width"), pixel_attribute(svg, "height"));
}

// A width of "600" becomes "width:600px;", while "100%" keeps its unit. The closing semicolon lets
// the element's own style follow directly, and coming later, that style wins.
std::string size_declarations(const SourceElement& svg) {
  std::string style;
  for (const std::string_view name : {"width", "height"}) {
    const std::string_view value = trimmed_attribute(svg, name);
    if (value.empty()) continue;
    const bool unitless = std::ranges::all_of(value, [](char c) { return is_ascii_digit(c) || c == '.'; });
    style += fmt::format("{}:{}{};", name, value, unitless ? "px" : "");
  }
  return style;
}

std::string_view wrapped_image_href(const source::SourceArena& arena, source::NodeId svg) {
  const auto id = arena.find_element(svg, "image");
  if (!id) return {};
  const SourceElement& image = arena.element(*id);
  // The plain `href` counts only when the XLink one is absent; an empty XLink one still hides it.
  return trim(image.attribute_ns(source::kXlinkNamespace, "href").value_or(image.attribute("href").value_or("")));
}

}  // namespace

std::optional<ImageNode> convert_img(const source::SourceArena& arena, source::NodeId img) {
  const SourceElement& element = arena.element(img);
  ImageNode image;
  image.src = trimmed_attribute(element, "src");
  if (image.src.empty()) return std::nullopt;
  // An empty `alt` is kept; `aria-label` steps in only when `alt` is absent.
  image.alt = element.attribute("alt").value_or(element.attribute("aria-label").value_or(""));
  image.attributes = extract_attributes(element);
  image.source_node = img;
  return image;
}

std::optional<ImageNode> convert_svg_wrapper(const source::SourceArena& arena, source::NodeId svg) {
  const SourceElement& element = arena.element(svg);
  ImageNode image;
  image.src = wrapped_image_href(arena, svg);
  if (image.src.empty()) return std::nullopt;

  auto attributes = extract_attributes(element);
  if (const std::string size = size_declarations(element); !size.empty()) {
    attributes->style = size + attributes->style.value_or("");
  }
  image.attributes = std::move(attributes);
  image.source_node = svg;
  image.intrinsic_size = intrinsic_size(element);
  image.preserve_aspect_ratio = !equals_ignoring_ascii_case(trimmed_attribute(element, "preserveAspectRatio"), "none");
  return image;
}

}  // namespace vesk::publication
