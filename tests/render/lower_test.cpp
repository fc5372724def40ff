/*
 * Checks how display commands in CSS px are lowered to drawing primitives in device pixels. Most
 * tests pass commands through one helper, which calls lower() with a fake image lookup, and
 * compare a one-line-per-primitive text dump with the expected text. The large table runs at two
 * scales; later tests go into the marks of dotted and dashed lines, mitred and rounded borders,
 * path radii and background tiles.
 */
#include "render/lower/lower.h"

#include <limits>
#include <numbers>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "render/lower/path.h"
#include "support/display_dump.h"

namespace vesk::render {
namespace {

using enum BorderStyle;
using SizeKind = ReaderBackgroundSize::Kind;
using testing::dump;

constexpr ReaderColor kRed = ReaderColor::rgb(255, 0, 0);
constexpr ReaderColor kBlue = ReaderColor::rgb(0, 0, 255);
constexpr auto px = DisplayLength::px;
constexpr auto percent = DisplayLength::percent;

// Stands in for the image lookup that lower() calls. It covers an image with no known size, one
// with zero width, and otherwise a 40x20 image, the size behind the numbers in the background
// tests.
std::optional<PixelSize> image_size(std::string_view href) {
  if (href == "missing") return std::nullopt;
  return href == "empty" ? PixelSize{0, 5} : PixelSize{40, 20};
}

Primitives lowered(const DisplayCommands& commands, double scale = 1) {
  return lower(commands, image_size, scale).value().primitives;
}

// Edges run top, right, bottom, left, so widths of {2, 0, 0, 4} mean a top side of 2 and a left
// side of 4.
command::Block bordered(Rect rect, Edges<double> widths, Edges<ReaderBorderEdge> edges,
                        ReaderBorderRadius radius = {}) {
  return {rect, {.radius = radius, .borders = edges}, widths};
}

command::Block bordered(Rect rect, double width, BorderStyle style, ReaderBorderRadius radius) {
  const ReaderBorderEdge edge{kRed, style};
  return bordered(rect, {width, width, width, width}, {edge, edge, edge, edge}, radius);
}

command::DecoratedText text(Rect rect, ReaderRunPaint paint) {
  // The font size is set to the height of the rect, so a size given in `paint` is overwritten.
  paint.font_size = rect.height;
  return {{.text = "ab", .paint = RunPaint(std::move(paint)), .rect = rect}};
}

// The line falls between pixels on purpose: 100 + 14.3 with a thickness of 0.5 is drawn at 114
// with a thickness of 1.
command::DecoratedText underlined(double x, double width, bool first_piece, ReaderColor color = kRed) {
  return text({x, 100, width, 16},
              {.decorations = {ReaderTextDecoration{.color = color, .position = 14.3, .thickness = 0.5}},
               .first_piece = first_piece});
}

TEST(Lower, RefusesAScaleThatIsNotFiniteAndPositive) {
  using Limits = std::numeric_limits<double>;
  // NaN needs its own case because it fails every ordered comparison, so a test for `scale <= 0`
  // alone would let it through.
  for (const double scale : {0.0, -0.0, -1.0, Limits::quiet_NaN(), Limits::infinity()}) {
    EXPECT_EQ(lower({}, image_size, scale).error(), "render ratio is not a finite positive number") << scale;
  }
  // The smallest positive double is accepted and returned unchanged: the rule asks for positive
  // and finite, and sets no lower limit.
  EXPECT_EQ(lower({}, image_size, Limits::denorm_min()).value().scale, Limits::denorm_min());
}

TEST(Lower, GivesPrimitivesInDevicePixels) {
  // Radii and shadows can be checked by hand. A corner radius of 40 in a 20x10 box shrinks to 10,
  // and a radius of -1 counts as none. A shadow's spread moves each side, so -1 turns 30x30 into
  // 28x28, and -20 leaves nothing to draw. The blur comes out halved, 4 becoming 2.
  const struct {
    // States the rule that the case shows, and is printed when the case fails.
    std::string_view why;
    // For text, the box grows outwards from the text rect: x = 10 less a left padding of 4 and a
    // border of 2 gives 4, and the width is 2 + 4 + 20 + 2 = 28. A box_span counts from the
    // piece's own x, so -5 to 40 at x = 10 is 5 to 50, or 3 to 52 with the padding. For tiles, an
    // offset of 10 with 40 px images starts at -30, and four columns then reach 130, past the
    // box's 100.
    DisplayCommands commands;
    // Lengths at scale 3 are three times those at scale 1, because snapping happens in CSS px
    // before scaling: a background from 0.4 to 10.6 snaps to 0 to 11 and then becomes 0 to 33,
    // where snapping device pixels would give 1 to 32. Text rects, image source rects, tile
    // counts, rotations and scale factors do not change.
    std::string_view at_1, at_3;
  } cases[] = {
      {"state",
       {command::Save{}, command::Translate{1, 2}, command::Scalar{5}, command::Clip{{1, 2, 3, 4}}, command::Restore{}},
       "save\ntranslate(1,2)\nscalar 5\nclip R1,2 3x4\nrestore",
       "save\ntranslate(3,6)\nscalar 5\nclip R3,6 9x12\nrestore"},
      {"a frame fill needs a colour",
       {command::FillRect{{0, 0, 5, 5}}, command::FillRect{{0, 0, 5.5, 5}, kWhite}},
       "fill 0,0 5.5x5 #ffffff frame",
       "fill 0,0 16.5x15 #ffffff frame"},
      {"only the lengths of a transform are scaled",
       {command::Transform{
           {transform::Translate{percent(50), percent(10)}, transform::Rotate{2}, transform::Scale{4, 5}},
           {1, 2},
           {200, 100}}},
       "transform translate(100,10) rotate(2) scale(4,5) about 1,2",
       "transform translate(300,30) rotate(2) scale(4,5) about 3,6"},
      {"an image's source is in its own pixels",
       {command::Image{"a", {1, 2, 3, 4}, Rect{0, 0, 1, 9}}},
       "image a 1,2 3x4 from=0,0 1x9",
       "image a 3,6 9x12 from=0,0 1x9"},
      {"a rule follows its longer side",
       {command::Rule{{0, 10, 100, 2}, kRed}, command::Rule{{0, 0, 2, 100}, kRed}},
       "fill 0,10 100x2 #ff0000\nfill 0,0 2x100 #ff0000",
       "fill 0,30 300x6 #ff0000\nfill 0,0 6x300 #ff0000"},
      {"a double rule is two thirds",
       {command::Rule{{0, 10, 20, 3}, kRed, Double}},
       "fill 0,10 20x1 #ff0000\nfill 0,12 20x1 #ff0000",
       "fill 0,30 60x3 #ff0000\nfill 0,36 60x3 #ff0000"},
      {"wide dots are round",
       {command::Rule{{0, 0, 20, 4}, kRed, Dotted}},
       "fill E2,2/2,2 E9.99,2/2,2 E17.98,2/2,2 #ff0000",
       "fill E6,6/6,6 E29.97,6/6,6 E53.94,6/6,6 #ff0000"},
      {"square dots stay on whole px, with one at each end",
       {command::Rule{{0, 0, 10, 1}, kRed, Dotted}},
       "fill 0,0 2x1 #ff0000\nfill 3,0 1x1 #ff0000\nfill 5,0 1x1 #ff0000\nfill 7,0 1x1 #ff0000\nfill 9,0 1x1 #ff0000",
       "fill 0,0 6x3 #ff0000\nfill 9,0 3x3 #ff0000\nfill 15,0 3x3 #ff0000\nfill 21,0 3x3 #ff0000\nfill 27,0 3x3 "
       "#ff0000"},
      {"shaded styles are solid, and mitred where the style changes",
       {bordered({0, 0, 20, 10}, {2, 2, 2, 2}, {{kRed, Groove}, {kRed, Ridge}, {kRed, Outset}, {kRed, Inset}})},
       "fill 0,0 20x2 #ff0000\nfill 0,8 20x2 #ff0000\nfill M0,0 L2,2 L2,8 L0,10 Z #ff0000\n"
       "fill M20,0 L18,2 L18,8 L20,10 Z #ff0000",
       "fill 0,0 60x6 #ff0000\nfill 0,24 60x6 #ff0000\nfill M0,0 L6,6 L6,24 L0,30 Z #ff0000\n"
       "fill M60,0 L54,6 L54,24 L60,30 Z #ff0000"},
      {"a percentage radius makes ellipses",
       {command::Block{{0, 0, 40, 20}, {ReaderBackgroundPaint{kRed}, percent(25)}}},
       "fill M10,0 L30,0 A30,5/10,5 L40,15 A30,15/10,5 L10,20 A10,15/10,5 L0,5 A10,5/10,5 Z #ff0000 covers=0,0 40x20",
       "fill M30,0 L90,0 A90,15/30,15 L120,45 A90,45/30,15 L30,60 A30,45/30,15 L0,15 A30,15/30,15 Z #ff0000 "
       "covers=0,0 120x60"},
      {"an opaque background is snapped, and remembers its box",
       {command::Block{{0.4, 0.6, 10.2, 5}, ReaderBlockPaint::filled(kRed)}},
       "fill 0,1 11x5 #ff0000 covers=0.4,0.6 10.2x5",
       "fill 0,3 33x15 #ff0000 covers=1.2,1.8 30.6x15"},
      {"a translucent background is plain, and one that snaps to nothing is skipped",
       {command::Block{{0, 0, 4, 4}, ReaderBlockPaint::filled({1, 0, 0, 0.5F})},
        command::Block{{0, 0, 4, 0.4}, ReaderBlockPaint::filled(kRed)}},
       "fill 0,0 4x4 #ff0000/0.5",
       "fill 0,0 12x12 #ff0000/0.5"},
      {"a radius per corner rounds the background and leaves the border straight",
       {command::Block{{0, 0, 20, 10},
                       {.background = ReaderBackgroundPaint{kRed},
                        .radius = Corners<double>{40, -1, 0, 0},
                        .borders = Edges<ReaderBorderEdge>{.bottom = {kBlue, Solid}}},
                       Edges<double>{1, 1, 1, 1}}},
       "fill M10,0 L20,0 L20,10 L0,10 L0,10 A10,10/10,10 Z #ff0000 covers=0,0 20x10\nfill 0,9 20x1 #0000ff",
       "fill M30,0 L60,0 L60,30 L0,30 L0,30 A30,30/30,30 Z #ff0000 covers=0,0 60x30\nfill 0,27 60x3 #0000ff"},
      {"shadows go last first, without the inset and the vanished",
       {command::Block{
           {0, 0, 30, 30},
           {.shadows = {{kRed, {1, 2}, 4}, {kRed, {}, 0, 0, true}, {kRed, {}, 0, -20}, {kBlue, {}, 0, -1}}}}},
       "shadow R1,1 28x28 #0000ff 0,0 blur=0 outline=R0,0 30x30\n"
       "shadow R0,0 30x30 #ff0000 1,2 blur=2 outline=R0,0 30x30",
       "shadow R3,3 84x84 #0000ff 0,0 blur=0 outline=R0,0 90x90\n"
       "shadow R0,0 90x90 #ff0000 3,6 blur=6 outline=R0,0 90x90"},
      {"tiles begin before the box",
       {command::Block{{0, 0, 100, 50},
                       {ReaderBackgroundPaint{.image = "a", .position = ReaderBackgroundPosition{px(10), px(0)}}}}},
       "save\nclip R0,0 100x50\nimage a -30,0 40x20 tiles=4x3 of -30,0 40x20\nrestore",
       "save\nclip R0,0 300x150\nimage a -90,0 120x60 tiles=4x3 of -90,0 120x60\nrestore"},
      {"the later of two solid sides is mitred",
       {bordered({0, 0, 20, 10}, {2, 0, 0, 4}, {.top = {kRed, Solid}, .left = {kBlue, Solid}})},
       "fill 0,0 20x2 #ff0000\nfill M0,0 L4,2 L4,10 L0,10 Z #0000ff",
       "fill 0,0 60x6 #ff0000\nfill M0,0 L12,6 L12,30 L0,30 Z #0000ff"},
      {"a side with gaps is clipped to its mitre, and so mitres its neighbour",
       {bordered({0, 0, 20, 10}, {0, 4, 2, 0}, {.right = {kRed, Dashed}, .bottom = {kRed, Solid}})},
       "fill M0,10 L0,8 L16,8 L20,10 Z #ff0000\nsave\nclip M20,0 L16,0 L16,8 L20,10 Z\nfill 16,0 4x10 #ff0000\nrestore",
       "fill M0,30 L0,24 L48,24 L60,30 Z #ff0000\nsave\nclip M60,0 L48,0 L48,24 L60,30 Z\nfill 48,0 12x30 #ff0000\n"
       "restore"},
      {"a uniform round border is one stroke along its middle",
       {bordered({0, 0, 22, 12}, 2, Dashed, px(5))},
       "stroke M5,1 L17,1 A17,5/4,4 L21,7 A17,7/4,4 L5,11 A5,7/4,4 L1,5 A5,5/4,4 Z #ff0000 2 dashes=6,4",
       "stroke M15,3 L51,3 A51,15/12,12 L63,21 A51,21/12,12 L15,33 A15,21/12,12 L3,15 A15,15/12,12 Z #ff0000 6 "
       "dashes=18,12"},
      {"round dots and double lines, where the border is wider than the radius",
       {bordered({0, 0, 20, 20}, 4, Dotted, px(1)), bordered({0, 0, 20, 20}, 6, Double, px(1))},
       "stroke R2,2 16x16 #ff0000 3 round dashes=0.001,6\nstroke R1,1 18x18 #ff0000 2\nstroke R5,5 10x10 #ff0000 2",
       "stroke R6,6 48x48 #ff0000 9 round dashes=0.003,18\nstroke R3,3 54x54 #ff0000 6\nstroke R15,15 30x30 #ff0000 6"},
      {"text stays in CSS px; touching pieces share an underline",
       {underlined(0, 10, true), underlined(10.03, 10, false), underlined(20.03, 10, false)},
       "text \"ab\" 0,100 10x16\nfill 0,114 30.03x1 #ff0000\ntext \"ab\" 10.03,100 10x16\ntext \"ab\" 20.03,100 10x16",
       "text \"ab\" 0,100 10x16\nfill 0,342 90.09x3 #ff0000\ntext \"ab\" 10.03,100 10x16\ntext \"ab\" 20.03,100 10x16"},
      {"an inline box lies under its text",
       {text({10, 10, 20, 16}, {.background_color = kBlue,
                                .padding = Edges<double>{1, 2, 3, 4},
                                .borders = {{.left = ReaderRunBorderEdge{2, kRed}}}})},
       "fill 4,9 28x20 #0000ff covers=4,9 28x20\nfill 4,9 2x20 #ff0000\ntext \"ab\" 10,10 20x16",
       "fill 12,27 84x60 #0000ff covers=12,27 84x60\nfill 12,27 6x60 #ff0000\ntext \"ab\" 10,10 20x16"},
      {"a last piece is round at its end only, and its extent replaces the text's",
       {text({0, 0, 20, 16},
             {.background_color = kBlue, .border_radius = 2, .box_extent = BoxExtent{2, 10}, .last_piece = true})},
       "fill M0,2 L18,2 A18,4/2,2 L20,8 A18,8/2,2 L0,10 L0,2 Z #0000ff covers=0,0 20x16\ntext \"ab\" 0,0 20x16",
       "fill M0,6 L54,6 A54,12/6,6 L60,24 A54,24/6,6 L0,30 L0,6 Z #0000ff covers=0,0 60x48\ntext \"ab\" 0,0 20x16"},
      {"the first of the pieces that share a box paints it around them all",
       {text({10, 10, 20, 16}, {.background_color = kBlue,
                                .padding = Edges<double>{0, 2, 0, 2},
                                .box_span = BoxSpan{-5, 40},
                                .first_piece = true,
                                .last_piece = true})},
       "fill 3,10 49x16 #0000ff covers=3,10 49x16\ntext \"ab\" 10,10 20x16",
       "fill 9,30 147x48 #0000ff covers=9,30 147x48\ntext \"ab\" 10,10 20x16"},
      {"a round border cut short at its end is open and square there",
       {text({10, 10, 20, 16}, {.borders = {{.top = ReaderRunBorderEdge{2, kRed},
                                             .bottom = ReaderRunBorderEdge{2, kRed},
                                             .left = ReaderRunBorderEdge{2, kRed}}},
                                .border_radius = 4,
                                .first_piece = true})},
       "save\nclip R8,8 22x20\nstroke M12,9 L33,9 A33,12/3,3 L36,24 A33,24/3,3 L12,27 A12,24/3,3 L9,12 A12,12/3,3 Z "
       "#ff0000 2\nrestore\ntext \"ab\" 10,10 20x16",
       "save\nclip R24,24 66x60\nstroke M36,27 L99,27 A99,36/9,9 L108,72 A99,72/9,9 L36,81 A36,72/9,9 L27,36 "
       "A36,36/9,9 Z #ff0000 6\nrestore\ntext \"ab\" 10,10 20x16"},
      {"plain glyphs have no decoration",
       {command::TextRun{underlined(0, 10, true).run}},
       "glyphs \"ab\" 0,100 10x16",
       "glyphs \"ab\" 0,100 10x16"},
  };
  for (const auto& [why, commands, at_1, at_3] : cases) {
    EXPECT_EQ(dump(lowered(commands, 1)), at_1) << why;
    EXPECT_EQ(dump(lowered(commands, 3)), at_3) << why;
  }
}

TEST(Lower, KeepsUnderlinesApart) {
  const struct {
    std::string_view why;
    DisplayCommands next;
  } cases[] = {
      {"a gap", {underlined(10.04, 10, false)}},
      {"another item", {underlined(10, 10, true)}},
      {"another colour", {underlined(10, 10, false, kBlue)}},
      {"something in between", {command::Restore{}, underlined(10, 10, false)}},
  };
  // Taken by value, because the table is const and the first underlined piece still has to be put
  // in front.
  for (auto [why, commands] : cases) {
    commands.insert(commands.begin(), underlined(0, 10, true));
    // Each command gives one primitive and each of the two underlines adds a fill. Had the lines
    // been joined there would be one fill fewer. A gap of 0.04 keeps them apart, while the 0.03 in
    // the table above does not.
    EXPECT_EQ(lowered(commands).size(), commands.size() + 2) << why;
  }
}

// Each fill of a rule that starts at x = 0, as `x+width`.
std::string marks(BorderStyle style, double width, double length) {
  std::vector<std::string> found;
  for (const Primitive& primitive : lowered({command::Rule{{0, 0, length, width}, kRed, style}})) {
    // Works only where the marks are rectangles. Round dots are lowered to a path, for which
    // std::get throws. The length must also be the longer side, or the rule would run downwards.
    const Rect& rect = std::get<primitive::FillRect>(primitive).rect;
    // Twelve digits hide rounding noise, yet still print 1e9 in full as 1000000000.
    found.push_back(fmt::format("{:.12g}+{:.12g}", rect.x, rect.width));
  }
  return fmt::to_string(fmt::join(found, " "));
}

TEST(Stroke, PutsAMarkAtEachEnd) {
  // Dashes are three widths long with gaps of at least two. For width 2 over 29, three dashes of 6
  // leave 11, split into two gaps of 5.5. Over 15, a second dash would leave a gap of only 3, so
  // one dash is drawn.
  const struct {
    BorderStyle style;
    // Square dots keep whole-pixel positions, so the space left over goes into the outer gaps or
    // the end dots. Width 2 over 13 has gaps of 1, 2 and 2; width 3 over 23 has 4, 3 and 4; width
    // 3 over 18 widens both end dots to 4.
    double width, length;
    // Marks are listed in the order they are painted, not from left to right: width 2 over 12
    // paints the dots at 0 and 10 before those at 3 and 7.
    std::string_view expected;
  } cases[] = {
      {None, 2, 10, ""},
      {Hidden, 2, 10, ""},
      {Solid, 0, 10, ""},
      {Solid, 0.4, 10.5, "0+11"},
      {Groove, 2, 10, "0+10"},
      {Dashed, 2, 5, "0+5"},
      {Dashed, 2, 15, "0+6"},
      {Dashed, 2, 29, "0+6 11.5+6 23+6"},
      {Dotted, 0.4, 10, "0+10"},
      {Dotted, 1, 9, "0+1 2+1 4+1 6+1 8+1"},
      {Dotted, 1, 10, "0+2 3+1 5+1 7+1 9+1"},
      {Dotted, 2, 12, "0+2 10+2 3+2 7+2"},
      {Dotted, 2, 13, "0+2 3+2 7+2 11+2"},
      {Dotted, 2, 14, "0+2 4+2 8+2 12+2"},
      {Dotted, 2, 15, "0+2 5+2 9+2 13+2"},
      {Dotted, 3, 18, "0+4 14+4 7+3"},
      {Dotted, 3, 19, "0+3 16+3 5+3 11+3"},
      {Dotted, 3, 20, "0+3 5+3 11+3 17+3"},
      {Dotted, 3, 21, "0+3 6+3 12+3 18+3"},
      {Dotted, 3, 22, "0+3 7+3 13+3 19+3"},
      {Dotted, 3, 23, "0+3 20+3 7+3 13+3"},
  };
  for (const auto& [style, width, length, expected] : cases) {
    EXPECT_EQ(marks(style, width, length), expected) << width << " px over " << length;
  }
  // The rule is taller than wide, so it runs downwards with dots 6 across, and only one fits in 7.
  // It is dumped directly because a round dot is not a FillRect.
  EXPECT_EQ(dump(lowered({command::Rule{{0, 0, 6, 7}, kRed, Dotted}})), "fill E3,3/3,3 #ff0000");
  // The left side is 3 wide but has no height to run along, so nothing is drawn.
  EXPECT_EQ(dump(lowered({bordered({0, 0, 9, 0}, {0, 0, 0, 3}, {.left = {kRed, Dotted}})})), "");
}

TEST(Stroke, DrawsSolidWhatWouldTakeTooManyMarks) {
  // At 2 px per dot, 32,768 px needs exactly 16,384 dots, which is still allowed.
  EXPECT_EQ(lowered({command::Rule{{0, 0, 32'768, 1}, kRed, Dotted}}).size(), 16'384U);
  // One pixel more would take 16,385 dots, so the whole rule becomes a single fill.
  EXPECT_EQ(marks(Dotted, 1, 32'769), "0+32769");
  // Dots this wide would be round, but the solid fallback is a plain rectangle, which is why
  // marks() can read it.
  EXPECT_EQ(marks(Dotted, 6, 1e9), "0+1000000000");
  EXPECT_EQ(marks(Dashed, 2, 1e9), "0+1000000000");
  // A dash and gap of five widths would call for about 2e21 marks, more than a 64-bit integer can
  // hold, so the limit has to be applied before any conversion to an integer.
  EXPECT_EQ(marks(Dashed, 1e-20, 100), "0+100");
}

TEST(Border, RoundsSidesThatDiffer) {
  const ReaderBorderEdge red{kRed, Solid};
  // Both tests of mixed sides share this outline: 20% of 20 and px(4) give the same radius of 4.
  const std::string outer = "M4,0 L16,0 A16,4/4,4 L20,16 A16,16/4,4 L4,20 A4,16/4,4 L0,4 A4,4/4,4 Z";
  // Four sides of one colour and style need no mitres and become a single even-odd ring. Each
  // inner radius is the outer one less the widths beside it: the top right is 4 - 2 by 4 - 1, or 2
  // by 3, and the bottom left is 4 - 4 by 4 - 3, or 0 by 1.
  EXPECT_EQ(
      dump(lowered({bordered({0, 0, 20, 20}, {1, 2, 3, 4}, {red, red, red, red}, percent(20))})),
      "fill " + outer + " M4,1 L16,1 A16,4/2,3 L18,16 A16,16/2,1 L4,17 A4,16/0,1 L4,4 A4,4/0,3 Z #ff0000 even-odd");
  // The sides meet on the line from each corner's outer point through its inner one, and each paints only the ring
  // between the border box and the padding box, rounded by what is left of the radii there: a wide side stays out of
  // the padding beside its neighbours. A side that is stroked keeps its whole width inside the box: the line runs half
  // its width in from the edge.
  const auto top = [&](std::string_view region, std::string_view inner) {
    // No even-odd mark is expected here: the inner outline runs the opposite way to the outer one,
    // so their windings cancel and the padding stays unpainted.
    return fmt::format("save\nclip {}\nfill {} {} #ff0000\nrestore\n", region, outer, inner);
  };
  // Leaves the state open after its two clips, the mitre region and then the ring. The strokes and
  // the closing restore are added by the expectations below.
  const auto left = [&](std::string_view region, std::string_view inner) {
    return fmt::format("save\nclip {}\nclip {} {}\n", region, outer, inner);
  };
  // With a top of 4 and a left of 2, the padding box starts at 2,4. Its top left radius is 4 - 2
  // by 4 - 4, or 2 by 0, while the bottom right corner has no border and keeps 4 by 4.
  constexpr std::string_view kInner2 = "M4,4 A4,4/2,0 L2,16 A4,16/2,4 L16,20 A16,16/4,4 L20,4 A16,4/4,0 L4,4 Z";
  // The mitre runs from 0,0 through 2,4, so it reaches x = 5 at half height and x = 10 at the
  // bottom; these are the slanted edges of the two regions. The dashed line lies 1 in from the
  // edge, which leaves a radius of 3.
  EXPECT_EQ(dump(lowered({bordered({0, 0, 20, 20}, {4, 0, 0, 2}, {.top = red, .left = {kBlue, Dashed}}, px(4))})),
            top("M0,0 L20,0 L20,10 L5,10 Z", kInner2) + left("M0,20 L0,0 L10,20 Z", kInner2) +
                "stroke M4,1 L16,1 A16,4/3,3 L19,16 A16,16/3,3 L4,19 A4,16/3,3 L1,4 A4,4/3,3 Z #0000ff 2 dashes=6,4\n" +
                "restore");
  // The same box with a left side of 3, so the top left radius is 1 by 0 and the bottom left is 1
  // by 4.
  constexpr std::string_view kInner3 = "M4,4 A4,4/1,0 L3,16 A4,16/1,4 L16,20 A16,16/4,4 L20,4 A16,4/4,0 L4,4 Z";
  // The mitre now passes through 3,4, giving x = 7.5 at y = 10 and y = 13.333 at x = 10. The
  // double side is two strokes 1 wide, centred 0.5 and 2.5 in from the edge, with radii of 3.5 and
  // 1.5.
  EXPECT_EQ(dump(lowered({bordered({0, 0, 20, 20}, {4, 0, 0, 3}, {.top = red, .left = {kBlue, Double}}, px(4))})),
            top("M0,0 L20,0 L20,10 L7.5,10 Z", kInner3) + left("M0,20 L0,0 L10,13.333 L10,20 Z", kInner3) +
                "stroke M4,0.5 L16,0.5 A16,4/3.5,3.5 L19.5,16 A16,16/3.5,3.5 L4,19.5 A4,16/3.5,3.5 L0.5,4 " +
                "A4,4/3.5,3.5 Z #0000ff 1\n" +
                "stroke M4,2.5 L16,2.5 A16,4/1.5,1.5 L17.5,16 A16,16/1.5,1.5 L4,17.5 A4,16/1.5,1.5 L2.5,4 " +
                "A4,4/1.5,1.5 Z #0000ff 1\nrestore");
}

TEST(Path, FitsRadiiAndTurnsClockwise) {
  // Two radii of 40 need 80 along a side of 50, so both axes shrink by 50/80 to 25.
  const Path path = rounded_rect({0, 0, 100, 50}, Radii{40, 40});
  // One move, four pairs of line and arc, and a close make 10. The arcs are at 2, 4, 6 and 8, and
  // the assertion stops the test before the loop could index past the end.
  ASSERT_EQ(path.size(), 10U);
  for (int corner = 0; corner < 4; ++corner) {
    const auto& arc = std::get<path_op::Arc>(path[2 + 2 * corner]);
    EXPECT_EQ(arc.radii, (Radii{25, 25}));
    // The first arc is the top right corner and starts at -90 degrees, pointing up. With y running
    // down, a positive sweep turns clockwise, so the later corners start at 0, 90 and 180 degrees.
    EXPECT_EQ(arc.start, (corner - 1) * std::numbers::pi / 2);
    EXPECT_EQ(arc.sweep, std::numbers::pi / 2);
  }
  // Here each axis is capped by itself at half its side, 10 / 2 and 4 / 2, instead of both
  // shrinking by one ratio.
  EXPECT_EQ(std::get<path_op::Arc>(inner_elliptical_rect({0, 0, 10, 4}, {.top_right = {8, 8}})[2]).radii,
            (Radii{5, 2}));

  // Copied out, since a reference into the temporary list would dangle after this statement.
  const auto shadow = std::get<primitive::BoxShadow>(
      lowered({command::Block{{0, 0, 50, 50}, {.radius = px(10), .shadows = {{.spread = 5}}}}}).at(0));
  // The spread is added to the radius of the shadow, 10 + 5, while the outline keeps the box's own
  // 10.
  EXPECT_EQ(std::get<path_op::Arc>(shadow.path.at(2)).radii, (Radii{15, 15}));
  EXPECT_EQ(std::get<path_op::Arc>(shadow.outline->at(2)).radii, (Radii{10, 10}));
}

TEST(Background, SizesPlacesAndCountsTiles) {
  // With no position, an image of default size starts at the origin, but a sized one is centred:
  // Cover scales 40x20 to 2000x1000 and puts it at -500.
  const auto once = [](ReaderBackgroundSize size, std::optional<ReaderBackgroundPosition> position = {}) {
    return ReaderBackgroundPaint{{}, "a", position, size, BackgroundRepeat::NoRepeat};
  };
  const auto tiled = [](double width, double height) {
    return ReaderBackgroundPaint{{}, "a", ReaderBackgroundPosition{}, {SizeKind::Explicit, px(width), px(height)}};
  };
  // Percentage positions apply to the free space, so 100% is 1000 - 40 = 960. When one length of
  // an explicit size is absent it follows the image's 2:1 shape, so 10% of the width gives 100x50.
  const struct {
    ReaderBackgroundPaint background;
    // Tile counts round up, so 1000 / 300 gives 4 rows, but the total stays within 4096 and keeps
    // its proportions. Tiles of 1x1 are cut to 64x64, and tiles twice as tall as wide to 90x45,
    // which is 4050.
    std::string_view expected;
  } cases[] = {
      {once({}), "a 0,0 40x20"},
      {once({}, {{percent(100), px(7)}}), "a 960,7 40x20"},
      {once({SizeKind::Cover}), "a -500,0 2000x1000"},
      {once({SizeKind::Contain}), "a 0,250 1000x500"},
      {once({SizeKind::Explicit, percent(10)}), "a 450,475 100x50"},
      {once({SizeKind::Explicit, {}, px(100)}), "a 400,450 200x100"},
      {tiled(0, 5), "a 0,0 0x5"},
      {tiled(250, 300), "tiles=4x4 of 0,0 250x300"},
      {tiled(1, 1), "tiles=64x64 of 0,0 1x1"},
      {tiled(1e-20, 2e-20), "tiles=90x45 of 0,0 0x0"},
      {tiled(1e-9, 1000), "tiles=4096x1 of 0,0 0x1000"},
  };
  for (const auto& [background, expected] : cases) {
    const Primitives primitives = lowered({command::Block{{0, 0, 1000, 1000}, {background}}});
    // The four are save, clip, image and restore. Stopping here on any other count keeps the
    // subspan below in range.
    ASSERT_EQ(primitives.size(), 4U) << expected;
    // Only the end of the image line is compared, so the tiled cases can leave out the first
    // rectangle.
    EXPECT_THAT(dump(std::span(primitives).subspan(2, 1)), ::testing::EndsWith(std::string(expected)));
  }
  // An image of unknown size or zero width draws nothing at all, not even the save, clip and
  // restore around it.
  for (const char* href : {"missing", "empty"}) {
    EXPECT_EQ(dump(lowered({command::Block{{0, 0, 9, 9}, {ReaderBackgroundPaint{.image = href}}}})), "") << href;
  }
}

}  // namespace
}  // namespace vesk::render
