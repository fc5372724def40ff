/*
 * Parses display, sizes, border widths, corner radii, overflow, alignment and list style types
 * into their computed values. Tables of keywords paired with results serve display, sizes and
 * border widths through parse_from. The alignment properties share parse_alignment and hand it a
 * small grammar of what each one adds, and both size parsers share one routine and differ in their
 * extra keyword. Border widths also depend on the device pixel ratio in the parser's environment.
 */
#include "css/values/box.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <utility>

#include "base/ascii.h"
#include "css/values/numeric.h"

namespace vesk::css {
namespace {

// Values that are complete in one keyword; parse_display returns at once on a match, so none of
// them combines with `list-item` or an outer display. An entry may list several spellings of one
// value, separated by spaces.
constexpr std::pair<std::string_view, Display> kSoleDisplayKeywords[] = {
    {"none", {DisplayOutside::None, DisplayInside::None}},
    {"contents", {DisplayOutside::None, DisplayInside::Contents}},
    {"inline-block", {DisplayOutside::Inline, DisplayInside::FlowRoot}},
    {"inline-table", {DisplayOutside::Inline, DisplayInside::Table}},
    {"inline-flex -webkit-inline-flex", {DisplayOutside::Inline, DisplayInside::Flex}},
    {"inline-grid", {DisplayOutside::Inline, DisplayInside::Grid}},
    {"-webkit-flex", {DisplayOutside::Block, DisplayInside::Flex}},
    {"table-caption", {DisplayOutside::TableCaption, DisplayInside::Flow}},
    {"table-row-group", {DisplayOutside::InternalTable, DisplayInside::TableRowGroup}},
    {"table-header-group", {DisplayOutside::InternalTable, DisplayInside::TableHeaderGroup}},
    {"table-footer-group", {DisplayOutside::InternalTable, DisplayInside::TableFooterGroup}},
    {"table-column-group", {DisplayOutside::InternalTable, DisplayInside::TableColumnGroup}},
    {"table-column", {DisplayOutside::InternalTable, DisplayInside::TableColumn}},
    {"table-row", {DisplayOutside::InternalTable, DisplayInside::TableRow}},
    {"table-cell", {DisplayOutside::InternalTable, DisplayInside::TableCell}},
};

constexpr std::pair<std::string_view, DisplayOutside> kOuterDisplays[] = {{"block", DisplayOutside::Block},
                                                                          {"inline", DisplayOutside::Inline}};

constexpr std::pair<std::string_view, DisplayInside> kInnerDisplays[] = {
    {"flow", DisplayInside::Flow}, {"flow-root", DisplayInside::FlowRoot}, {"flex", DisplayInside::Flex},
    {"grid", DisplayInside::Grid}, {"table", DisplayInside::Table},
};

constexpr std::pair<std::string_view, Size::Kind> kSizeKeywords[] = {
    {"max-content", Size::Kind::MaxContent}, {"min-content", Size::Kind::MinContent},
    {"fit-content", Size::Kind::FitContent}, {"-webkit-fill-available", Size::Kind::WebkitFillAvailable},
    {"stretch", Size::Kind::Stretch},
};

// In CSS pixels, before parse_border_width fits them to device pixels.
constexpr std::pair<std::string_view, float> kBorderWidths[] = {{"thin", 1.0f}, {"medium", 3.0f}, {"thick", 5.0f}};

// Every style that inherits the name has a copy of it.
constexpr std::size_t kMaxCounterStyleName = 256;

// These names are keywords, and so match in any case (CSS Counter Styles Level 3 §3).
constexpr std::string_view kPredefinedCounterStyles =
    "disc circle square disclosure-open disclosure-closed decimal decimal-leading-zero lower-roman upper-roman "
    "lower-alpha upper-alpha lower-latin upper-latin lower-greek";

// The part that preferred and maximum sizes share; the callers deal with `auto` and `none` first.
std::optional<Size> parse_definite_or_intrinsic_size(ValueParser& parser) {
  if (const auto keyword = parse_from<kSizeKeywords>(parser)) return Size{*keyword};
  if (const Token* function = parser.take_function("fit-content")) {
    const auto limit = parser.arguments_of(*function).entirely(parse_length_percentage<Range::NonNegative>);
    // A bad argument makes the whole size invalid, with no attempt to read it as a plain length.
    return limit ? std::optional(Size{Size::Kind::FitContentFunction, *limit}) : std::nullopt;
  }
  const auto value = parse_length_percentage<Range::NonNegative>(parser);
  return value ? std::optional(Size{Size::Kind::Value, *value}) : std::nullopt;
}

// The keywords that one alignment property takes beyond those they all do (CSS Box Alignment Level 3 §4).
struct AlignmentGrammar {
  // Keywords that may not follow `safe` or `unsafe`.
  std::string_view alone;
  std::string_view positions;  // may follow `safe` or `unsafe`
  // When false, `baseline` and its `first` and `last` forms are refused.
  bool has_baselines = true;
};

constexpr std::string_view kDistributions = "space-between space-around space-evenly";

std::optional<Alignment> parse_alignment(ValueParser& parser, const AlignmentGrammar& grammar) {
  if (parser.take_keyword("normal")) return Alignment::Normal;
  // This has to come before the `safe` and `unsafe` step: a bare `center` is told apart as Center,
  // while `safe center` ends as Other.
  if (parser.take_keyword("center")) return Alignment::Center;
  if (parser.take_keyword("stretch") || parser.take_keyword(grammar.alone)) return Alignment::Other;
  if (grammar.has_baselines) {
    const bool is_qualified = parser.take_keyword("first last").has_value();
    if (parser.take_keyword("baseline")) return Alignment::Other;
    // `first` or `last` means nothing without `baseline` after it.
    if (is_qualified) return std::nullopt;
  }
  // The qualifier is optional, so the result is ignored. A position must still follow, which makes
  // `safe` on its own invalid.
  parser.take_keyword("safe unsafe");
  if (parser.take_keyword("center start end flex-start flex-end") || parser.take_keyword(grammar.positions)) {
    return Alignment::Other;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Display> parse_display(ValueParser& parser) {
  if (const auto sole = parse_from<kSoleDisplayKeywords>(parser)) return sole;
  std::optional<DisplayOutside> outside;
  std::optional<DisplayInside> inside;
  bool is_list_item = false;
  // The outer display, inner display and `list-item` may come in any order; the loop ends when
  // none of the three can take what comes next.
  while (parser.fill(outside, parse_from<kOuterDisplays>) || parser.fill(inside, parse_from<kInnerDisplays>) ||
         parser.flag(is_list_item, "list-item")) {
  }
  if (!outside && !inside && !is_list_item) return std::nullopt;

  // Omitted parts default to block and flow: `flex` is a block flex container, `inline` is inline
  // flow, and `list-item` is a block list item.
  const Display display{outside.value_or(DisplayOutside::Block), inside.value_or(DisplayInside::Flow), is_list_item};
  // Only flow and flow-root boxes can be list items, so `list-item grid` is invalid.
  if (is_list_item && display.inside != DisplayInside::Flow && display.inside != DisplayInside::FlowRoot) {
    return std::nullopt;
  }
  return display;
}

std::optional<Size> parse_size(ValueParser& parser) {
  return parser.take_keyword("auto") ? Size{Size::Kind::Auto} : parse_definite_or_intrinsic_size(parser);
}

std::optional<Size> parse_max_size(ValueParser& parser) {
  return parser.take_keyword("none") ? Size{Size::Kind::None} : parse_definite_or_intrinsic_size(parser);
}

// CSS Values Level 4 §6.3: whole device pixels, but a border that is not zero never vanishes.
std::optional<float> parse_border_width(ValueParser& parser) {
  std::optional<float> px = parse_from<kBorderWidths>(parser);
  if (!px) px = parse_length<Range::NonNegative>(parser);
  // Zero has to leave here, since the rounding below would raise it to one device pixel.
  if (!px || *px == 0) return px;
  const double ratio = parser.environment().device.device_pixel_ratio;
  // Rounds down to whole device pixels, but to no fewer than one, and converts back. At a ratio of
  // 1.5, 5px is 7.5 device pixels, cut to 7, or about 4.67px; 0.1px is raised to one device pixel,
  // about 0.67px.
  return to_finite_float(std::max(1.0, std::floor(*px * ratio)) / ratio);
}

std::optional<CornerRadius> parse_corner_radius(ValueParser& parser) {
  const auto horizontal = parse_length_percentage<Range::NonNegative>(parser);
  if (!horizontal) return std::nullopt;
  // One radius serves both directions, giving a circular corner when it is a length.
  return CornerRadius{*horizontal, parse_length_percentage<Range::NonNegative>(parser).value_or(*horizontal)};
}

std::optional<Overflow> parse_overflow(ValueParser& parser) {
  // `overlay` is an alias that computes to `auto`.
  return parser.take_keyword("overlay") ? Overflow::Auto : parse_keyword<Overflow>(parser);
}

std::optional<Alignment> parse_align_content(ValueParser& parser) {
  return parse_alignment(parser, {.alone = kDistributions});
}

std::optional<Alignment> parse_justify_content(ValueParser& parser) {
  // Unlike the other alignment properties here, this one has no baseline values.
  return parse_alignment(parser, {.alone = kDistributions, .positions = "left right", .has_baselines = false});
}

std::optional<Alignment> parse_align_items(ValueParser& parser) {
  return parse_alignment(parser, {.positions = "self-start self-end"});
}

std::optional<Alignment> parse_justify_items(ValueParser& parser) {
  if (!parser.take_keyword("legacy")) return parse_alignment(parser, {.positions = "self-start self-end left right"});
  // The side after `legacy` is optional and makes no difference to the result.
  parser.take_keyword("left right center");
  return Alignment::Other;
}

std::optional<ListStyleType> parse_list_style_type(ValueParser& parser) {
  if (parser.take_keyword("none")) return ListStyleType{};
  // Only the fact that a string was given is recorded, not its text.
  if (parser.take(TokenType::String)) return ListStyleType{ListStyleType::Kind::String};
  if (const Token* symbols = parser.take_function("symbols")) {
    // An empty `symbols()` is invalid; what a non-empty one holds is not examined here.
    return symbols->nested > 0 ? std::optional(ListStyleType{ListStyleType::Kind::Symbols}) : std::nullopt;
  }
  const Token& name = parser.next();
  // Names of up to 256 bytes pass; longer ones make the value invalid instead of being cut short.
  if (!is_custom_identifier(name) || name.value.size() > kMaxCounterStyleName) return std::nullopt;
  // Predefined names are stored in lower case, so `DISC` and `disc` compare equal. Other names
  // keep their case, which tells `Foo` from `foo`.
  const bool is_predefined = find_keyword(kPredefinedCounterStyles, name.value).has_value();
  return ListStyleType{ListStyleType::Kind::CounterStyle,
                       is_predefined ? to_ascii_lower(name.value) : std::string(name.value)};
}

}  // namespace vesk::css
