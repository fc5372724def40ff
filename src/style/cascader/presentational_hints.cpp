#include "style/cascader/presentational_hints.h"

#include <cmath>

#include <fmt/format.h>

#include "base/ascii.h"
#include "base/debug_form.h"
#include "base/number.h"
#include "base/result.h"
#include "css/values/color.h"

namespace vesk::style {
namespace {

std::string svg_geometry_hint(const source::SourceElement& svg, std::string_view property) {
  const std::string_view value = trim_ascii_whitespace(svg.attribute(property).value_or(""));
  if (value.empty() || value.find_first_of(";{}!") != std::string_view::npos) return {};
  const auto number = parse_double(value);
  return fmt::format("{}:{}{};", property, value, number && std::isfinite(*number) ? "px" : "");
}

StyleResult<std::string> background_hint(const source::SourceElement& element, source::NodeId node) {
  const auto value = element.name.local == "body" ? element.attribute("bgcolor") : std::nullopt;
  if (!value) return {};
  if (const auto color = trim_ascii_whitespace(*value).empty() ? std::nullopt : css::parse_legacy_color(*value)) {
    return fmt::format("background-color:#{:02x}{:02x}{:02x};", color->red, color->green, color->blue);
  }
  return std::unexpected(StyleError{fmt::format("source node {} has unsupported presentational hint {}={}", node.index,
                                                "body@bgcolor", quoted(*value))});
}

std::string_view direction_hint(const source::SourceElement& element) {
  const std::string_view value = element.attribute("dir").value_or("");
  if (equals_ignoring_ascii_case(value, "ltr")) return "direction:ltr;";
  if (equals_ignoring_ascii_case(value, "rtl")) return "direction:rtl;";
  return {};
}

}  // namespace

StyleResult<std::string> presentational_hints(const source::SourceElement& element, source::NodeId node) {
  if (element.name == source::QName{source::kSvgNamespace, "svg"}) {
    return svg_geometry_hint(element, "width") + svg_geometry_hint(element, "height");
  }
  if (element.name.namespace_uri != source::kXhtmlNamespace) return {};
  VESK_TRY(hints, background_hint(element, node));
  return std::move(hints.append(direction_hint(element)));
}

css::DeclarationBlock parse_presentational_hints(std::string_view hints, const css::Url& base) {
  css::DeclarationBlock block;
  for (const std::string_view hint : split(hints, ';')) block.append(css::DeclarationBlock::parse(hint, base));
  return block;
}

}  // namespace vesk::style
