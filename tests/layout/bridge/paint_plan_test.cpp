/*
 * Checks what building a chapter leaves behind for painting: a plan for each painted box, the
 * paint of rules, the background of the canvas and a list of the things that were dropped or
 * approximated. The tests build tiny chapters and look up paints by the node of an element id.
 * Borders meet layout as well, since their widths are added to the padding, so several tests read
 * the box style beside the plan.
 */
#include <cstdlib>
#include <numbers>
#include <string>

#include "layout/bridge/tree_cases.h"

namespace vesk::layout {
namespace {

using namespace vesk::testing;
using render::DisplayLength;
using render::ReaderColor;
using style::BorderStyle;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr ReaderColor kRed = ReaderColor::rgb(255, 0, 0);

constexpr ReaderColor grey(int level) { return ReaderColor::rgb(level, level, level); }

ChapterFormattingTree box(std::string_view declarations) {
  return build_chapter("<div id='x'/>", "div {" + std::string(declarations) + "}");
}

// The node must have a box plan: the lookup throws if it has no paint, and std::get throws if its
// paint is of another kind, such as a rule. The reference lives only as long as the plan that the
// chapter shares.
const BoxPaintPlan& plan(const ChapterFormattingTree& chapter, std::string_view id = "x") {
  return *std::get<SharedBoxPaint>(chapter.node_paints.at(node_with_id(chapter, id)));
}

// A radius alone shows nothing, the border style is none and the background has zero alpha, so the
// map gets no entry rather than an empty plan.
TEST(BoxPaint, NothingToPaintMakesNoPlan) {
  EXPECT_TRUE(box("border: 5px none red; border-radius: 4px; background: rgb(9 9 9 / 0)").node_paints.empty());
}

// The top padding is 1px plus the border's 2px, so 3px. The percentage on the right stays the
// plain fraction 0.5.
TEST(BoxPaint, PaintedBordersTakeRoomInThePadding) {
  const auto chapter = box("border: 2px dashed red; border-left-color: lab(50 0 0); padding: 1px 50%");
  EXPECT_EQ(plan(chapter).border_widths, (Edges<double>{2, 2, 2, 2}));
  EXPECT_EQ(plan(chapter).block.borders->top, (render::ReaderBorderEdge{kRed, BorderStyle::Dashed}));
  EXPECT_EQ(plan(chapter).block.borders->left.color, ReaderColor::rgb(119, 119, 119));
  EXPECT_EQ(box_style(chapter, "x").padding.top.value, style::LengthPercentage::px(3));
  EXPECT_EQ(box_style(chapter, "x").padding.right.value, style::LengthPercentage::fraction(0.5));
  EXPECT_THAT(chapter.degradations, IsEmpty());
}

// Inset darkens the top and left edges, outset the other two. The dark tone is 0.58 of each
// channel: 100, 150, 200 become 58, 87, 116. Very dark colours leave no room for that, so the lit
// side is raised by 84, from 30 to 114, and the other side goes to 0. Groove and ridge also need a
// second tone for the inner half of the border. A translucent colour is kept as it is on each
// side, without an inner half.
TEST(BoxPaint, CarvedBordersBecomeSolidTones) {
  const ReaderColor blue = ReaderColor::rgb(100, 150, 200);
  const ReaderColor dark_blue = ReaderColor::rgb(58, 87, 116);
  const ReaderColor faint{0, 0, 0, 0.5F};
  const struct {
    std::string_view border;
    ReaderColor left, right;
    std::optional<ReaderColor> inner_left;
  } cases[] = {
      {"inset rgb(200 200 200)", grey(116), grey(200), {}},
      {"outset rgb(30 30 30)", grey(114), grey(0), {}},
      {"outset black", grey(84), grey(0), {}},
      {"inset currentcolor", grey(154), grey(238), {}},
      {"inset rgb(0 0 0 / 0.5)", faint, faint, {}},
      {"groove rgb(100 150 200)", dark_blue, blue, blue},
      {"ridge rgb(100 150 200)", blue, dark_blue, dark_blue},
      {"ridge rgb(0 0 0 / 0.5)", faint, faint, {}},
  };
  for (const auto& [border, left, right, inner_left] : cases) {
    const auto chapter = box("border: 4px " + std::string(border));
    const auto& edges = plan(chapter).block.borders.value();
    EXPECT_EQ(edges.left, (render::ReaderBorderEdge{left, BorderStyle::Solid})) << border;
    EXPECT_EQ(edges.right, (render::ReaderBorderEdge{right, BorderStyle::Solid})) << border;
    EXPECT_EQ(edges.top, edges.left) << border;
    EXPECT_EQ(edges.bottom, edges.right) << border;
    EXPECT_EQ(plan(chapter).inner_halves.left, inner_left) << border;
  }
}

// One radius for all corners stays a single length or percentage. Differing corners become four
// plain numbers, in which a percentage counts as 0 and the missing bottom left copies the top
// right: 8, 4, 0, 4. Of an elliptical radius only the horizontal part is kept.
TEST(BoxPaint, Radii) {
  const std::pair<std::string_view, render::ReaderBorderRadius> cases[] = {
      {"0", std::monostate()},
      {"8px", DisplayLength::px(8)},
      {"50%", DisplayLength::percent(50)},
      {"8px 4px 25%", render::Corners<double>{8, 4, 0, 4}},
      {"10px / 5px", render::Corners<double>{10, 10, 10, 10}},
  };
  for (const auto& [radius, expected] : cases) {
    EXPECT_EQ(plan(box("background: red; border-radius: " + std::string(radius))).block.radius, expected) << radius;
  }
}

TEST(BoxPaint, BackgroundsShadowsAndRotations) {
  const auto chapter =
      box("color: red; background: currentcolor url(i/b.png) no-repeat 25% 3px / 50% auto;"
          "box-shadow: inset 1px 2px 3px 4px, 1px 1px lab(50 0 0); transform: rotate(90deg)");
  // The colour currentcolor is resolved to the text's red here, so the plan does not depend on the
  // text colour afterwards.
  EXPECT_EQ(plan(chapter).block.background,
            (render::ReaderBackgroundPaint{kRed,
                                           "i/b.png",
                                           {{DisplayLength::percent(25), DisplayLength::px(3)}},
                                           {render::ReaderBackgroundSize::Kind::Explicit, DisplayLength::percent(50)},
                                           style::BackgroundRepeat::NoRepeat}));
  // The shadows keep their order. The first names no colour and takes the text's red; the second
  // leaves out blur and spread.
  EXPECT_THAT(plan(chapter).block.shadows,
              ElementsAre(render::ReaderBoxShadow{kRed, {1, 2}, 3, 4, true},
                          render::ReaderBoxShadow{ReaderColor::rgb(119, 119, 119), {1, 1}}));
  EXPECT_THAT(plan(chapter).transform, ElementsAre(render::transform::Rotate{std::numbers::pi_v<float> / 2}));

  // The image was the only thing to paint, so without it there is no plan; the loss is still
  // reported.
  const auto foreign = box("background: url(https://example.org/b.png)");
  EXPECT_TRUE(foreign.node_paints.empty());
  EXPECT_THAT(foreign.degradations, ElementsAre("<div> background-image dropped: NonPublicationUrl"));
}

// The row's border makes no paint entry of its own. The cell's top padding of 2 is its 1px border
// added to the 1px that cells have by default.
TEST(BoxPaint, OnlyTheTableKnowsThatItsBordersCollapse) {
  const auto chapter = build_chapter("<table id='t'><tr id='r'><td id='c'/></tr></table>",
                                     "table, tr, td { border: 1px solid; border-collapse: collapse }");
  EXPECT_TRUE(plan(chapter, "t").border_collapse);
  EXPECT_FALSE(plan(chapter, "c").border_collapse);
  EXPECT_FALSE(chapter.node_paints.contains(node_with_id(chapter, "r")));
  EXPECT_EQ(box_style(chapter, "c").padding.top.value.length(), 2);
}

// A plain colour is stored in body_background_color alone; the full background is filled in only
// when there is an image. The border and the shadow are not painted but reported, the border
// first.
TEST(BoxPaint, OfTheBodyOnlyTheBackgroundIsKept) {
  const auto plain = build_chapter("a");
  EXPECT_EQ(plain.body_background_color, std::nullopt);
  EXPECT_EQ(build_chapter("a", "body { background: red }").body_background, std::nullopt);

  const auto rich = build_chapter("a", "body { background: red url(b.png); border: 1px solid; box-shadow: 1px 1px }");
  EXPECT_EQ(rich.body_background_color, kRed);
  EXPECT_EQ(rich.body_background.value().image, "b.png");
  EXPECT_THAT(rich.degradations,
              ElementsAre("<chapter body> border not painted", "<chapter body> decoration ignored: box-shadow"));
}

// The colour and the image of a background, for short.
std::pair<std::optional<ReaderColor>, std::optional<std::string>> parts_of(
    const std::optional<render::ReaderBackgroundPaint>& background) {
  if (!background) return {};
  return {background->color, background->image};
}

// The canvas takes the root's background, or the body's when the root has none; a body under a root with one paints
// its own on its box.
TEST(BoxPaint, TheCanvasTakesTheRootsBackgroundBeforeTheBodys) {
  constexpr ReaderColor kYellow = ReaderColor::rgb(255, 255, 0);
  using Parts = std::pair<std::optional<ReaderColor>, std::optional<std::string>>;
  // A root background with zero alpha counts as none, so the body's red reaches the canvas and is
  // not painted again on the body's box. An image without a colour does count: the canvas then has
  // no colour, and the body keeps its red for itself.
  const struct {
    std::string_view css;
    std::optional<ReaderColor> canvas;
    std::optional<std::string> canvas_image;
    Parts body_box;
  } cases[] = {
      {"html { background: #ff0 }", kYellow, {}, {}},
      {"body { background: #ff0 }", kYellow, {}, {}},
      {"body { background: #ff0 url(b.png) }", kYellow, "b.png", {}},
      {"html { background: #ff0 } body { background: red }", kYellow, {}, {kRed, {}}},
      {"html { background: rgb(0 0 255 / 0) } body { background: red }", kRed, {}, {}},
      {"html { color: #ff0; background: currentcolor } body { color: red }", kYellow, {}, {}},
      {"html { background: url(b.png) } body { background: red }", {}, "b.png", {kRed, {}}},
      {"html { background: #ff0 url(b.png) } body { background: url(c.png) }", kYellow, "b.png", {{}, "c.png"}},
  };
  for (const auto& [css, canvas, canvas_image, body_box] : cases) {
    const auto chapter = build_chapter("a", css);
    EXPECT_EQ(chapter.body_background_color, canvas) << css;
    EXPECT_EQ(parts_of(chapter.body_background).second, canvas_image) << css;
    // The body's own paint is filed under the root of the tree. A missing entry is read as an
    // empty pair, so both ways of painting nothing compare equal.
    const auto own = chapter.node_paints.find(chapter.tree.root());
    const Parts painted =
        own == chapter.node_paints.end() ? Parts() : parts_of(std::get<SharedBoxPaint>(own->second)->block.background);
    EXPECT_EQ(painted, body_box) << css;
  }
}

// The block size is both borders and the height, 3 + 10 + 1 = 14 in the second case. A percentage
// height adds nothing. Without any border the rule is an inset line of thickness 1 in a size of 2.
// Double becomes solid and groove becomes inset.
TEST(RulePaint, FollowsTheTopBorder) {
  const struct {
    std::string_view css;
    double block_size, thickness;
    BorderStyle style;
  } cases[] = {
      {"hr { border: none; color: red; height: 10px }", 2, 1, BorderStyle::Inset},
      {"hr { border-top: 3px double red; border-bottom: 1px dotted; height: 10px }", 14, 3, BorderStyle::Solid},
      {"hr { border: none; border-top: 2px groove; color: red; height: 10% }", 2, 2, BorderStyle::Inset},
  };
  for (const auto& [css, block_size, thickness, style] : cases) {
    const auto chapter = build_chapter("<hr id='x'/>", css);
    const FormattingNodeId rule = node_with_id(chapter, "x");
    const auto& paint = std::get<RulePaint>(chapter.node_paints.at(rule));
    EXPECT_EQ(chapter.tree.node(rule).as<SizedLeaf>()->block_size, block_size) << css;
    EXPECT_EQ(std::tie(paint.color, paint.thickness, paint.style), std::tie(kRed, thickness, style)) << css;
  }
  // A colour outside sRGB is mapped into it, which is why green and blue are not zero.
  const auto wide = build_chapter("<hr id='x'/>", "hr { border: 1px solid color(display-p3 1 0 0) }");
  EXPECT_EQ(std::get<RulePaint>(wide.node_paints.at(node_with_id(wide, "x"))).color, ReaderColor::rgb(255, 11, 12));
}

TEST(BorderTrace, PrintsOnlyWhenAsked) {
  const auto trace = [] {
    ::testing::internal::CaptureStderr();
    box("border-top: 2px solid; padding-top: 0.5px");
    return ::testing::internal::GetCapturedStderr();
  };
  // An empty value is enough to turn the trace on; what counts is that the variable is set.
  setenv("VESK_BORDER_DEBUG", "", 1);
  const std::string zero = "NonNegativeLengthPercentage(Length(CssPx(FiniteF32(0.0))))";
  EXPECT_EQ(trace(),
            "[border-absorb] div: widths=[2.0, 0.0, 0.0, 0.0] padding after: PhysicalSides { "
            "top: NonNegativeLengthPercentage(Length(CssPx(FiniteF32(2.5)))), right: " +
                zero + ", bottom: " + zero + ", left: " + zero + " }\n");
  // The variable must be read anew for each chapter, because an answer remembered from the first
  // build would make the second trace print too.
  unsetenv("VESK_BORDER_DEBUG");
  EXPECT_EQ(trace(), "");
}

}  // namespace
}  // namespace vesk::layout
