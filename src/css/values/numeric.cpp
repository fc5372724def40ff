/*
 * Parses numbers, percentages, dimensions and math functions, and reduces them to finite floats in
 * canonical units. A literal or function first becomes a `Quantity` in double precision, through
 * `Calculator` when it is nested. `parse_typed` then checks its type and range and narrows it, and
 * the public parsers are mostly thin wrappers around that. Lengths mixed with percentages keep two
 * parts, since the basis is unknown, unless the caller supplies one. Parsers that refuse a value
 * leave the input where it was, so that callers can try alternatives in turn.
 */
#include "css/values/numeric.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string_view>
#include <vector>

namespace vesk::css {
namespace {

using Type = Quantity::Type;

// A unit with a fixed ratio to the canonical unit of its type: px, deg or dppx. `names` lists
// spellings separated by spaces, and `size` is the worth of one unit, so 12pt is 12 * 96 / 72 =
// 16px.
struct AbsoluteUnit {
  std::string_view names;
  Type type;
  double size;
};

constexpr AbsoluteUnit kAbsoluteUnits[] = {
    {"px", Type::Length, 1},
    {"pt", Type::Length, 96.0 / 72},
    {"pc", Type::Length, 16},
    {"in", Type::Length, 96},
    {"cm", Type::Length, 96 / 2.54},
    {"mm", Type::Length, 96 / 25.4},
    {"q", Type::Length, 96 / 101.6},
    {"deg", Type::Angle, 1},
    {"grad", Type::Angle, 0.9},
    {"rad", Type::Angle, 180 / std::numbers::pi},
    {"turn", Type::Angle, 360},
    {"dppx x", Type::Resolution, 1},
    {"dpi", Type::Resolution, 1.0 / 96},
    {"dpcm", Type::Resolution, 2.54 / 96},
};

// A unit whose worth in px depends on the environment, and so is computed at each use.
struct RelativeUnit {
  std::string_view names;
  double (*px)(const Environment&);
};

// A length is used as it is; a number or `normal` multiplies the font size. At 20px, `normal`
// gives 24px.
double line_height_px(LineHeight line_height, double font_size) {
  constexpr double kNormalLineHeight = 1.2;
  if (line_height.kind == LineHeight::Kind::Length) return line_height.value;
  return font_size * (line_height.kind == LineHeight::Kind::Number ? line_height.value : kNormalLineHeight);
}

// No font is consulted: the metrics are the fallbacks of CSS Values Level 4 §6.1.1, with an ascent of 0.8em.
constexpr RelativeUnit kRelativeUnits[] = {
    {"em ic", [](const Environment& e) { return double{e.font_size}; }},
    {"ex ch", [](const Environment& e) { return e.font_size * 0.5; }},
    {"cap", [](const Environment& e) { return e.font_size * 0.8; }},
    {"rem ric", [](const Environment& e) { return double{e.root_font_size}; }},
    {"rex rch", [](const Environment& e) { return e.root_font_size * 0.5; }},
    {"rcap", [](const Environment& e) { return e.root_font_size * 0.8; }},
    {"lh", [](const Environment& e) { return line_height_px(e.line_height, e.font_size); }},
    {"rlh", [](const Environment& e) { return line_height_px(e.root_line_height, e.root_font_size); }},
    {"vw svw lvw dvw", [](const Environment& e) { return e.device.width / 100.0; }},
    {"vh svh lvh dvh", [](const Environment& e) { return e.device.height / 100.0; }},
    {"vi svi lvi dvi", [](const Environment& e) { return (e.is_vertical ? e.device.height : e.device.width) / 100.0; }},
    {"vb svb lvb dvb", [](const Environment& e) { return (e.is_vertical ? e.device.width : e.device.height) / 100.0; }},
    {"vmin svmin lvmin dvmin", [](const Environment& e) { return std::min(e.device.width, e.device.height) / 100.0; }},
    {"vmax svmax lvmax dvmax", [](const Environment& e) { return std::max(e.device.width, e.device.height) / 100.0; }},
};

// For a dimension token, `value` holds the unit and `number` the amount. With a device 400px wide,
// `5vw` is 5 * 400 / 100 = 20px. A unit in neither table refuses the value.
std::optional<Quantity> resolve_dimension(const Token& token, const ValueParser& parser) {
  for (const AbsoluteUnit& unit : kAbsoluteUnits) {
    if (find_keyword(unit.names, token.value)) return Quantity{unit.type, token.number * unit.size};
  }
  for (const RelativeUnit& unit : kRelativeUnits) {
    if (find_keyword(unit.names, token.value)) {
      return Quantity{Type::Length, token.number * unit.px(parser.environment())};
    }
  }
  return std::nullopt;
}

constexpr bool is_length_or_percentage(Type type) {
  return type == Type::Length || type == Type::Percentage || type == Type::LengthAndPercentage;
}

// The type of a sum or comparison.
std::optional<Type> common_type(Type a, Type b) {
  if (a == b) return a;
  // Covers `10px + 5%` as well as a further term added to such a mixture.
  if (is_length_or_percentage(a) && is_length_or_percentage(b)) return Type::LengthAndPercentage;
  return std::nullopt;
}

// Scales both parts, so twice `10px + 5%` is `20px + 10%`. The type and `is_sum` are kept.
Quantity scaled(Quantity quantity, double factor) {
  quantity.value *= factor;
  quantity.fraction *= factor;
  return quantity;
}

std::optional<Quantity> multiply(Quantity a, Quantity b) {
  // One side must be a plain number, since `2px * 3px` would be an area.
  if (a.type != Type::Number && b.type != Type::Number) return std::nullopt;
  return a.type == Type::Number ? scaled(b, a.value) : scaled(a, b.value);
}

std::optional<Quantity> divide(Quantity a, Quantity b) {
  if (b.type != Type::Number) return std::nullopt;
  // Spelled out because the language leaves division by zero undefined. The sign of the zero
  // counts, so 1 / -0 is negative infinity. 0 / 0 becomes zero times infinity, which is NaN and
  // turns into 0 in `to_finite_float`.
  if (b.value == 0) return scaled(a, std::copysign(std::numeric_limits<double>::infinity(), b.value));
  return Quantity{a.type, a.value / b.value, a.fraction / b.value, a.is_sum};
}

// A length, a percentage or a sum of both, as the parts of a sum.
Quantity as_sum(Quantity quantity) {
  // A lone percentage keeps its fraction in `value`, and it has to move to `fraction` before it
  // can be added to a length.
  if (quantity.type == Type::Percentage) return {Type::LengthAndPercentage, 0, quantity.value};
  quantity.type = Type::LengthAndPercentage;
  return quantity;
}

// `type` must be the common type of both operands, and `sign` is 1 or -1. For `10px + 5% - 2px`
// the parts go from 10 and 0.05 to 8 and 0.05.
Quantity add(Quantity total, Quantity term, Type type, double sign) {
  if (type != Type::LengthAndPercentage) return Quantity{type, total.value + sign * term.value};
  const Quantity a = as_sum(total);
  const Quantity b = as_sum(term);
  // One operand that is no sum spoils the result: `min(10px, 5%) + 2px` cannot be split into a
  // length and a fraction.
  return {type, a.value + sign * b.value, a.fraction + sign * b.fraction, a.is_sum && b.is_sum};
}

// Evaluates while it parses. It recurses only into blocks and functions, whose depth the tokenizer has bounded.
class Calculator {
 public:
  // With a basis, percentages turn into lengths as they are read, so no mixture arises.
  explicit Calculator(std::optional<float> percent_basis) : percent_basis_(percent_basis) {}

  // Moves past a token even when it refuses it, so `parse_quantity` wraps it in a trial. It is
  // also the entry point, which keeps bare constants and parentheses out of reach except inside a
  // function.
  std::optional<Quantity> literal_or_function(ValueParser& parser) const {
    const Token& token = parser.next();
    switch (token.type) {
      case TokenType::Number: return Quantity{Type::Number, token.number};
      case TokenType::Percentage:
        // With a basis of 16, `150%` is 24px.
        if (percent_basis_) return Quantity{Type::Length, token.number * *percent_basis_ / 100};
        return Quantity{Type::Percentage, token.number / 100};
      case TokenType::Dimension: return resolve_dimension(token, parser);
      case TokenType::Function: return function(token.value, parser.arguments_of(token));
      default: return std::nullopt;
    }
  }

 private:
  // Handles every math function alike: each argument is a full sum, all of them must share a
  // common type, and `apply` then reduces the values to one.
  std::optional<Quantity> function(std::string_view name, ValueParser arguments) const {
    if (!find_keyword("calc -webkit-calc min max clamp", name)) return std::nullopt;
    std::optional<Type> type;
    std::vector<double> values;
    std::optional<Quantity> first;
    do {
      const std::optional<Quantity> argument = sum(arguments);
      if (!argument) return std::nullopt;
      // In the first round the type is compared with itself and so passes.
      type = common_type(type.value_or(argument->type), argument->type);
      if (!type) return std::nullopt;
      values.push_back(argument->value);
      if (!first) first = argument;
    } while (arguments.take(TokenType::Comma));
    // Leftover tokens refuse the function. For mixed types the number from `apply` is meaningless
    // and goes unused, but the call still checks how many arguments there are.
    const std::optional<double> value = arguments.at_end() ? apply(name, values) : std::nullopt;
    if (!value) return std::nullopt;
    // A comparison of lengths with percentages cannot be made before the basis is known.
    if (*type == Type::LengthAndPercentage) {
      // A single argument, as in `calc(10px + 5%)`, keeps its parts. With several, the result is
      // marked as no sum and carries no value.
      Quantity mixed = as_sum(*first);
      if (values.size() > 1) mixed = {*type, 0, 0, false};
      return mixed;
    }
    return Quantity{*type, *value};
  }

  // There is at least one value, as the caller adds one before it looks for a comma; taking the
  // minimum of none would be undefined.
  static std::optional<double> apply(std::string_view name, const std::vector<double>& values) {
    if (find_keyword("min", name)) return std::ranges::min(values);
    if (find_keyword("max", name)) return std::ranges::max(values);
    // The names left over are the spellings of `calc`, which takes exactly one argument.
    if (!find_keyword("clamp", name)) return values.size() == 1 ? std::optional(values[0]) : std::nullopt;
    // The lower bound wins when the bounds cross: `clamp(10px, 5px, 3px)` gives max(10, min(5, 3))
    // = 10px.
    return values.size() == 3 ? std::optional(std::max(values[0], std::min(values[1], values[2]))) : std::nullopt;
  }

  // "+" and "-" need white space on both sides.
  std::optional<Quantity> sum(ValueParser& parser) const {
    std::optional<Quantity> total = product(parser);
    while (total && parser.skip_whitespace()) {
      const double sign = parser.take_delim('+') ? 1 : parser.take_delim('-') ? -1 : 0;
      // No operator follows, so what comes next is left to the caller, which expects a comma or
      // the end. `1px -2px` fails that way, because `-2px` is a single token.
      if (sign == 0) break;
      const std::optional<Quantity> term = parser.skip_whitespace() ? product(parser) : std::nullopt;
      const std::optional<Type> type = term ? common_type(total->type, term->type) : std::nullopt;
      // Reached when white space or a term is missing after the sign, and when the types do not
      // mix, as in `1px + 2`.
      if (!type) return std::nullopt;
      total = add(*total, *term, *type, sign);
    }
    return total;
  }

  std::optional<Quantity> product(ValueParser& parser) const {
    std::optional<Quantity> total = operand(parser);
    // Works from left to right, so `12px / 2 * 3` is 18px. It runs inside `sum`, which makes these
    // operators bind tighter than addition.
    while (total) {
      const bool is_division = parser.take_delim('/');
      if (!is_division && !parser.take_delim('*')) break;
      const std::optional<Quantity> factor = operand(parser);
      if (!factor) return std::nullopt;
      total = is_division ? divide(*total, *factor) : multiply(*total, *factor);
    }
    return total;
  }

  std::optional<Quantity> operand(ValueParser& parser) const {
    using Limits = std::numeric_limits<double>;
    // In the order of the keywords below, whose index picks the constant.
    constexpr double kConstants[] = {std::numbers::e, std::numbers::pi, Limits::infinity(), -Limits::infinity(),
                                     Limits::quiet_NaN()};
    if (const auto constant = parser.take_keyword("e pi infinity -infinity nan")) {
      return Quantity{Type::Number, kConstants[*constant]};
    }
    // Parentheses act as a nested `calc()`, so they too hold exactly one sum.
    if (const Token* block = parser.take(TokenType::ParenBlock)) return function("calc", parser.arguments_of(*block));
    return literal_or_function(parser);
  }

  std::optional<float> percent_basis_;
};

// Looks at the token itself, so `calc(0)` does not count and is refused where a length is wanted.
bool is_bare_zero(const Token& token) { return token.type == TokenType::Number && token.number == 0; }

// The sign of a literal is judged as it is written: a negative multiple of a font size of zero is invalid too.
std::optional<float> parse_typed(ValueParser& parser, Type type, Range range,
                                 std::optional<float> percent_basis = std::nullopt) {
  if (range == Range::NonNegative && parser.peek().number < 0) return std::nullopt;
  // Zero is the one number that may stand for a length without a unit.
  if (type == Type::Length && is_bare_zero(parser.peek())) {
    parser.next();
    return 0.0f;
  }
  // A value of another type is given back, which lets `parse_fraction` try a percentage after a
  // number has failed.
  return parser.attempt([&](ValueParser& trial) -> std::optional<float> {
    const std::optional<Quantity> quantity = parse_quantity(trial, percent_basis);
    if (!quantity || quantity->type != type) return std::nullopt;
    const float value = to_finite_float(quantity->value);
    // A negative result can still come from a calculation here, and is raised to 0: `calc(-5px)`
    // is valid where `-5px` is not.
    return range == Range::NonNegative ? std::max(0.0f, value) : value;
  });
}

}  // namespace

std::optional<Quantity> parse_quantity(ValueParser& parser, std::optional<float> percent_basis) {
  return parser.attempt([&](ValueParser& trial) { return Calculator(percent_basis).literal_or_function(trial); });
}

float to_finite_float(double value) {
  constexpr double kLargest = std::numeric_limits<float>::max();
  // The clamp comes before the cast, because converting a double beyond the range of float is
  // undefined. Infinity becomes the largest float.
  return std::isnan(value) ? 0 : static_cast<float>(std::clamp(value, -kLargest, kLargest));
}

template <Range Allowed>
std::optional<float> parse_number(ValueParser& parser) {
  return parse_typed(parser, Type::Number, Allowed);
}

template <Range Allowed>
std::optional<float> parse_length(ValueParser& parser) {
  return parse_typed(parser, Type::Length, Allowed);
}

// Tries the plain types first and a mixture last. `calc(100% - 20px)` fails as a length and as a
// percentage, then becomes a sum of -20px and a fraction of 1.
template <Range Allowed>
std::optional<LengthPercentage> parse_length_percentage(ValueParser& parser) {
  if (const auto px = parse_length<Allowed>(parser)) return LengthPercentage::length(*px);
  if (const auto fraction = parse_typed(parser, Type::Percentage, Allowed)) {
    return LengthPercentage::percentage(*fraction);
  }
  return parser.attempt([&](ValueParser& trial) -> std::optional<LengthPercentage> {
    if (Allowed == Range::NonNegative && trial.peek().number < 0) return std::nullopt;
    const std::optional<Quantity> quantity = parse_quantity(trial);
    if (!quantity || quantity->type != Type::LengthAndPercentage) return std::nullopt;
    if (!quantity->is_sum) return LengthPercentage::calc();
    // The parts are not limited to the allowed range, as the sign of the whole depends on a basis
    // that is not known yet.
    return LengthPercentage::sum(to_finite_float(quantity->value), to_finite_float(quantity->fraction));
  });
}

// The template bodies stand in this source file, so each instantiation that other sources use has
// to be listed here or they will not link.
template std::optional<float> parse_number<Range::Any>(ValueParser&);
template std::optional<float> parse_number<Range::NonNegative>(ValueParser&);
template std::optional<float> parse_length<Range::Any>(ValueParser&);
template std::optional<float> parse_length<Range::NonNegative>(ValueParser&);
template std::optional<LengthPercentage> parse_length_percentage<Range::Any>(ValueParser&);
template std::optional<LengthPercentage> parse_length_percentage<Range::NonNegative>(ValueParser&);

// Returns a fraction: `50%` gives 0.5.
std::optional<float> parse_percentage(ValueParser& parser) { return parse_typed(parser, Type::Percentage, Range::Any); }

std::optional<float> parse_fraction(ValueParser& parser) {
  const std::optional<float> number = parse_number(parser);
  // Both forms share one scale, so `0.5` and `50%` give the same result.
  return number ? number : parse_percentage(parser);
}

std::optional<float> parse_angle(ValueParser& parser) { return parse_typed(parser, Type::Angle, Range::Any); }

std::optional<float> parse_angle_or_zero(ValueParser& parser) {
  // Only a literal zero may go without its unit; any other plain number is refused by
  // `parse_angle`.
  return is_bare_zero(parser.peek()) ? parse_number(parser) : parse_angle(parser);
}

std::optional<float> parse_font_relative_length(ValueParser& parser) {
  if (const auto px = parse_length<Range::NonNegative>(parser)) return px;
  // With the font size as basis, percentages and mixtures become lengths: at 16px, `calc(100% +
  // 2px)` is 18px.
  return parse_typed(parser, Type::Length, Range::NonNegative, parser.environment().font_size);
}

}  // namespace vesk::css
