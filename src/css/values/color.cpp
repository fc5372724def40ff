/*
 * Turns CSS colours into absolute colours or `currentcolor`, and loosely written legacy colour
 * strings into RGB bytes. parse_absolute_color branches on the next token: hashes are read as
 * hexadecimal, names are looked up, and functions go to parse_color_function. That picks a table
 * entry with identify_function, reads the arguments by the entry's channels and converts them to
 * sRGB if the entry has a conversion. parse_legacy_color works on raw text instead of tokens and
 * makes a colour of nearly anything.
 */
#include "css/values/color.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <utility>

#include "base/ascii.h"
#include "base/number.h"
#include "base/utf8.h"
#include "css/values/named_colors.h"
#include "css/values/numeric.h"

namespace vesk::css {
namespace {

using Type = Quantity::Type;

// The range of a float rather than a double, because the components end up as floats.
constexpr double kUnbounded = std::numeric_limits<float>::max();

// How one argument of a colour function is read.
struct Channel {
  double full = 1;  // what 100% stands for
  double min = -kUnbounded;
  double max = kUnbounded;
  // A hue takes angles in place of percentages, and wraps around instead of being clamped.
  bool is_hue = false;
};

constexpr Channel kByte{255, 0, 255};
constexpr Channel kHundred{100, 0, 100};
constexpr Channel kUnit{1, 0, 1};
constexpr Channel kHue{.is_hue = true};
constexpr Channel kFree;

using Triple = std::array<double, 3>;

Triple rgb_to_srgb(Triple rgb) { return {rgb[0] / 255, rgb[1] / 255, rgb[2] / 255}; }

// CSS Color Level 4 §7.1.
Triple hsl_to_srgb(Triple hsl) {
  const double lightness = hsl[2] / 100;
  const double amplitude = hsl[1] / 100 * std::min(lightness, 1 - lightness);
  const auto channel = [&](double phase) {
    // The hue in steps of 30 degrees, shifted for the channel and wrapped at 12. For hue 0,
    // saturation 100 and lightness 50, k is 0, 8 and 4; the clamped terms are -1, 1 and 1, and the
    // result is red: 1, 0, 0.
    const double k = std::fmod(phase + hsl[0] / 30, 12);
    return lightness - amplitude * std::clamp(std::min(k - 3, 9 - k), -1.0, 1.0);
  };
  return {channel(0), channel(8), channel(4)};
}

// CSS Color Level 4 §8.1.
Triple hwb_to_srgb(Triple hwb) {
  // Whiteness and blackness that add up to more than 100 are scaled down to fit. 80 and 120 become
  // 0.4 and 0.6, which leaves no share for the hue and gives a grey of 0.4.
  const double total = std::max(100.0, hwb[1] + hwb[2]);
  const double white = hwb[1] / total;
  const double black = hwb[2] / total;
  Triple rgb = hsl_to_srgb({hwb[0], 100, 50});
  for (double& channel : rgb) channel = channel * (1 - white - black) + white;
  return rgb;
}

// One row describes a whole function: its spellings, how its arguments are read and what becomes
// of them. Without `to_srgb` the components are kept in `space` as they were read.
struct ColorFunction {
  std::string_view names;
  ColorSpace space;
  std::array<Channel, 3> channels;
  Triple (*to_srgb)(Triple) = nullptr;
  bool allows_commas = false;
};

// `Channel{125}` makes 100% stand for 125 but sets no limits, while `Channel{150, 0}` forbids
// negative values only.
constexpr ColorFunction kColorFunctions[] = {
    {"rgb rgba", ColorSpace::Srgb, {kByte, kByte, kByte}, rgb_to_srgb, true},
    {"hsl hsla", ColorSpace::Srgb, {kHue, kHundred, kHundred}, hsl_to_srgb, true},
    {"hwb", ColorSpace::Srgb, {kHue, kHundred, kHundred}, hwb_to_srgb},
    {"lab", ColorSpace::Lab, {kHundred, Channel{125}, Channel{125}}},
    {"lch", ColorSpace::Lch, {kHundred, Channel{150, 0}, kHue}},
    {"oklab", ColorSpace::Oklab, {kUnit, Channel{0.4}, Channel{0.4}}},
    {"oklch", ColorSpace::Oklch, {kUnit, Channel{0.4, 0}, kHue}},
};

constexpr std::pair<std::string_view, ColorSpace> kPredefinedSpaces[] = {
    {"srgb", ColorSpace::Srgb},
    {"srgb-linear", ColorSpace::SrgbLinear},
    {"display-p3", ColorSpace::DisplayP3},
    {"display-p3-linear", ColorSpace::DisplayP3Linear},
    {"a98-rgb", ColorSpace::A98Rgb},
    {"prophoto-rgb", ColorSpace::ProphotoRgb},
    {"rec2020", ColorSpace::Rec2020},
    {"xyz-d50", ColorSpace::XyzD50},
    {"xyz xyz-d65", ColorSpace::XyzD65},
};

struct Argument {
  double value = 0;
  bool is_none = false;
  bool is_percentage = false;
};

std::optional<Argument> parse_argument(ValueParser& parser, const Channel& channel) {
  // The value stays 0, which is what the conversions to sRGB then work with.
  if (parser.take_keyword("none")) return Argument{.is_none = true};
  const std::optional<Quantity> quantity = parse_quantity(parser);
  if (!quantity) return std::nullopt;
  // Plain numbers fit every channel. Beyond those a hue takes only angles and the others only
  // percentages.
  if (quantity->type != Type::Number && quantity->type != (channel.is_hue ? Type::Angle : Type::Percentage)) {
    return std::nullopt;
  }
  const bool is_percentage = quantity->type == Type::Percentage;
  // Percentages are fractions of `full`: 50% of a byte channel is 127.5.
  const double value = to_finite_float(is_percentage ? quantity->value * channel.full : quantity->value);
  // Brings the hue into one turn: -30 becomes 330, and 540 becomes 180.
  if (channel.is_hue) return Argument{.value = value - 360 * std::floor(value / 360)};
  return Argument{.value = std::clamp(value, channel.min, channel.max), .is_percentage = is_percentage};
}

// With commas nothing may be `none`; rgb() takes only numbers or only percentages, and hsl() only percentages.
bool fits_comma_syntax(const ColorFunction& function, const std::array<Argument, 4>& arguments) {
  if (!function.allows_commas || std::ranges::any_of(arguments, &Argument::is_none)) return false;
  // A hue never counts as a percentage, so hsl() has to ask for percentages outright. In rgb() the
  // first argument decides, and `rgb(10%, 20, 30)` fails.
  const bool wants_percentages = function.channels[0].is_hue || arguments[0].is_percentage;
  return arguments[1].is_percentage == wants_percentages && arguments[2].is_percentage == wants_percentages;
}

// The three components, then alpha.
std::optional<std::array<Argument, 4>> parse_arguments(ValueParser& parser, const ColorFunction& function) {
  // Alpha is 1 unless given.
  std::array<Argument, 4> arguments{{{}, {}, {}, {.value = 1}}};
  bool has_commas = false;
  for (std::size_t i = 0; i < 3; ++i) {
    const bool has_comma = i > 0 && parser.take(TokenType::Comma);
    // What separates the first two components sets the style for the rest, so `1, 2 3` and `1 2,
    // 3` both fail.
    if (i == 1) has_commas = has_comma;
    const std::optional<Argument> argument = parse_argument(parser, function.channels[i]);
    if (!argument || has_comma != has_commas) return std::nullopt;
    arguments[i] = *argument;
  }
  // Alpha follows a comma in the comma syntax and a slash otherwise.
  if (has_commas ? parser.take(TokenType::Comma) != nullptr : parser.take_delim('/')) {
    const std::optional<Argument> alpha = parse_argument(parser, kUnit);
    if (!alpha) return std::nullopt;
    arguments[3] = *alpha;
  }
  if (!parser.at_end() || (has_commas && !fits_comma_syntax(function, arguments))) return std::nullopt;
  return arguments;
}

// Takes the parser by reference because color() names its space as the first argument. That
// keyword is consumed here, which leaves the parser at the first component.
std::optional<ColorFunction> identify_function(std::string_view name, ValueParser& arguments) {
  for (const ColorFunction& function : kColorFunctions) {
    if (find_keyword(function.names, name)) return function;
  }
  if (!find_keyword("color", name)) return std::nullopt;
  for (const auto& [names, space] : kPredefinedSpaces) {
    // The components of color() are not clamped, so values outside 0 to 1 survive; 100% stands for
    // 1.
    if (arguments.take_keyword(names)) return ColorFunction{name, space, {kFree, kFree, kFree}};
  }
  return std::nullopt;
}

std::optional<AbsoluteColor> parse_color_function(std::string_view name, ValueParser parser) {
  // Must run before parse_arguments, which needs both the channels and the position this leaves
  // the parser at.
  const std::optional<ColorFunction> function = identify_function(name, parser);
  const auto arguments = function ? parse_arguments(parser, *function) : std::nullopt;
  if (!arguments) return std::nullopt;

  const auto& [first, second, third, alpha] = *arguments;
  AbsoluteColor color{.space = function->space, .alpha = to_finite_float(alpha.value)};
  Triple components{first.value, second.value, third.value};
  // The conversions mix the components, so a `none` among them no longer belongs to any one
  // channel. Its flag is dropped and it counts as 0; the other spaces keep their flags.
  if (function->to_srgb) {
    components = function->to_srgb(components);
  } else {
    color.is_none = {first.is_none, second.is_none, third.is_none, alpha.is_none};
  }
  std::ranges::transform(components, color.components.begin(), to_finite_float);
  return color;
}

AbsoluteColor from_bytes(Rgb rgb, std::uint8_t alpha = 255) {
  const auto scale = [](std::uint8_t byte) { return static_cast<float>(byte) / 255; };
  return {.components = {scale(rgb.red), scale(rgb.green), scale(rgb.blue)}, .alpha = scale(alpha)};
}

bool is_hexadecimal(std::string_view digits) { return std::ranges::all_of(digits, is_ascii_hex_digit<char>); }

// The fallback to 0 is not expected to matter, since callers pass only digits already known to be
// hexadecimal.
std::uint8_t hex_byte(std::string_view digits) { return parse_integer<std::uint8_t>(digits, 16).value_or(0); }

// `f` becomes `ff`, or 255.
std::uint8_t doubled_hex_digit(char digit) { return hex_byte(std::string(2, digit)); }

std::optional<AbsoluteColor> parse_hex_color(std::string_view digits) {
  const std::size_t size = digits.size();
  if ((size != 3 && size != 4 && size != 6 && size != 8) || !is_hexadecimal(digits)) return std::nullopt;
  const auto byte = [&](std::size_t i) {
    // Short forms double each digit, so `#abc` equals `#aabbcc`.
    return size <= 4 ? doubled_hex_digit(digits[i]) : hex_byte(digits.substr(2 * i, 2));
  };
  // Lengths 4 and 8 carry alpha; 3 and 6 are opaque.
  return from_bytes({byte(0), byte(1), byte(2)}, size % 4 == 0 ? byte(3) : 255);
}

std::optional<AbsoluteColor> parse_absolute_color(ValueParser& parser) {
  if (parser.take_keyword("transparent")) return AbsoluteColor{.alpha = 0};
  const Token& token = parser.next();
  if (token.type == TokenType::Hash) return parse_hex_color(token.value);
  if (token.type == TokenType::Function) return parse_color_function(token.value, parser.arguments_of(token));
  if (token.type != TokenType::Ident) return std::nullopt;
  // Named colours are looked up before system colours.
  std::optional<Rgb> rgb = find_named_color(token.value);
  if (!rgb) rgb = find_system_color(token.value);
  return rgb ? std::optional(from_bytes(*rgb)) : std::nullopt;
}

// Any text as hexadecimal digits, a multiple of three of them.
std::string legacy_digits(std::string_view text) {
  constexpr std::size_t kMaxLength = 128;
  std::string digits;
  for (const Utf8Char c : Chars(text)) {
    // A character beyond U+FFFF counts as two, as it would in UTF-16. Anything but a hexadecimal
    // digit becomes 0.
    digits.append(c.value > 0xFFFF ? 2 : 1, is_ascii_hex_digit(c.value) ? static_cast<char>(c.value) : '0');
    if (digits.size() >= kMaxLength) break;
  }
  // The last character may have added two digits, hence the cut to 128. A leading `#` counts
  // towards that limit: the loop turned it into a 0, which is dropped only now.
  digits = digits.substr(0, kMaxLength).substr(text.starts_with('#') ? 1 : 0);
  while (digits.empty() || digits.size() % 3 != 0) digits += '0';
  return digits;
}

}  // namespace

std::optional<Color> parse_color(ValueParser& parser) {
  // A Color without an absolute colour stands for `currentcolor`.
  if (parser.take_keyword("currentcolor")) return Color{};
  const std::optional<AbsoluteColor> color = parse_absolute_color(parser);
  return color ? std::optional(Color{color}) : std::nullopt;
}

std::optional<AbsoluteColor> parse_text_color(ValueParser& parser) {
  // Here `currentcolor` resolves at once to the environment's colour, whereas parse_color keeps it
  // symbolic.
  if (parser.take_keyword("currentcolor")) return parser.environment().color;
  return parse_absolute_color(parser);
}

std::optional<Rgb> parse_legacy_color(std::string_view text) {
  // Tested before trimming: text of spaces alone gets past this and ends up black, from the digits
  // `000`.
  if (text.empty()) return std::nullopt;
  text = trim_ascii_whitespace(text);
  if (equals_ignoring_ascii_case(text, "transparent")) return std::nullopt;
  if (const std::optional<Rgb> named = find_named_color(text)) return named;
  // Only with the `#` are three digits doubled. A bare `abc` takes the path below and gives the
  // bytes 0x0a, 0x0b and 0x0c.
  if (text.size() == 4 && text.front() == '#' && is_hexadecimal(text.substr(1))) {
    return Rgb{doubled_hex_digit(text[1]), doubled_hex_digit(text[2]), doubled_hex_digit(text[3])};
  }

  const std::string digits = legacy_digits(text);
  const std::size_t length = digits.size() / 3;
  // The digits are split into three equal parts, of which only the last eight digits count.
  // `chucknorris` becomes `c00c00000000`, so the parts are `c00c`, `0000` and `0000`, and their
  // first two digits give 192, 0, 0.
  std::size_t skipped = length > 8 ? length - 8 : 0;
  // Reads `skipped` by reference, so the loop below moves the two-digit window in all three parts
  // together. It drops leading zeros only while the three parts share them and more than two
  // digits remain.
  const auto component = [&](std::size_t i) {
    return std::string_view(digits).substr(i * length, length).substr(skipped, 2);
  };
  while (length - skipped > 2 && component(0)[0] == '0' && component(1)[0] == '0' && component(2)[0] == '0') ++skipped;
  return Rgb{hex_byte(component(0)), hex_byte(component(1)), hex_byte(component(2))};
}

}  // namespace vesk::css
