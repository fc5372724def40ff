/*
 * Turns the tokens of the opacity, shadow and transform properties into computed values. Text and
 * box shadows share one chain of templates, picked at compile time by `ShadowKind`, that goes from
 * the list to a single shadow and then to its lengths. Transform functions are checked against a
 * table of signatures, and the angle of a plain rotation is all that is kept of them. The
 * individual properties `rotate`, `scale` and `translate` reuse the same argument takers but
 * report just whether a transform is specified.
 */
#include "css/values/effects.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "css/values/background.h"
#include "css/values/numeric.h"

namespace vesk::css {
namespace {

enum class ShadowKind : std::uint8_t { Text, Box };

// The two offsets are required, and blur and spread default to 0. Spread is tried after a blur
// alone, since lengths are told apart by position: in a box shadow `1px 2px 3px` sets the blur to
// 3 and leaves the spread at 0. For a text shadow a fourth length stays unread.
template <ShadowKind Kind>
std::optional<Shadow> parse_shadow_lengths(ValueParser& parser) {
  const std::optional<float> x = parse_length(parser);
  const std::optional<float> y = parse_length(parser);
  if (!x || !y) return std::nullopt;
  const std::optional<float> blur = parse_length<Range::NonNegative>(parser);
  const std::optional<float> spread = blur && Kind == ShadowKind::Box ? parse_length(parser) : std::nullopt;
  return Shadow{.offset_x = *x, .offset_y = *y, .blur = blur.value_or(0), .spread = spread.value_or(0)};
}

template <ShadowKind Kind>
std::optional<Shadow> parse_shadow(ValueParser& parser) {
  std::optional<Shadow> shadow;
  std::optional<Color> color;
  bool inset = false;
  // The body is empty because each condition takes a part as it tests for it. The parts may thus
  // come in either order, as in `red 1px 2px` and `1px 2px red`, and the loop ends at the first
  // token that fits none of them.
  while (parser.fill(shadow, parse_shadow_lengths<Kind>) || parser.fill(color, parse_color) ||
         (Kind == ShadowKind::Box && parser.flag(inset, "inset"))) {
  }
  if (!shadow) return std::nullopt;
  // A default `Color` has no absolute value, so a shadow without a colour means `currentcolor`.
  shadow->color = color.value_or(Color{});
  shadow->inset = inset;
  return shadow;
}

template <ShadowKind Kind>
std::optional<List<Shadow>> parse_shadows(ValueParser& parser) {
  return parser.take_keyword("none") ? List<Shadow>() : parse_list<parse_shadow<Kind>>(parser);
}

// One letter for each argument: number, fraction, length, length or percentage, angle, depth.
struct TransformFunction {
  // Separated by spaces; functions with the same signature share an entry.
  std::string_view names;
  std::string_view signature;
  // How many arguments may be left off the end: `translate` takes two and may omit one.
  std::size_t optional_arguments = 0;
};

constexpr TransformFunction kOtherTransformFunctions[] = {
    {"matrix", "nnnnnn"},   {"matrix3d", "nnnnnnnnnnnnnnnn"},
    {"translate", "pp", 1}, {"translatex translatey", "p"},
    {"translatez", "l"},    {"translate3d", "ppl"},
    {"scale", "ff", 1},     {"scalex scaley scalez", "f"},
    {"scale3d", "fff"},     {"rotatex rotatey skewx skewy", "a"},
    {"rotate3d", "nnna"},   {"skew", "aa", 1},
    {"perspective", "d"},
};

bool take_argument(ValueParser& parser, char kind) {
  switch (kind) {
    case 'n': return parse_number(parser).has_value();
    case 'f': return parse_fraction(parser).has_value();
    case 'l': return parse_length(parser).has_value();
    case 'p': return parse_length_percentage(parser).has_value();
    case 'a': return parse_angle_or_zero(parser).has_value();
    // The letter `d`, a depth, lands here: `none` or a length that is not negative.
    default: return parser.take_keyword("none") || parse_length<Range::NonNegative>(parser);
  }
}

// Takes as many arguments of the signature as there are, separated by white space, and counts them.
std::size_t take_arguments(ValueParser& parser, std::string_view signature) {
  std::size_t count = 0;
  while (count < signature.size() && take_argument(parser, signature[count])) ++count;
  return count;
}

// Checks arguments separated by commas. At least one is required, since the loop takes an argument
// before it looks for a comma. With `translate`, `10px` passes because 1 taken plus 1 optional
// reaches the signature's 2.
bool has_valid_arguments(ValueParser arguments, const TransformFunction& function) {
  std::size_t count = 0;
  do {
    // The count is compared first, so that a surplus argument is refused before the signature is
    // indexed past its end.
    if (count == function.signature.size() || !take_argument(arguments, function.signature[count++])) return false;
  } while (arguments.take(TokenType::Comma));
  return arguments.at_end() && count + function.optional_arguments >= function.signature.size();
}

std::optional<TransformOperation> parse_transform_operation(ValueParser& parser) {
  // These two are kept out of the table because their angle goes into the result.
  if (const Token* rotation = parser.take_function("rotate rotatez")) {
    const std::optional<float> degrees = parser.arguments_of(*rotation).entirely(parse_angle_or_zero);
    return degrees ? std::optional(TransformOperation{degrees}) : std::nullopt;
  }
  for (const TransformFunction& function : kOtherTransformFunctions) {
    const Token* token = parser.take_function(function.names);
    if (!token) continue;
    // A name stands in one entry alone, so bad arguments settle the matter and no later entry is
    // tried.
    return has_valid_arguments(parser.arguments_of(*token), function) ? std::optional(TransformOperation{})
                                                                      : std::nullopt;
  }
  return std::nullopt;
}

std::optional<IndividualTransform> specified_if(bool is_valid) {
  return is_valid ? std::optional(IndividualTransform::Specified) : std::nullopt;
}

// An axis is a letter or exactly three numbers. The numbers are taken as a trial, so that fewer
// than three do not count as an axis.
bool take_rotation_axis(ValueParser& parser) {
  return parser.take_keyword("x y z") ||
         parser.attempt([](ValueParser& trial) { return take_arguments(trial, "nnn") == 3; });
}

}  // namespace

std::optional<float> parse_opacity(ValueParser& parser) {
  const std::optional<float> opacity = parse_fraction(parser);
  // Values out of range are clamped, not refused: `150%` gives 1 and `-0.5` gives 0.
  return opacity ? std::optional(std::clamp(*opacity, 0.0f, 1.0f)) : std::nullopt;
}

std::optional<List<Shadow>> parse_text_shadows(ValueParser& parser) { return parse_shadows<ShadowKind::Text>(parser); }

std::optional<List<Shadow>> parse_box_shadows(ValueParser& parser) { return parse_shadows<ShadowKind::Box>(parser); }

std::optional<List<TransformOperation>> parse_transform(ValueParser& parser) {
  if (parser.take_keyword("none")) return List<TransformOperation>();
  std::vector<TransformOperation> operations;
  // Reads until the input ends, so one bad function, or anything that is no function, refuses the
  // whole value. Empty input is refused too.
  do {
    const std::optional<TransformOperation> operation = parse_transform_operation(parser);
    if (!operation) return std::nullopt;
    operations.push_back(*operation);
  } while (!parser.at_end());
  return List(std::move(operations));
}

std::optional<TransformOrigin> parse_transform_origin(ValueParser& parser) {
  // A copy that skips one token, made before the position is parsed. It marks where the parser
  // would stand after a single coordinate.
  ValueParser after_first = parser;
  after_first.next();
  const std::optional<Point> point = parse_short_position(parser);
  if (!point) return std::nullopt;
  // Compares the addresses of the next tokens, as both parsers walk the same ones. After `left`
  // they agree and z is 0; after `left 5px` they differ, and a length that follows is z.
  const bool has_two_coordinates = &parser.peek() != &after_first.peek();
  return TransformOrigin{point->x, point->y, has_two_coordinates ? parse_length(parser).value_or(0) : 0};
}

std::optional<IndividualTransform> parse_rotate(ValueParser& parser) {
  if (parser.take_keyword("none")) return IndividualTransform::None;
  const bool has_axis = take_rotation_axis(parser);
  const bool has_angle = parse_angle(parser).has_value();
  // The axis may stand on either side of the angle, but is looked for again only if none came
  // first. An axis without an angle is refused below.
  if (!has_axis) take_rotation_axis(parser);
  return specified_if(has_angle);
}

std::optional<IndividualTransform> parse_scale(ValueParser& parser) {
  return parser.take_keyword("none") ? IndividualTransform::None : specified_if(take_arguments(parser, "fff") > 0);
}

std::optional<IndividualTransform> parse_translate(ValueParser& parser) {
  // One to three values will do. The third has to be a length, so in `1px 2px 50%` the percentage
  // is left unread.
  return parser.take_keyword("none") ? IndividualTransform::None : specified_if(take_arguments(parser, "ppl") > 0);
}

}  // namespace vesk::css
