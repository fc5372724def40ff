/*
 * Reads the repeat, size, origin and position values of a background layer from a ValueParser and
 * leaves whatever follows them to the caller. Positions are built up in steps: parse_edge reads
 * one keyword and perhaps an offset, parse_coordinate takes a bare length instead when there is no
 * keyword, and parse_two_edges pairs a keyword for one axis with one for the other. parse_position
 * tries such pairs with offsets and then falls back on parse_short_position.
 */
#include "css/values/background.h"

#include <string_view>
#include <utility>

#include "css/values/numeric.h"

namespace vesk::css {
namespace {

constexpr LengthPercentage kCenter = LengthPercentage::percentage(0.5f);

// The edge that offsets start from, the centre, and the far edge.
constexpr std::string_view kHorizontalKeywords = "left center right";
constexpr std::string_view kVerticalKeywords = "top center bottom";

// The same place, measured from the opposite edge.
LengthPercentage mirrored(LengthPercentage offset) {
  // Percentages are fractions, so 0.3 from the right edge is 0.7 from the left.
  if (offset.kind == LengthPercentage::Kind::Percentage) return LengthPercentage::percentage(1 - offset.value);
  // Of the lengths, only zero equals a plain percentage of the way, 100%. Other offsets become
  // calc() without an amount, so the distance itself is not kept.
  return offset == LengthPercentage::length(0) ? LengthPercentage::percentage(1) : LengthPercentage::calc();
}

enum class EdgeOffsets : std::uint8_t { Forbidden, Allowed };

std::optional<LengthPercentage> parse_edge(ValueParser& parser, std::string_view keywords, EdgeOffsets offsets) {
  const auto index = parser.take_keyword(keywords);
  if (!index) return std::nullopt;
  // The centre takes no offset even where offsets are allowed: the length in `center 10px` is left
  // for the next read.
  if (*index == 1) return kCenter;
  const auto offset = offsets == EdgeOffsets::Allowed ? parse_length_percentage(parser) : std::nullopt;
  // A keyword without an offset counts as 0% from its edge, so `right` becomes mirrored(0%), which
  // is 100%.
  const LengthPercentage from_edge = offset.value_or(LengthPercentage::percentage(0));
  return *index == 0 ? from_edge : mirrored(from_edge);
}

std::optional<LengthPercentage> parse_coordinate(ValueParser& parser, std::string_view keywords, EdgeOffsets offsets) {
  const std::optional<LengthPercentage> edge = parse_edge(parser, keywords, offsets);
  return edge ? edge : parse_length_percentage(parser);
}

// A keyword for each axis, in either order.
std::optional<Point> parse_two_edges(ValueParser& parser, EdgeOffsets offsets) {
  for (const bool is_x_first : {true, false}) {
    // Each order is tried on a copy, because a failed try may already have taken a keyword. The
    // caller's parser moves only when both axes match.
    ValueParser trial = parser;
    const auto first = parse_edge(trial, is_x_first ? kHorizontalKeywords : kVerticalKeywords, offsets);
    const auto second = parse_edge(trial, is_x_first ? kVerticalKeywords : kHorizontalKeywords, offsets);
    if (!first || !second) continue;
    parser = trial;
    return is_x_first ? Point{*first, *second} : Point{*second, *first};
  }
  return std::nullopt;
}

}  // namespace

std::optional<BackgroundRepeat> parse_background_repeat(ValueParser& parser) {
  if (parser.take_keyword("repeat-x")) return BackgroundRepeat{RepeatStyle::Repeat, RepeatStyle::NoRepeat};
  if (parser.take_keyword("repeat-y")) return BackgroundRepeat{RepeatStyle::NoRepeat, RepeatStyle::Repeat};
  const std::optional<RepeatStyle> x = parse_keyword<RepeatStyle>(parser);
  if (!x) return std::nullopt;
  // A single keyword serves both axes.
  return BackgroundRepeat{*x, parse_keyword<RepeatStyle>(parser).value_or(*x)};
}

std::optional<BackgroundSize> parse_background_size(ValueParser& parser) {
  if (parser.take_keyword("cover")) return BackgroundSize{BackgroundSize::Kind::Cover};
  if (parser.take_keyword("contain")) return BackgroundSize{BackgroundSize::Kind::Contain};
  const auto width = parse_length_percentage_or_auto<Range::NonNegative>(parser);
  if (!width) return std::nullopt;
  const auto height = parse_length_percentage_or_auto<Range::NonNegative>(parser);
  // A missing height is `auto`, the empty inner optional, so `50%` reads as `50% auto`.
  return BackgroundSize{.width = *width, .height = height.value_or(std::nullopt)};
}

std::optional<BackgroundBox> parse_background_origin(ValueParser& parser) {
  const std::optional<BackgroundBox> box = parse_keyword<BackgroundBox>(parser);
  // `text` is a valid box keyword elsewhere but not as an origin.
  return box == BackgroundBox::Text ? std::nullopt : box;
}

std::optional<LengthPercentage> parse_position_x(ValueParser& parser) {
  return parse_coordinate(parser, kHorizontalKeywords, EdgeOffsets::Allowed);
}

std::optional<LengthPercentage> parse_position_y(ValueParser& parser) {
  return parse_coordinate(parser, kVerticalKeywords, EdgeOffsets::Allowed);
}

std::optional<Point> parse_position(ValueParser& parser) {
  // In `left 10px` the length is first taken as an offset of `left`, and no vertical keyword
  // follows. The short form then starts again from `left` and yields x 0%, y 10px.
  const std::optional<Point> edges = parse_two_edges(parser, EdgeOffsets::Allowed);
  return edges ? edges : parse_short_position(parser);
}

std::optional<Point> parse_short_position(ValueParser& parser) {
  if (const auto edges = parse_two_edges(parser, EdgeOffsets::Forbidden)) return edges;
  if (const auto x = parse_coordinate(parser, kHorizontalKeywords, EdgeOffsets::Forbidden)) {
    // With one value the other axis is centred: `10px` gives x 10px, y 50%.
    return Point{*x, parse_coordinate(parser, kVerticalKeywords, EdgeOffsets::Forbidden).value_or(kCenter)};
  }
  // Reached when the value starts with neither a horizontal keyword nor a length, as a lone `top`
  // does.
  const auto y = parse_edge(parser, kVerticalKeywords, EdgeOffsets::Forbidden);
  return y ? std::optional(Point{kCenter, *y}) : std::nullopt;
}

}  // namespace vesk::css
