/*
 * Turns lists of display commands or primitives into text with one line for each item. Overloads
 * of one function give the text of each kind of value, and larger values are put together from the
 * texts of their parts, with empty ones dropped. Optionals and variants pass on to the overload
 * for what they hold, so a new alternative needs an overload before this compiles. The only state
 * is the choice of whether text commands list their clusters.
 */
#include "support/display_dump.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "base/ascii.h"
#include "base/overloaded.h"
#include "style/contract/debug_form.h"

namespace vesk::testing {
namespace {

using namespace render;

// Each `show` gives the text of one value; an empty text is left out of its line.
class Dumper {
 public:
  explicit Dumper(Clusters clusters) : clusters_(clusters) {}

  std::string lines(const auto& items) const {
    std::string text;
    for (const auto& item : items) text += (text.empty() ? "" : "\n") + show(item);
    return text;
  }

 private:
  // The fold runs from left to right, so the arguments appear in the order they are passed.
  std::string words(const auto&... values) const {
    std::string text;
    (append(text, show(values)), ...);
    return text;
  }

  static void append(std::string& text, const std::string& word) {
    // The space goes in only between two texts that are not empty, so a dropped value leaves no
    // double or trailing space.
    text += (text.empty() || word.empty() ? "" : " ") + word;
  }

  // The name goes with its value: an empty optional gives nothing rather than a bare "link=".
  std::string named(std::string_view name, const auto& value) const {
    const std::string text = show(value);
    return text.empty() ? text : fmt::format("{}={}", name, text);
  }

  static std::string flag(bool set, const char* word) { return set ? word : ""; }

  // Member functions see each other whatever their order, so the value's own overload may be
  // declared further down.
  template <typename T>
  std::string show(const std::optional<T>& value) const {
    return value ? show(*value) : "";
  }

  template <typename T>
  std::string show(const std::vector<T>& values) const {
    std::string text;
    for (const T& value : values) append(text, show(value));
    return text;
  }

  template <typename... Alternatives>
  std::string show(const std::variant<Alternatives...>& value) const {
    return std::visit([this](const auto& alternative) { return this->show(alternative); }, value);
  }

  template <typename T>
  std::string show(const Edges<T>& v) const {
    // The sides come in the order of CSS shorthands: top, right, bottom, left.
    return fmt::format("{},{},{},{}", show(v.top), show(v.right), show(v.bottom), show(v.left));
  }

  static std::string show(const char* word) { return word; }
  static std::string show(const std::string& word) { return word; }
  static std::string show(std::monostate /*nothing*/) { return ""; }
  // Rounds to three decimals, so 1.23456 gives 1.235. Adding 0.0 turns a negative zero into a
  // plain one: -0.0001 rounds to -0 and would otherwise print its sign.
  static std::string show(double number) { return fmt::format("{}", std::round(number * 1000) / 1000 + 0.0); }
  static std::string show(Point point) { return show(point.x) + "," + show(point.y); }
  static std::string show(Radii radii) { return show(radii.x) + "," + show(radii.y); }
  // A rectangle at 10,20 that is 30 wide and 40 high gives "10,20 30x40".
  static std::string show(const Rect& r) { return show(r.origin()) + " " + show(r.width) + "x" + show(r.height); }
  static std::string show(BorderStyle style) { return to_ascii_lower(debug_form(style)); }
  static std::string show(const DisplayLength& v) {
    // Any unit other than px is shown as a percentage, with the value as it is stored.
    return show(v.value) + flag(v.unit != DisplayLength::Unit::Px, "%");
  }

  static std::string show(const ReaderColor& color) {
    // Channels run from 0 to 1: 0.5 becomes 127.5, rounds to 128 and prints as 80. The alpha
    // follows a slash only when below 1, so a half-transparent mid grey is "#808080/0.5".
    const auto byte = [](float channel) { return std::lround(channel * 255); };
    return fmt::format("#{:02x}{:02x}{:02x}{}", byte(color.red), byte(color.green), byte(color.blue),
                       color.alpha < 1 ? "/" + show(color.alpha) : "");
  }

  // Borrows the form of the edges, which puts the corners clockwise from the top left.
  std::string show(const Corners<double>& v) const {
    return show(Edges<double>{v.top_left, v.top_right, v.bottom_right, v.bottom_left});
  }
  // An edge without a color is "-" rather than empty, so that its place between the commas can be
  // seen. Style and color stand together without a space, as in "solid#000000".
  std::string show(const ReaderBorderEdge& v) const { return v.color ? show(v.style) + show(v.color) : "-"; }
  std::string show(const ReaderBackgroundPaint& v) const { return words(v.color, named("image", v.image)); }
  std::string show(const ReaderBoxShadow& v) const { return words("shadow", v.offset, v.blur, v.spread, v.color); }

  std::string show(const transform::Rotate& op) const { return fmt::format("rotate({})", show(op.angle)); }
  std::string show(const transform::Scale& op) const { return fmt::format("scale({},{})", show(op.x), show(op.y)); }
  std::string show(const transform::Translate& op) const {
    return fmt::format("translate({},{})", show(op.x), show(op.y));
  }

  std::string show(const TextCluster& v) const { return fmt::format("{}@{}", v.offset, show(v.origin)); }
  // Only what departs from black, upright text of weight 400 is printed after the rectangle, so a
  // change of these defaults changes many dumps. The run must have its paint, which is read
  // without a check.
  std::string show(const DisplayTextCommand& run) const {
    const ReaderRunPaint& paint = *run.paint;
    const auto has = [&](ReaderTextDecoration::Kind kind) {
      // One matching line is enough: several underlines on a run still print the word once.
      return std::ranges::any_of(paint.decorations,
                                 [&](const ReaderTextDecoration& line) { return line.kind == kind; });
    };
    const bool underline = has(ReaderTextDecoration::Kind::Underline);
    return words('"' + run.text + '"', run.rect, clusters_ == Clusters::Shown ? '[' + show(run.clusters) + ']' : "",
                 paint.color == kBlack ? "" : show(paint.color), flag(paint.italic, "italic"),
                 paint.font_weight == 400 ? "" : named("weight", paint.font_weight), flag(underline, "underline"),
                 flag(has(ReaderTextDecoration::Kind::LineThrough), "line-through"),
                 named("background", paint.background_color), named("link", run.link));
  }

  std::string show(const command::Save& /*v*/) const { return "save"; }
  std::string show(const command::Restore& /*v*/) const { return "restore"; }
  // Made into a point so that both offsets get the same rounding as other coordinates.
  std::string show(const command::Translate& v) const { return fmt::format("translate({})", show(Point{v.dx, v.dy})); }
  std::string show(const command::Scalar& v) const { return words("scalar", v.value); }
  std::string show(const command::Transform& v) const { return words("transform", v.ops, "about", v.origin); }
  std::string show(const command::Clip& v) const {
    // Square corners are left out, so a plain clip shows its rectangle alone.
    return words("clip", v.rect, v.radii.is_round() ? show(v.radii) : "");
  }
  std::string show(const command::FillRect& v) const { return words("fill", v.rect, v.color); }
  std::string show(const command::DecoratedText& v) const { return words("text", v.run); }
  std::string show(const command::TextRun& v) const { return words("glyphs", v.run); }
  std::string show(const command::Rule& v) const { return words("rule", v.rect, v.style, v.color); }
  // The shadows come last and unnamed, because each begins with the word "shadow" itself.
  std::string show(const command::Block& v) const {
    return words("block", v.rect, v.paint.background, named("radius", v.paint.radius), named("widths", v.border_widths),
                 named("edges", v.paint.borders), v.paint.shadows);
  }
  std::string show(const command::Image& v) const {
    return words("image", v.href, v.destination, named("from", v.source), named("alt", v.alt), named("link", v.link));
  }

  // Path steps are a letter followed by their numbers, much as in SVG path data: "M0,0", "L10,0",
  // "Z". Arcs and ellipses give their center and then, after a slash, their radii.
  std::string show(const path_op::MoveTo& op) const { return "M" + show(op.to); }
  std::string show(const path_op::LineTo& op) const { return "L" + show(op.to); }
  std::string show(const path_op::Arc& op) const { return "A" + show(op.center) + "/" + show(op.radii); }
  std::string show(const path_op::Ellipse& op) const { return "E" + show(op.center) + "/" + show(op.radii); }
  std::string show(const path_op::Rectangle& op) const { return "R" + show(op.rect); }
  std::string show(const path_op::Close& /*op*/) const { return "Z"; }

  // A dash of 4 with a gap of 2 gives "4,2".
  std::string show(const DashPattern& v) const { return show(Point{v.dash, v.gap}); }
  // Columns come before rows, then the first tile.
  std::string show(const TilePlan& v) const { return fmt::format("{}x{} of {}", v.columns, v.rows, show(v.first)); }
  // An opaque fill names what it covers and a frame only says so; any other kind adds nothing to
  // the line.
  std::string show(const FillMode& v) const {
    return v.kind == FillMode::Kind::Opaque ? named("covers", v.cover) : flag(v.kind == FillMode::Kind::Frame, "frame");
  }

  std::string show(const primitive::Transform& v) const { return words("transform", v.ops, "about", v.origin); }
  std::string show(const primitive::Clip& v) const { return words("clip", v.path); }
  std::string show(const primitive::FillRect& v) const { return words("fill", v.rect, v.color, v.mode); }
  // Unlike the text command above, this gives just the words and their rectangle, so a difference
  // in color, weight or link does not show among primitives.
  std::string show(const primitive::DecoratedText& v) const {
    return words("text", '"' + v.run.text + '"', v.run.rect);
  }
  std::string show(const primitive::TextRun& v) const { return words("glyphs", '"' + v.run.text + '"', v.run.rect); }
  std::string show(const primitive::FillPath& v) const {
    // Only the even-odd rule is named; a fill without the word uses another rule.
    return words("fill", v.path, v.color, flag(v.rule == FillRule::EvenOdd, "even-odd"), v.mode);
  }
  std::string show(const primitive::StrokePath& v) const {
    // The cap is named only when round, and the dashes only when there are some.
    return words("stroke", v.path, v.color, v.width, flag(v.cap == LineCap::Round, "round"), named("dashes", v.dashes));
  }
  std::string show(const primitive::BoxShadow& v) const {
    return words("shadow", v.path, v.color, v.offset, named("blur", v.blur), named("outline", v.outline));
  }
  std::string show(const primitive::Image& v) const {
    return words("image", v.href, v.destination, named("from", v.source), named("tiles", v.tiles));
  }

  Clusters clusters_;
};

}  // namespace

std::string dump(std::span<const DisplayCommand> commands, Clusters clusters) {
  return Dumper(clusters).lines(commands);
}

// No overload for a primitive reads the cluster setting, so the value passed here does not affect
// the text.
std::string dump(std::span<const Primitive> primitives) { return Dumper(Clusters::Hidden).lines(primitives); }

}  // namespace vesk::testing
