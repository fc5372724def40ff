#include "style/cascader/presentational_hints.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "base/ascii.h"
#include "base/debug_form.h"
#include "base/number.h"
#include "base/result.h"
#include "base/strong_direction.h"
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

std::optional<std::uint32_t> parse_non_negative_integer(std::string_view text) {
  const std::optional<std::int32_t> value = parse_html_integer(text);
  return value && *value >= 0 ? std::optional<std::uint32_t>(*value) : std::nullopt;
}

// A `border` that is not a number draws the thinnest border (HTML §15.3.10).
std::uint32_t table_border_width(const source::SourceElement& table) {
  const auto border = table.attribute("border");
  return border ? parse_non_negative_integer(*border).value_or(1) : 0;
}

std::string table_hints(const source::SourceElement& table) {
  std::string hints;
  if (const std::uint32_t width = table_border_width(table); width > 0) {
    hints += fmt::format("border-width:{}px;border-style:outset;border-color:gray;", width);
  }
  if (const auto spacing = parse_non_negative_integer(table.attribute("cellspacing").value_or(""))) {
    hints += fmt::format("border-spacing:{}px;", *spacing);
  }
  return hints;
}

// What the table that a cell stands in gives it.
std::string cell_hints(const source::SourceElement& table) {
  std::string hints;
  if (table_border_width(table) > 0) hints += "border-width:1px;border-style:inset;border-color:gray;";
  if (const auto padding = parse_non_negative_integer(table.attribute("cellpadding").value_or(""))) {
    hints += fmt::format("padding:{}px;", *padding);
  }
  return hints;
}

bool is_xhtml_element(const source::SourceNode& node, std::string_view local) {
  const source::SourceElement* element = node.element();
  return element != nullptr && element->name == source::QName{source::kXhtmlNamespace, local};
}

// The nearest table around a cell.
const source::SourceElement* table_of_cell(const source::SourceArena& arena, const source::SourceNode& cell) {
  for (auto at = cell.parent; at; at = arena.node(*at).parent) {
    if (is_xhtml_element(arena.node(*at), "table")) return arena.node(*at).element();
  }
  return nullptr;
}

std::string table_part_hints(const source::SourceArena& arena, const source::SourceNode& node) {
  if (is_xhtml_element(node, "table")) return table_hints(*node.element());
  if (!is_xhtml_element(node, "td") && !is_xhtml_element(node, "th")) return {};
  const source::SourceElement* table = table_of_cell(arena, node);
  return table == nullptr ? std::string() : cell_hints(*table);
}

bool has_own_direction(const source::SourceElement& element) {
  const std::string_view value = element.attribute("dir").value_or("");
  return equals_ignoring_ascii_case(value, "ltr") || equals_ignoring_ascii_case(value, "rtl") ||
         equals_ignoring_ascii_case(value, "auto");
}

// Elements whose text does not count towards the direction of the text around them.
bool keeps_its_text_apart(const source::SourceElement& element) {
  const std::string_view tag = element.name.local;
  return has_own_direction(element) || tag == "bdi" || tag == "script" || tag == "style" || tag == "textarea";
}

// The first letter with a direction in the element's text (HTML §3.2.6.4, the auto state of `dir`). Linear in the
// size of the element, and an element inside that has a `dir` of its own is passed over whole.
std::optional<StrongDirection> direction_of_text(const source::SourceArena& arena, source::NodeId node) {
  const std::uint32_t end = arena.node(node).subtree_end;
  for (std::uint32_t at = node.index + 1; at < end;) {
    const source::SourceNode& inner = arena.node({at});
    if (const source::SourceText* text = inner.text()) {
      if (const auto direction = first_strong_direction(text->text)) return direction;
    }
    const source::SourceElement* element = inner.element();
    at = element && keeps_its_text_apart(*element) ? inner.subtree_end : at + 1;
  }
  return std::nullopt;
}

// An element whose `dir` is auto, as that of a `bdi` is unless it says otherwise, takes the direction of its first
// letter that has one, and is left to right when it has none.
std::string_view direction_hint(const source::SourceArena& arena, source::NodeId node) {
  const source::SourceElement& element = *arena.node(node).element();
  const std::string_view value = element.attribute("dir").value_or("");
  if (equals_ignoring_ascii_case(value, "ltr")) return "direction:ltr;";
  if (equals_ignoring_ascii_case(value, "rtl")) return "direction:rtl;";
  const bool is_auto =
      equals_ignoring_ascii_case(value, "auto") || (element.name.local == "bdi" && !has_own_direction(element));
  if (!is_auto) return {};
  const std::optional<StrongDirection> found = direction_of_text(arena, node);
  return found == StrongDirection::RightToLeft ? "direction:rtl;" : "direction:ltr;";
}

bool is_one_of(std::string_view tag, std::initializer_list<std::string_view> tags) {
  return std::ranges::find(tags, tag) != tags.end();
}

// A length in pixels, or a percentage when a "%" follows the number (HTML §2.3.4.4): what follows is ignored, and
// without a digit there is nothing.
std::optional<std::string> dimension_value(std::string_view text, bool ignores_zero) {
  text = trim_ascii_whitespace(text);
  std::size_t end = 0;
  while (end < text.size() && is_ascii_digit(text[end])) ++end;
  if (end == 0) return std::nullopt;
  if (end + 1 < text.size() && text[end] == '.' && is_ascii_digit(text[end + 1])) {
    ++end;
    while (end < text.size() && is_ascii_digit(text[end])) ++end;
  }
  const std::optional<double> value = parse_double(text.substr(0, end));
  if (!value || !std::isfinite(*value) || *value > 1e7 || (ignores_zero && *value == 0)) return std::nullopt;
  const bool is_percentage = end < text.size() && text[end] == '%';
  return fmt::format("{}{}", *value, is_percentage ? "%" : "px");
}

std::string dimension_hint(const source::SourceElement& element, std::string_view attribute, bool ignores_zero) {
  const auto value = dimension_value(element.attribute(attribute).value_or(""), ignores_zero);
  return value ? fmt::format("{}:{};", attribute, *value) : std::string();
}

// `width` and `height` on an image, and `width` on a table, its columns and its cells (HTML §15.3.10, §15.4.3).
std::string dimension_hints(const source::SourceElement& element) {
  const std::string_view tag = element.name.local;
  if (tag == "img") return dimension_hint(element, "width", false) + dimension_hint(element, "height", false);
  if (tag == "col" || tag == "colgroup") return dimension_hint(element, "width", false);
  if (tag == "table" || tag == "td" || tag == "th") return dimension_hint(element, "width", true);
  return {};
}

// `align` on blocks and the parts of a table, and `valign` on rows and cells (HTML §15.3.3, §15.3.10).
std::string alignment_hints(const source::SourceElement& element) {
  const std::string_view tag = element.name.local;
  const std::string_view align = trim_ascii_whitespace(element.attribute("align").value_or(""));
  const auto is = [&](std::string_view keyword) { return equals_ignoring_ascii_case(align, keyword); };
  std::string hints;
  if (tag == "table") {
    if (is("left")) hints += "float:left;";
    if (is("right")) hints += "float:right;";
    if (is("center")) hints += "margin-inline-start:auto;margin-inline-end:auto;";
  } else if (is_one_of(tag, {"h1", "h2", "h3", "h4", "h5", "h6"})) {
    if (is("left") || is("right") || is("justify")) hints += fmt::format("text-align:{};", to_ascii_lower(align));
    if (is("center") || is("middle")) hints += "text-align:center;";
  } else if (is_one_of(tag, {"p", "div", "caption", "thead", "tbody", "tfoot", "tr", "td", "th"})) {
    // These place the narrower blocks inside them as they place their lines; a heading places only its lines.
    if (is("left") || is("right")) hints += fmt::format("text-align:-moz-{};", to_ascii_lower(align));
    if (is("center") || is("middle")) hints += "text-align:-moz-center;";
    if (is("justify")) hints += "text-align:justify;";
  }
  if (is_one_of(tag, {"col", "colgroup", "thead", "tbody", "tfoot", "tr", "td", "th"})) {
    const std::string_view valign = trim_ascii_whitespace(element.attribute("valign").value_or(""));
    for (const std::string_view keyword : {"top", "middle", "bottom", "baseline"}) {
      if (equals_ignoring_ascii_case(valign, keyword)) hints += fmt::format("vertical-align:{};", keyword);
    }
  }
  return hints;
}

// `type` on a list or an item (HTML §15.3.8). The numbered kinds are told apart by case, the bullets are not.
std::string_view list_type_hint(const source::SourceElement& element) {
  const std::string_view tag = element.name.local;
  if (tag != "ol" && tag != "ul" && tag != "li") return {};
  const std::string_view value = element.attribute("type").value_or("");
  if (value == "1") return "list-style-type:decimal;";
  if (value == "a") return "list-style-type:lower-alpha;";
  if (value == "A") return "list-style-type:upper-alpha;";
  if (value == "i") return "list-style-type:lower-roman;";
  if (value == "I") return "list-style-type:upper-roman;";
  constexpr std::pair<std::string_view, std::string_view> kBullets[] = {{"none", "list-style-type:none;"},
                                                                        {"disc", "list-style-type:disc;"},
                                                                        {"circle", "list-style-type:circle;"},
                                                                        {"square", "list-style-type:square;"}};
  for (const auto& [bullet, hint] : kBullets) {
    if (tag != "ol" && equals_ignoring_ascii_case(value, bullet)) return hint;
  }
  return {};
}

}  // namespace

StyleResult<std::string> presentational_hints(const source::SourceArena& arena, source::NodeId node) {
  const source::SourceElement& element = arena.element(node);
  if (element.name == source::QName{source::kSvgNamespace, "svg"}) {
    return svg_geometry_hint(element, "width") + svg_geometry_hint(element, "height");
  }
  if (element.name.namespace_uri != source::kXhtmlNamespace) return {};
  VESK_TRY(hints, background_hint(element, node));
  hints += table_part_hints(arena, arena.node(node));
  hints += alignment_hints(element);
  hints += dimension_hints(element);
  return std::move(hints.append(direction_hint(arena, node)).append(list_type_hint(element)));
}

css::DeclarationBlock parse_presentational_hints(std::string_view hints, const css::Url& base) {
  css::DeclarationBlock block;
  for (const std::string_view hint : split(hints, ';')) block.append(css::DeclarationBlock::parse(hint, base));
  return block;
}

}  // namespace vesk::style
