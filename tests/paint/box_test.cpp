/*
 * Fragments are built by hand, what to paint for them is recorded in a Scene under their node ids,
 * and the drawing commands that come back are compared as text. A node is added first, its paint
 * or list marker is stored under that node, and only then is the box painted. Giving the scene's
 * context a vertical column turns the same fragments into vertical coordinates, so several tests
 * paint one box both ways. The list marker tests share a fixture with one flow of red text, around
 * which they nest further boxes.
 */
#include <gmock/gmock.h>

#include "paint/scene.h"

namespace vesk::testing {
namespace {

using namespace layout;
using enum style::BorderStyle;
using render::ReaderBorderEdge;
using render::ReaderColor;

constexpr ReaderColor kRed = ReaderColor::rgb(255, 0, 0);
constexpr ReaderColor kBlue = ReaderColor::rgb(0, 0, 255);
// The column turns a box by a quarter: 10,20 100x30 becomes 550,50 30x100, since x is 600 - 20 -
// 30, y is 40 + 10, and width and height change places.
constexpr paint::VerticalColumn kColumn{600, 40};

NodePaint shared(BoxPaintPlan plan) { return std::make_shared<const BoxPaintPlan>(std::move(plan)); }

// Widths and edges are in the order top, right, bottom, left. The last argument marks the borders
// as those of a collapsed table, whose dashed and dotted edges are drawn as separate rules.
BoxPaintPlan bordered(Edges<double> widths, Edges<ReaderBorderEdge> edges, bool border_collapse = false) {
  return {.border_widths = widths, .block = {.borders = edges}, .border_collapse = border_collapse};
}

TEST(Box, IsPaintedWhereItsTextIs) {
  // The inner half of each border is drawn as a block of its own. The top border of 4 px has its
  // inner 2 px at y 22, starting at x 12, inside the left border. The left border of 2 px has its
  // inner 1 px at x 11, starting at y 24, below the top one.
  BoxPaintPlan grooved = bordered({4, 0, 0, 2}, {.top = {kRed, Solid}, .left = {kRed, Solid}});
  grooved.inner_halves = {.top = kBlue, .left = kBlue};
  const struct {
    std::string_view why;
    NodePaint paint;
    std::string_view horizontal, vertical;
  } cases[] = {
      {"a rule is no thicker than its box", RulePaint{kRed, 50, Dashed}, "rule 10,20 100x30 dashed #ff0000",
       "rule 550,50 30x100 dashed #ff0000"},
      {"a rule lies along the top", RulePaint{kRed, 2, Solid}, "rule 10,20 100x2 solid #ff0000",
       "rule 578,50 2x100 solid #ff0000"},
      {"an inset rule is a shaded box", RulePaint{},
       "block 10,20 100x30 widths=1,1,1,1 edges=solid#9a9a9a,solid#eeeeee,solid#eeeeee,solid#9a9a9a",
       "block 550,50 30x100 widths=1,1,1,1 edges=solid#9a9a9a,solid#9a9a9a,solid#eeeeee,solid#eeeeee"},
      {"widths alone", shared({Edges<double>{1, 1, 1, 1}}), "", ""},
      {"corners", shared({.block = {render::ReaderBackgroundPaint{kRed}, render::Corners<double>{1, 2, 3, 4}}}),
       "block 10,20 100x30 #ff0000 radius=1,2,3,4", "block 550,50 30x100 #ff0000 radius=4,1,2,3"},
      {"the inner halves of grooves", shared(grooved),
       "block 10,20 100x30 widths=4,0,0,2 edges=solid#ff0000,-,-,solid#ff0000\n"
       "block 12,22 98x2 #0000ff\nblock 11,24 1x26 #0000ff",
       "block 550,50 30x100 widths=2,4,0,0 edges=solid#ff0000,solid#ff0000,-,-\n"
       "block 550,51 26x1 #0000ff\nblock 576,52 2x98 #0000ff"},
      {"collapsed dashes are split at the cells",
       shared(bordered({2, 0, 1, 0}, {{kRed, Dashed}, {}, {kBlue, Solid}}, true)),
       "rule 10,20 41x2 dashed #ff0000\nrule 51,20 59x2 dashed #ff0000\n"
       "block 10,20 100x30 widths=0,0,1,0 edges=-,-,solid#0000ff,-",
       "rule 578,50 2x41 dashed #ff0000\nrule 578,91 2x59 dashed #ff0000\n"
       "block 550,50 30x100 widths=0,0,0,1 edges=-,-,-,solid#0000ff"},
      {"nothing is left of a block whose edges were split",
       shared(bordered({0, 0, 2, 0}, {.bottom = {kRed, Dotted}}, true)), "rule 10,48 100x2 dotted #ff0000",
       "rule 550,50 2x100 dotted #ff0000"},
  };
  // The first row starts 1 px in and its first cell is 40 wide, so the top edge is split at 41:
  // rules of 41 and 59 px. The last row has no cells, so a bottom edge stays whole.
  const BoxFragment first_row{.x = 1, .children = {BoxFragment{.width = 40}, BoxFragment{.x = 40, .width = 50}}};
  for (const auto& [why, paint, horizontal, vertical] : cases) {
    Scene scene;
    const BoxFragment box{10, 20, 100, 30, scene.add_block(), {first_row, BoxFragment{}}};
    scene.records.node_paints.emplace(box.node, paint);
    EXPECT_EQ(scene.paint(box), horizontal) << why;
    // The same scene is painted twice, so the horizontal result has to be taken before the column
    // is set. In the vertical one the sides move on by one place: top becomes right and left
    // becomes top.
    scene.context.vertical_column = kColumn;
    EXPECT_EQ(scene.paint(box), vertical) << why;
  }
}

// A right-to-left row holds its cells from right to left; the dashes still begin anew at each.
TEST(Box, SplitsCollapsedEdgesAtTheCellsOfARightToLeftRow) {
  Scene scene;
  // The cells are listed in logical order, with the one on the right first. The split must still
  // fall at 1 + 40 = 41, where they meet, as in a left-to-right row.
  const BoxFragment row{.x = 1, .children = {BoxFragment{.x = 40, .width = 50}, BoxFragment{.width = 40}}};
  const BoxFragment box{10, 20, 100, 30, scene.add_block(), {row}};
  scene.records.node_paints.emplace(box.node, shared(bordered({2, 0, 0, 0}, {.top = {kRed, Dashed}}, true)));
  EXPECT_EQ(scene.paint(box), "rule 10,20 41x2 dashed #ff0000\nrule 51,20 59x2 dashed #ff0000");
}

TEST(Box, IsTransformedFromWholePixelsWithItsContent) {
  Scene scene;
  const auto flow = scene.add_flow({TextItem{"字"}});
  scene.records.node_paints[flow] = shared({.transform = {render::transform::Rotate{0.5}}});
  const auto at = [&](double x, double y) { return BoxFragment{x, y, 100, 30, flow, {scene.line(flow, {{}})}}; };
  // The box turns about its centre, 10 + 50 and 4 + 15. Its text is drawn between the save and the
  // restore, so it turns along.
  EXPECT_EQ(scene.paint(at(10, 4)), "save\ntransform rotate(0.5) about 60,19\ntext \"字\" 10,8 10x20\nrestore");
  // A box at 10.25,4.5 is first moved to the whole pixel 10,5, which is the translation by
  // -0.25,0.5. The centre and the text keep their unrounded coordinates, because the translation
  // already carries them.
  EXPECT_EQ(scene.paint(at(10.25, 4.5)),
            "save\ntransform translate(-0.25,0.5) rotate(0.5) about 60.25,19.5\ntext \"字\" 10.25,8.5 10x20\nrestore");
  scene.context.vertical_column = kColumn;
  EXPECT_EQ(scene.paint(at(10, 4)), "save\ntransform rotate(0.5) about 581,100\ntext \"字\" 571,50 20x20\nrestore");
}

class ListMarker : public ::testing::Test {
 protected:
  // The whole record is replaced, so a style set on it before is lost and must be set again after
  // each call. Whatever node is marked, the marker waits for the first line of the fixture's flow.
  // Each character is measured as 6 px, so "3. " with its added space is 18 px wide.
  void mark(FormattingNodeId item, const std::string& text, std::optional<MarkerGeometry> disc = {}) {
    scene.records.list_markers[item] = {.text = text,
                                        .first_flow = flow,
                                        .is_disc = disc.has_value(),
                                        .measured_run = evenly_measured(text + ' ', 6),
                                        .disc = disc};
  }

  // The part of `flow` that begins with the line of this number.
  BoxFragment paragraph(std::uint32_t line_index, LineContent content = {}) {
    LineFragment line = scene.line(flow, {{.pitch = 20}}, std::move(content));
    line.index = line_index;
    return {.x = 40, .y = 100, .node = flow, .children = {line}};
  }

  // The scene is declared before the flow because members are initialised in that order, and the
  // flow's initialiser adds to the scene.
  Scene scene;
  FormattingNodeId flow =
      scene.add_flow({TextItem{"字", scene.add_style({.paint = {style::AbsoluteColor::srgb(1, 0, 0)}})}});
  LineContent with_disc{.marker = LineMarker{-19, 7, 6}};
  static constexpr MarkerGeometry kDisc{.size = 6, .inline_offset = -19, .centre_rise = 6};
};

TEST_F(ListMarker, StandsBesideTheFirstLineOnly) {
  mark(flow, "3.");
  EXPECT_EQ(scene.paint(paragraph(0), Clusters::Shown), R"(text "3. " 22,104 18x20 [0@22,120 1@28,120 2@34,120]
text "字" 40,104 20x20 [0@40,120] #ff0000)");
  EXPECT_EQ(scene.paint(paragraph(5)), R"(text "字" 40,104 20x20 #ff0000)");
  EXPECT_EQ(scene.paint(BoxFragment{.node = flow}), "");

  scene.records.list_markers[flow].measured_run.reset();
  EXPECT_EQ(scene.paint(paragraph(0)), "outside marker painted before its string was measured");
  // The measured run is still missing here, so this message also shows that the style is looked up
  // before the measurement is.
  scene.records.list_markers[flow].style = {9};
  EXPECT_EQ(scene.paint(paragraph(0)), "marker style: style id 9 is outside 2 interned styles");
}

// A disc that its line does not bring stands where that line would have put it, before the start of the item's content.
// It has the colour of its item, black, and not that of the red text that the item begins with.
TEST_F(ListMarker, GivesWayToItsOwnDiscButNotToANestedOne) {
  const auto outer = scene.add_block();
  const auto later = scene.add_flow({TextItem{"後"}});
  mark(flow, "•", kDisc);
  mark(outer, "•", kDisc);
  const auto item = [&](BoxFragment content) {
    return BoxFragment{.x = 20, .y = 5, .node = outer, .children = {BoxFragment{.y = 5, .children = {content}}}};
  };
  // The line brings the inner disc, at 60 - 19 = 41, so the inner item does not draw its own
  // again. The outer disc stands at 20 - 19 = 1, with its centre 6 px above the baseline at 130,
  // which puts its top at 121.
  EXPECT_EQ(scene.paint(item(paragraph(0, with_disc))), R"(block 1,121 6x6 #000000 radius=3
block 41,117 6x6 #000000 radius=3
text "字" 60,114 20x20 #ff0000)");
  mark(outer, "•");
  EXPECT_EQ(scene.paint(item(paragraph(0, with_disc))), R"(text "• " 8,114 12x20
block 41,117 6x6 #000000 radius=3
text "字" 60,114 20x20 #ff0000)");
  // The outer item's marker waits for the first line of another flow, so a line that is the first
  // of this one does not bring it out.
  EXPECT_EQ(scene.paint(item({.node = later, .children = {scene.line(later, {{}})}})), R"(text "後" 20,14 10x20)");
}

// The start of a right-to-left item is its right: its marker stands past the right of the box, a disc as far from
// the content's right edge as it would be from the left, and a number from the box's right border edge.
TEST_F(ListMarker, StandsOnTheRightOfARightToLeftItem) {
  const auto outer = scene.add_block();
  const style::StyleId rtl = scene.add_style({.direction = style::Direction::Rtl});
  mark(outer, "•", kDisc);
  scene.records.list_markers[outer].style = rtl;
  const auto item = [&](BoxFragment content) {
    return BoxFragment{.x = 20, .y = 5, .width = 100, .node = outer, .children = {BoxFragment{.children = {content}}}};
  };
  // The right edge is at 20 + 100 = 120. The disc mirrors its place on the left, with its far side
  // 19 px out, so it begins at 120 + 19 - 6 = 133.
  EXPECT_EQ(scene.paint(item(paragraph(0))), R"(block 133,116 6x6 #000000 radius=3
text "字" 60,109 20x20 #ff0000)");
  mark(outer, "3.");
  // The call above replaced the record, so the right-to-left style has to be given again.
  scene.records.list_markers[outer].style = rtl;
  EXPECT_EQ(scene.paint(item(paragraph(0))), R"(text "3. " 120,109 18x20
text "字" 60,109 20x20 #ff0000)");
}

// Floats that hold an item's first line in take its marker along, on the side where the item's lines start.
TEST_F(ListMarker, StandsBesideTheFloatsThatHoldItsFirstLineIn) {
  const auto outer = scene.add_block();
  const style::StyleId rtl = scene.add_style({.direction = style::Direction::Rtl});
  const auto held_in = [&](BoxFragment paragraph) {
    return BoxFragment{
        .x = 20, .y = 5, .width = 200, .node = outer, .children = {BoxFragment{.children = {paragraph}}}};
  };
  const struct {
    std::string_view why, text;
    bool disc, right_to_left;
    std::string_view expected;
  } cases[] = {
      {"a number", "3.", false, false, "text \"3. \" 102,109 18x20\ntext \"字\" 60,109 20x20 #ff0000"},
      {"a number on the right", "3.", false, true, "text \"3. \" 120,109 18x20\ntext \"字\" 60,109 20x20 #ff0000"},
      {"a disc that a nested line brings", "•", true, false,
       "block 101,116 6x6 #000000 radius=3\ntext \"字\" 60,109 20x20 #ff0000"},
      {"and on the right", "•", true, true, "block 133,116 6x6 #000000 radius=3\ntext \"字\" 60,109 20x20 #ff0000"},
  };
  for (const auto& [why, text, disc, right_to_left, expected] : cases) {
    mark(outer, std::string(text), disc ? std::optional(kDisc) : std::nullopt);
    if (right_to_left) scene.records.list_markers[outer].style = rtl;
    // The inset of 100 px moves the start edge from 20 to 120, or from 220 to 120 on the right. A
    // number of 18 px then begins at 102 or at 120, and a disc at 101 or at 133. The text stays at
    // 60, since the inset only tells the marker where to stand.
    EXPECT_EQ(scene.paint(held_in(paragraph(0, {.start_inset = 100}))), expected) << why;
  }
}

TEST_F(ListMarker, IsColumnTextInAVerticalChapter) {
  scene.context.vertical_column = kColumn;
  mark(flow, "•", kDisc);
  // The disc is drawn as the character "•" here, even though the line brings one as a shape. The
  // bullet and its space are turned a quarter each about their own centres and follow at the
  // measured 6 px, from 68 to 74, ending at 80 where the text starts.
  EXPECT_EQ(scene.paint(paragraph(0, with_disc)), R"(save
transform rotate(1.571) about 485,78
text "•" 475,68 20x20
restore
save
transform rotate(1.571) about 485,84
text " " 475,74 20x20
restore
text "字" 475,80 20x20 #ff0000)");
}

}  // namespace
}  // namespace vesk::testing
