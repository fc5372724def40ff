/*
 * Holds the table of longhand properties and builds the initial style from it. longhand() makes an
 * entry out of a ComputedStyle member and a parser: one function turns text into a type-erased
 * Value, one stores such a Value in the member, and one copies the member from style to style.
 * Code that goes through the table therefore needs no knowledge of a member's type.
 * initial_style() sends the initial text of each entry through that entry's own parse and assign,
 * in table order, so that text must be valid for the parser beside it.
 */
#include "css/cascade/longhands.h"

#include <iterator>
#include <type_traits>
#include <utility>

#include "css/syntax/tokenizer.h"
#include "css/values/numeric.h"
#include "css/values/value_parser.h"

namespace vesk::css {
namespace {

using enum Inheritance;
using S = ComputedStyle;

// The plain type of a member, found from the member pointer alone. Without remove_cvref_t it would
// be a reference, which could not match what a parser returns.
template <auto Member>
using TypeOf = std::remove_cvref_t<decltype(std::declval<S>().*Member)>;

// Makes one table entry. A member set by a plain keyword names no parser: for `clear`, Parse
// becomes parse_keyword of that member's own enum. Any other member names one, as opacity does
// with parse_opacity. The name and the initial text are views, so they have to outlive the table,
// as string literals do.
template <auto Member, auto Parse = parse_keyword<TypeOf<Member>>>
constexpr Longhand longhand(std::string_view name, Inheritance inheritance, std::string_view initial) {
  // any_cast in assign needs the exact type that the parser put in, with no conversions: a float
  // is not found as a double. Checking here turns a mismatched parser into a compile error, where
  // it would otherwise throw std::bad_any_cast when a value is assigned.
  static_assert(std::is_same_v<ParsedBy<Parse>, TypeOf<Member>>);
  // The lambdas capture nothing, because Member and Parse are template arguments; each pair gets
  // functions of its own, and the table can be constexpr. A Value must go back to the longhand
  // that parsed it, or to one with a member of the same type, since assign throws on any other.
  // The last function copies from one style to the other directly and makes no Value.
  return {name,
          inheritance,
          initial,
          [](ValueParser& parser) { return to_value(parser.attempt(Parse)); },
          [](S& style, const Value& value) { style.*Member = std::any_cast<const TypeOf<Member>&>(value); },
          [](S& to, const S& from) { to.*Member = from.*Member; }};
}

// Serves both the insets and the margins, which may be negative or auto. They differ in their
// initial text alone: auto for top, 0 for margin-top.
constexpr auto parse_offset = parse_length_percentage_or_auto<Range::Any>;
// Padding takes neither auto nor a negative length, so it cannot share the parser above.
constexpr auto parse_padding = parse_length_percentage<Range::NonNegative>;

// The sides, corners and axes of one property follow each other, clockwise from the top and horizontal first.
// clang-format off
constexpr Longhand kLonghands[] = {
    longhand<&S::direction>("direction", Inherited, "ltr"),
    longhand<&S::writing_mode, parse_writing_mode>("writing-mode", Inherited, "horizontal-tb"),
    longhand<&S::font_size, parse_font_size>("font-size", Inherited, "medium"),
    longhand<&S::font_family, parse_font_families>("font-family", Inherited, "serif"),
    longhand<&S::font_weight, parse_font_weight>("font-weight", Inherited, "normal"),
    longhand<&S::font_style, parse_font_style>("font-style", Inherited, "normal"),
    longhand<&S::line_height, parse_line_height>("line-height", Inherited, "normal"),
    longhand<&S::color, parse_text_color>("color", Inherited, "black"),

    longhand<&S::text_align, parse_text_align>("text-align", Inherited, "start"),
    longhand<&S::text_justify, parse_text_justify>("text-justify", Inherited, "auto"),
    longhand<&S::text_indent, parse_text_indent>("text-indent", Inherited, "0"),
    longhand<&S::text_transform, parse_text_transform>("text-transform", Inherited, "none"),
    longhand<&S::white_space_collapse>("white-space-collapse", Inherited, "collapse"),
    longhand<&S::text_wrap_mode>("text-wrap-mode", Inherited, "wrap"),
    longhand<&S::word_break>("word-break", Inherited, "normal"),
    longhand<&S::line_break>("line-break", Inherited, "auto"),
    longhand<&S::overflow_wrap>("overflow-wrap", Inherited, "normal"),
    longhand<&S::letter_spacing, parse_spacing>("letter-spacing", Inherited, "normal"),
    longhand<&S::word_spacing, parse_spacing>("word-spacing", Inherited, "normal"),
    longhand<&S::text_shadow, parse_text_shadows>("text-shadow", Inherited, "none"),
    longhand<&S::list_style_type, parse_list_style_type>("list-style-type", Inherited, "disc"),

    longhand<&S::unicode_bidi>("unicode-bidi", Reset, "normal"),
    longhand<&S::alignment_baseline>("alignment-baseline", Reset, "baseline"),
    longhand<&S::baseline_source>("baseline-source", Reset, "auto"),
    longhand<&S::baseline_shift, parse_baseline_shift>("baseline-shift", Reset, "0"),
    longhand<&S::text_decoration_line, parse_text_decoration_line>("text-decoration-line", Reset, "none"),
    longhand<&S::text_decoration_style>("text-decoration-style", Reset, "solid"),
    longhand<&S::text_decoration_color, parse_color>("text-decoration-color", Reset, "currentcolor"),

    longhand<&S::display, parse_display>("display", Reset, "inline"),
    longhand<&S::position>("position", Reset, "static"),
    longhand<&S::float_side>("float", Reset, "none"),
    longhand<&S::clear>("clear", Reset, "none"),
    longhand<&S::box_sizing>("box-sizing", Reset, "content-box"),
    longhand<&S::object_fit>("object-fit", Reset, "fill"),
    longhand<&S::overflow_x, parse_overflow>("overflow-x", Reset, "visible"),
    longhand<&S::overflow_y, parse_overflow>("overflow-y", Reset, "visible"),
    longhand<&S::flex_direction>("flex-direction", Reset, "row"),
    longhand<&S::flex_wrap>("flex-wrap", Reset, "nowrap"),
    longhand<&S::justify_content, parse_justify_content>("justify-content", Reset, "normal"),
    longhand<&S::align_items, parse_align_items>("align-items", Reset, "normal"),

    longhand<&S::width, parse_size>("width", Reset, "auto"),
    longhand<&S::height, parse_size>("height", Reset, "auto"),
    longhand<&S::min_width, parse_size>("min-width", Reset, "auto"),
    longhand<&S::min_height, parse_size>("min-height", Reset, "auto"),
    longhand<&S::max_width, parse_max_size>("max-width", Reset, "none"),
    longhand<&S::max_height, parse_max_size>("max-height", Reset, "none"),
    longhand<&S::top, parse_offset>("top", Reset, "auto"),
    longhand<&S::right, parse_offset>("right", Reset, "auto"),
    longhand<&S::bottom, parse_offset>("bottom", Reset, "auto"),
    longhand<&S::left, parse_offset>("left", Reset, "auto"),
    longhand<&S::margin_top, parse_offset>("margin-top", Reset, "0"),
    longhand<&S::margin_right, parse_offset>("margin-right", Reset, "0"),
    longhand<&S::margin_bottom, parse_offset>("margin-bottom", Reset, "0"),
    longhand<&S::margin_left, parse_offset>("margin-left", Reset, "0"),
    longhand<&S::padding_top, parse_padding>("padding-top", Reset, "0"),
    longhand<&S::padding_right, parse_padding>("padding-right", Reset, "0"),
    longhand<&S::padding_bottom, parse_padding>("padding-bottom", Reset, "0"),
    longhand<&S::padding_left, parse_padding>("padding-left", Reset, "0"),

    longhand<&S::border_top_width, parse_border_width>("border-top-width", Reset, "medium"),
    longhand<&S::border_right_width, parse_border_width>("border-right-width", Reset, "medium"),
    longhand<&S::border_bottom_width, parse_border_width>("border-bottom-width", Reset, "medium"),
    longhand<&S::border_left_width, parse_border_width>("border-left-width", Reset, "medium"),
    longhand<&S::border_top_style>("border-top-style", Reset, "none"),
    longhand<&S::border_right_style>("border-right-style", Reset, "none"),
    longhand<&S::border_bottom_style>("border-bottom-style", Reset, "none"),
    longhand<&S::border_left_style>("border-left-style", Reset, "none"),
    longhand<&S::border_top_color, parse_color>("border-top-color", Reset, "currentcolor"),
    longhand<&S::border_right_color, parse_color>("border-right-color", Reset, "currentcolor"),
    longhand<&S::border_bottom_color, parse_color>("border-bottom-color", Reset, "currentcolor"),
    longhand<&S::border_left_color, parse_color>("border-left-color", Reset, "currentcolor"),
    longhand<&S::border_top_left_radius, parse_corner_radius>("border-top-left-radius", Reset, "0"),
    longhand<&S::border_top_right_radius, parse_corner_radius>("border-top-right-radius", Reset, "0"),
    longhand<&S::border_bottom_right_radius, parse_corner_radius>("border-bottom-right-radius", Reset, "0"),
    longhand<&S::border_bottom_left_radius, parse_corner_radius>("border-bottom-left-radius", Reset, "0"),

    longhand<&S::background_color, parse_color>("background-color", Reset, "transparent"),
    longhand<&S::background_image, parse_list<parse_image>>("background-image", Reset, "none"),
    longhand<&S::background_position_x, parse_list<parse_position_x>>("background-position-x", Reset, "0%"),
    longhand<&S::background_position_y, parse_list<parse_position_y>>("background-position-y", Reset, "0%"),
    longhand<&S::background_size, parse_list<parse_background_size>>("background-size", Reset, "auto"),
    longhand<&S::background_repeat, parse_list<parse_background_repeat>>("background-repeat", Reset, "repeat"),
    longhand<&S::background_attachment, parse_list<parse_keyword<BackgroundAttachment>>>(
        "background-attachment", Reset, "scroll"),
    longhand<&S::background_origin, parse_list<parse_background_origin>>("background-origin", Reset, "padding-box"),
    longhand<&S::background_clip, parse_list<parse_keyword<BackgroundBox>>>("background-clip", Reset, "border-box"),
    longhand<&S::background_blend_mode, parse_list<parse_keyword<BlendMode>>>("background-blend-mode", Reset, "normal"),

    longhand<&S::opacity, parse_opacity>("opacity", Reset, "1"),
    longhand<&S::box_shadow, parse_box_shadows>("box-shadow", Reset, "none"),
    longhand<&S::transform, parse_transform>("transform", Reset, "none"),
    longhand<&S::transform_origin, parse_transform_origin>("transform-origin", Reset, "50% 50% 0"),
    longhand<&S::rotate, parse_rotate>("rotate", Reset, "none"),
    longhand<&S::scale, parse_scale>("scale", Reset, "none"),
    longhand<&S::translate, parse_translate>("translate", Reset, "none"),
};
// clang-format on
static_assert(std::size(kLonghands) <= kMaxLonghands);

}  // namespace

// The span views a constant table, so it stays valid for the whole run and an index into it always
// means the same property. Within a group of sides, corners or axes, the number from
// physical_position() is the offset from the group's first entry: margin-inline-end in horizontal
// left-to-right text is 1, and margin-top plus 1 is margin-right. Moving or inserting an entry
// inside a group breaks that match. The table may not outgrow kMaxLonghands, which the assertion
// above enforces.
std::span<const Longhand> longhands() { return kLonghands; }

// The style in which no property has been declared. It depends on the device because the initial
// texts are parsed like any other value, in a context that holds it.
ComputedStyle initial_style(const Device& device) {
  ComputedStyle style;
  // One context serves all the entries. Of its environment the device alone is given, and the rest
  // keeps its defaults.
  ValueContext context{.environment = {.device = device}};
  for (const Longhand& each : kLonghands) {
    // The parser reads from this list, so the list is declared first and lives until the value has
    // been assigned.
    const TokenList tokens(each.initial);
    ValueParser parser(TokenStream(tokens.tokens()), context);
    // The result is not checked before it is stored, so a new entry needs an initial text that its
    // parser accepts.
    each.assign(style, each.parse(parser));
  }
  // Set after the loop, because assigning font-family replaces the whole member and the flag with
  // it. It marks a family that nobody declared, which the parsed text "serif" could not show, as a
  // sheet can write the same.
  style.font_family.is_initial = true;
  return style;
}

}  // namespace vesk::css
