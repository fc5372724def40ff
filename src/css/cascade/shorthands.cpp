/*
 * Splits the text of a shorthand into the values of its longhands, one slot for each target. A
 * slot left empty stands for a part that was not given, and StyleBuilder resets that longhand to
 * its initial value. The grammars either fill the slots directly, trying the open ones in turn, or
 * collect the parts in local optionals and store them in slot order at the end. Many stop at the
 * first token that they cannot use, so success alone does not mean that the whole text was read.
 */
#include "css/cascade/shorthands.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "css/values/numeric.h"
#include "css/values/value_parser.h"

namespace vesk::css {
namespace {

Value parse_target(ValueParser& parser, const Target& target) { return longhands()[target.longhand].parse(parser); }

// Parses one more of the values that are still missing.
bool fill_any(ValueParser& parser, std::span<const Target> targets, std::span<Value> values) {
  // A token that two longhands accept goes to the first open slot in target order. Trying one
  // longhand after another relies on a failed parse consuming nothing.
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (values[i].has_value()) continue;
    values[i] = parse_target(parser, targets[i]);
    if (values[i].has_value()) return true;
  }
  return false;
}

// Completes up to four sides or corners from the first `count`.
template <typename T>
void repeat_missing(std::span<T> values, std::size_t count) {
  // With `1px 2px` the count is 2, so slot 2 copies slot 0 and slot 3 copies slot 1. With a single
  // value slot 3 reads slot 1, which must have been filled before it, so the index has to rise.
  // The count must be at least 1, or slot 0 would copy itself.
  for (std::size_t i = count; i < values.size(); ++i) values[i] = values[i < 2 ? 0 : i - 2];
}

// Writes the arguments to the slots from the front, so they must stand in target order and not
// outnumber the slots. Returns true so that a call can end a chain of checks.
template <typename... Ts>
bool store(std::span<Value> values, Ts... parsed) {
  std::size_t i = 0;
  ((values[i++] = std::move(parsed)), ...);
  return true;
}

std::optional<std::array<LengthPercentage, 4>> parse_radii(ValueParser& parser) {
  std::array<LengthPercentage, 4> radii;
  std::size_t count = 0;
  for (; count < radii.size(); ++count) {
    const auto radius = parse_length_percentage<Range::NonNegative>(parser);
    if (!radius) break;
    radii[count] = *radius;
  }
  if (count == 0) return std::nullopt;
  repeat_missing<LengthPercentage>(radii, count);
  return radii;
}

struct Placement {
  Point position{LengthPercentage::percentage(0), LengthPercentage::percentage(0)};
  BackgroundSize size;
};

// A size counts only after a position: `/ 20px` alone fails, and so does a `/` with no valid size
// behind it.
std::optional<Placement> parse_placement(ValueParser& parser) {
  const std::optional<Point> position = parse_position(parser);
  const auto size = parser.take_delim('/') ? parse_background_size(parser) : BackgroundSize{};
  return position && size ? std::optional(Placement{*position, *size}) : std::nullopt;
}

struct Layer {
  std::optional<Color> color;
  Image image;
  Placement placement;
  BackgroundRepeat repeat;
  BackgroundAttachment attachment{};
  BackgroundBox origin{};
  BackgroundBox clip{};
};

std::optional<Layer> parse_layer(ValueParser& parser) {
  // Every part below is optional, so without this test an empty item between two commas would
  // become a layer of defaults.
  if (parser.at_end() || parser.peek().type == TokenType::Comma) return std::nullopt;
  std::optional<Color> color;
  std::optional<Image> image;
  std::optional<Placement> placement;
  std::optional<BackgroundRepeat> repeat;
  std::optional<BackgroundAttachment> attachment;
  std::optional<BackgroundBox> origin;
  std::optional<BackgroundBox> clip;
  // Each pass adds one part and starts again from the colour. The origin is tried before the clip,
  // so of two boxes the first is the origin.
  while (parser.fill(color, parse_color) || parser.fill(image, parse_image) ||
         parser.fill(placement, parse_placement) || parser.fill(repeat, parse_background_repeat) ||
         parser.fill(attachment, parse_keyword<BackgroundAttachment>) || parser.fill(origin, parse_background_origin) ||
         parser.fill(clip, parse_keyword<BackgroundBox>)) {
  }
  // Only the last layer may have a colour.
  if (color && !parser.at_end()) return std::nullopt;
  // A single box sets both areas: `content-box` is then the origin and the clip. With no box they
  // differ, the padding box for the origin and the border box for the clip.
  return Layer{color,
               image.value_or(Image{}),
               placement.value_or(Placement{}),
               repeat.value_or(BackgroundRepeat{}),
               attachment.value_or(BackgroundAttachment::Scroll),
               origin.value_or(BackgroundBox::PaddingBox),
               clip.value_or(origin.value_or(BackgroundBox::BorderBox))};
}

// The list of what the path of `members` leads to in each item.
template <typename Item, typename... Members>
auto column(const List<Item>& items, Members... members) {
  // For the members `placement`, `position` and `x` the fold reads `item.placement.position.x`.
  // The index inside decltype is not evaluated, so the list may be empty.
  std::vector<std::remove_cvref_t<decltype((items[0].*....*members))>> picked;
  for (const Item& item : items) picked.push_back((item.*....*members));
  return List(std::move(picked));
}

constexpr std::string_view kSystemFonts = "caption icon menu message-box small-caption status-bar";
constexpr std::string_view kFontWidths =
    "ultra-condensed extra-condensed condensed semi-condensed semi-expanded expanded extra-expanded ultra-expanded";

constexpr std::pair<std::string_view, std::pair<WhiteSpaceCollapse, TextWrapMode>> kWhiteSpaceKeywords[] = {
    {"normal", {WhiteSpaceCollapse::Collapse, TextWrapMode::Wrap}},
    {"pre", {WhiteSpaceCollapse::Preserve, TextWrapMode::Nowrap}},
    {"pre-wrap", {WhiteSpaceCollapse::Preserve, TextWrapMode::Wrap}},
    {"pre-line", {WhiteSpaceCollapse::PreserveBreaks, TextWrapMode::Wrap}},
};

// The keywords give a mere placeholder length, as expand_text_decoration only needs to know that a
// thickness was read.
std::optional<LengthPercentage> parse_decoration_thickness(ValueParser& parser) {
  return parser.take_keyword("auto from-font") ? LengthPercentage{} : parse_length_percentage(parser);
}

}  // namespace

// The spans of one target tie each value to the next slot, so order matters here, unlike in
// expand_any_order.
bool expand_repeating(ValueParser& parser, std::span<const Target> targets, std::span<Value> values) {
  std::size_t count = 0;
  while (count < targets.size() && fill_any(parser, targets.subspan(count, 1), values.subspan(count))) ++count;
  if (count > 0) repeat_missing(values, count);
  return count > 0;
}

bool expand_any_order(ValueParser& parser, std::span<const Target> targets, std::span<Value> values) {
  while (fill_any(parser, targets, values)) {
  }
  // The slots must come in empty, as one filled beforehand would count as success.
  return std::ranges::any_of(values, &Value::has_value);
}

bool expand_background(ValueParser& parser, std::span<const Target>, std::span<Value> values) {
  const std::optional<List<Layer>> layers = parse_list<parse_layer>(parser);
  return layers &&
         store(values, to_value(layers->items().back().color), column(*layers, &Layer::image),
               column(*layers, &Layer::placement, &Placement::position, &Point::x),
               column(*layers, &Layer::placement, &Placement::position, &Point::y),
               column(*layers, &Layer::placement, &Placement::size), column(*layers, &Layer::repeat),
               column(*layers, &Layer::attachment), column(*layers, &Layer::origin), column(*layers, &Layer::clip));
}

bool expand_background_position(ValueParser& parser, std::span<const Target>, std::span<Value> values) {
  const std::optional<List<Point>> points = parse_list<parse_position>(parser);
  return points && store(values, column(*points, &Point::x), column(*points, &Point::y));
}

// The first three targets make up one side, and the other sides must list theirs in the same
// order: slot 3 copies slot 0, slot 6 copies slot 3, and so on. A part that was not given is
// copied as an empty value.
bool expand_border(ValueParser& parser, std::span<const Target> targets, std::span<Value> values) {
  constexpr std::size_t kPerSide = 3;
  if (!expand_any_order(parser, targets.first(kPerSide), values.first(kPerSide))) return false;
  for (std::size_t i = kPerSide; i < values.size(); ++i) values[i] = values[i - kPerSide];
  return true;
}

bool expand_border_radius(ValueParser& parser, std::span<const Target>, std::span<Value> values) {
  const auto horizontal = parse_radii(parser);
  // `10px 20px / 5px` gives the horizontal radii 10, 20, 10, 20 and the vertical radii 5, 5, 5, 5,
  // so slot 1 becomes 20 by 5.
  const auto vertical = parser.take_delim('/') ? parse_radii(parser) : horizontal;
  if (!horizontal || !vertical) return false;
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = CornerRadius{(*horizontal)[i], (*vertical)[i]};
  return true;
}

bool expand_font(ValueParser& parser, std::span<const Target>, std::span<Value> values) {
  // A system font fills only the last slot, which must be the families. The other longhands are
  // left empty and so are reset.
  if (parser.take_keyword(kSystemFonts)) {
    const std::vector<FontFamily> system{{.generic = GenericFamily::SystemUi}};
    values.back() = FontFamilies{.list = List(system), .is_system_font = true};
    return true;
  }
  std::optional<FontStyle> style;
  std::optional<float> weight;
  bool has_variant = false;
  bool has_width = false;
  // Each `normal` stands for whichever of the four is not given.
  for (int count = 0; count < 4; ++count) {
    // In `bold normal 12px serif` two passes succeed and the third stops at the size. A fifth
    // `normal` would be left over for the size, which fails on it.
    if (!parser.take_keyword("normal") && !parser.fill(style, parse_font_style) &&
        !parser.fill(weight, parse_font_weight) && !parser.flag(has_variant, "small-caps") &&
        !parser.flag(has_width, kFontWidths)) {
      break;
    }
  }
  const std::optional<float> size = parse_font_size(parser);
  const std::optional<LineHeight> line_height = parser.take_delim('/') ? parse_line_height(parser) : LineHeight{};
  const std::optional<FontFamilies> families = parse_font_families(parser);
  return size && line_height && families &&
         store(values, to_value(style), to_value(weight), *size, *line_height, *families);
}

// A `none` belongs to whichever of the image and the type is not given otherwise.
bool expand_list_style(ValueParser& parser, std::span<const Target>, std::span<Value> values) {
  if (parser.at_end()) return false;
  int nones = 0;
  bool has_position = false;
  std::optional<Image> image;
  std::optional<ListStyleType> type;
  do {
    while (parser.take_keyword("none")) ++nones;
  } while (parser.flag(has_position, "inside outside") || parser.fill(image, parse_image) ||
           parser.fill(type, parse_list_style_type));
  // `none url(a.png)` has room for one `none`, which becomes the type, and `none none` covers both
  // parts. In `none url(a.png) disc` both are given, so the `none` has no place and the value
  // fails.
  if (nones > (image ? 0 : 1) + (type ? 0 : 1)) return false;
  return store(values, to_value(!type && nones > 0 ? ListStyleType{} : type));
}

bool expand_place_content(ValueParser& parser, std::span<const Target>, std::span<Value> values) {
  // A single value serves both axes. Only the justify part has a slot; the align part is parsed to
  // check it.
  const std::optional<Alignment> align = parse_align_content(parser);
  const std::optional<Alignment> justify = parser.at_end() ? align : parse_justify_content(parser);
  return align && justify && store(values, *justify);
}

bool expand_place_items(ValueParser& parser, std::span<const Target>, std::span<Value> values) {
  const std::optional<Alignment> align = parse_align_items(parser);
  return align && (parser.at_end() || parse_justify_items(parser)) && store(values, *align);
}

bool expand_text_decoration(ValueParser& parser, std::span<const Target> targets, std::span<Value> values) {
  // A lone `from-font` is valid but fills no slot, so the slots cannot be tested for success as
  // expand_any_order does. Only empty text is refused.
  if (parser.at_end()) return false;
  std::optional<LengthPercentage> thickness;
  while (fill_any(parser, targets, values) || parser.fill(thickness, parse_decoration_thickness)) {
  }
  return true;
}

bool expand_text_wrap(ValueParser& parser, std::span<const Target> targets, std::span<Value> values) {
  if (parser.at_end()) return false;
  bool has_style = false;
  while (fill_any(parser, targets, values) || parser.flag(has_style, "auto balance stable pretty")) {
  }
  return true;
}

// `auto` is a value of `baseline-source` that the shorthand does not take.
bool expand_vertical_align(ValueParser& parser, std::span<const Target> targets, std::span<Value> values) {
  if (!expand_any_order(parser, targets, values)) return false;
  // The source must be the first target. The cast gives null for an empty slot, which is accepted.
  const auto* source = std::any_cast<BaselineSource>(&values.front());
  return !source || *source != BaselineSource::Auto;
}

bool expand_white_space(ValueParser& parser, std::span<const Target> targets, std::span<Value> values) {
  // The table goes first because its keywords set both longhands at once. `nowrap` is not in it
  // and is read as a value of a single longhand.
  const auto pair = parse_from<kWhiteSpaceKeywords>(parser);
  return pair ? store(values, pair->first, pair->second) : expand_any_order(parser, targets, values);
}

}  // namespace vesk::css
