/*
 * Parses an image value into `none`, a URL or the mere fact that an image is generated. URLs are
 * resolved against the parser's base while parsing. The linear, radial and conic gradients share
 * one checker, `is_valid_gradient`, which is handed a `GradientGrammar` with the two steps that
 * differ between them. The geometry steps report nothing: what they cannot read stays in place and
 * makes the checker fail.
 */
#include "css/values/image.h"

#include <cstddef>
#include <string_view>

#include "css/url.h"
#include "css/values/background.h"
#include "css/values/numeric.h"

namespace vesk::css {
namespace {

constexpr std::string_view kLinearGradients = "linear-gradient repeating-linear-gradient";
constexpr std::string_view kRadialGradients = "radial-gradient repeating-radial-gradient";
constexpr std::string_view kConicGradients = "conic-gradient repeating-conic-gradient";
// Any arguments make these valid.
constexpr std::string_view kOtherImages =
    "image-set -webkit-image-set cross-fade -webkit-cross-fade -webkit-gradient -webkit-linear-gradient "
    "-webkit-repeating-linear-gradient -webkit-radial-gradient -webkit-repeating-radial-gradient";

// Nothing of a gradient is kept. It is still checked, since a malformed one must leave an earlier declaration in force.
struct GradientGrammar {
  // Takes what describes the shape or direction, if present. All of it is optional, hence no
  // result.
  void (*skip_geometry)(ValueParser&);
  // Takes one position along the gradient: a length or percentage, or for conic gradients an angle
  // or percentage.
  bool (*take_stop_position)(ValueParser&);
};

bool take_length_percentage(ValueParser& parser) { return parse_length_percentage(parser).has_value(); }
bool take_angle_percentage(ValueParser& parser) { return parse_angle_or_zero(parser) || parse_percentage(parser); }

void skip_centre(ValueParser& parser) {
  // `at` without a valid position after it is not taken, and the checker then stops at it.
  parser.attempt([](ValueParser& trial) { return trial.take_keyword("at") && parse_position(trial); });
}

void skip_linear_geometry(ValueParser& parser) {
  if (parse_angle_or_zero(parser)) return;
  parser.attempt([](ValueParser& trial) {
    if (!trial.take_keyword("to")) return false;
    bool horizontal = false;
    bool vertical = false;
    // The sides may come in either order, as in `to top left` or `to left top`.
    while (trial.flag(horizontal, "left right") || trial.flag(vertical, "top bottom")) {
    }
    // Refuses a bare `to`.
    return horizontal || vertical;
  });
}

void skip_radial_geometry(ValueParser& parser) {
  const bool has_shape = parser.take_keyword("circle ellipse").has_value();
  // A size is either a keyword or one or two lengths. The lengths are tried only when no keyword
  // was found, and the second only after a first.
  if (!parser.take_keyword("closest-side closest-corner farthest-side farthest-corner") &&
      take_length_percentage(parser)) {
    take_length_percentage(parser);
  }
  // The shape may also follow the size, as in `10px circle`, but is not looked for again if it
  // came first.
  if (!has_shape) parser.take_keyword("circle ellipse");
  skip_centre(parser);
}

void skip_conic_geometry(ValueParser& parser) {
  parser.attempt([](ValueParser& trial) { return trial.take_keyword("from") && parse_angle_or_zero(trial); });
  skip_centre(parser);
}

void skip_interpolation_method(ValueParser& parser) {
  parser.attempt([](ValueParser& trial) {
    if (!trial.take_keyword("in") || !trial.take(TokenType::Ident)) return false;
    // A direction must be followed by `hue`: `in hsl longer hue` passes and `in hsl longer` does
    // not. Without a direction the colour space is enough.
    return !trial.take_keyword("shorter longer increasing decreasing") || trial.take_keyword("hue");
  });
}

bool is_valid_gradient(ValueParser arguments, const GradientGrammar& grammar) {
  // Remembered to learn whether anything was taken ahead of the stops. The interpolation method
  // may stand before or after the geometry, so it is tried on both sides.
  const Token* start = &arguments.peek();
  skip_interpolation_method(arguments);
  grammar.skip_geometry(arguments);
  skip_interpolation_method(arguments);
  // A comma is needed only after such a prelude: `to left, red, blue` has one, while `red, blue`
  // starts with its first stop.
  if (&arguments.peek() != start && !arguments.take(TokenType::Comma)) return false;

  // A position without a colour is a hint, and stands between two stops.
  bool follows_stop = false;
  do {
    if (arguments.attempt(parse_color)) {
      // A stop may have two positions, as in `red 10% 20%`.
      if (grammar.take_stop_position(arguments)) grammar.take_stop_position(arguments);
      follows_stop = true;
    } else if (follows_stop && grammar.take_stop_position(arguments)) {
      // Clearing the flag forbids two hints in a row and a hint at the end. `red, 30%, blue`
      // passes; `red, 30%, 40%, blue` fails at `40%`, and `red, 30%` fails after the loop.
      follows_stop = false;
    } else {
      return false;
    }
  } while (arguments.take(TokenType::Comma));
  return follows_stop && arguments.at_end();
}

bool take_generated_image(ValueParser& parser) {
  if (const Token* linear = parser.take_function(kLinearGradients)) {
    return is_valid_gradient(parser.arguments_of(*linear), {skip_linear_geometry, take_length_percentage});
  }
  if (const Token* radial = parser.take_function(kRadialGradients)) {
    return is_valid_gradient(parser.arguments_of(*radial), {skip_radial_geometry, take_length_percentage});
  }
  if (const Token* conic = parser.take_function(kConicGradients)) {
    return is_valid_gradient(parser.arguments_of(*conic), {skip_conic_geometry, take_angle_percentage});
  }
  const Token* other = parser.take_function(kOtherImages);
  // Just the presence of some argument is checked, so an empty pair of parentheses is refused.
  return other && !TokenStream::inside(*other).at_end();
}

// An empty URL names nothing, rather than the sheet itself (CSS Values Level 4 §4.5.1.2).
Image resolve(std::string_view url, const Url* base) {
  if (url.empty()) return {Image::Kind::UnresolvedUrl};
  const auto resolved = Url::parse(url, base);
  // A URL that cannot be parsed still yields an image, so the declaration stays valid and does not
  // give way to an earlier one.
  return resolved ? Image{Image::Kind::Url, resolved->href()} : Image{Image::Kind::UnresolvedUrl};
}

}  // namespace

std::optional<Image> parse_image(ValueParser& parser) {
  if (parser.take_keyword("none")) return Image{};
  if (const std::optional<std::string_view> url = parser.take_url()) return resolve(*url, parser.base());
  return take_generated_image(parser) ? std::optional(Image{Image::Kind::Generated}) : std::nullopt;
}

}  // namespace vesk::css
