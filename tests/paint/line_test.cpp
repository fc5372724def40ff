/*
 * Paints hand-built line fragments and compares the display commands with numbers worked out by
 * hand. A test registers items with add_flow, which gives the node that line and the records refer
 * to, cuts the items into pieces, and reads the outcome as dumped text or as single commands
 * through text_at. Horizontal lines come first, then images, then vertical columns, where the
 * distance along the line runs down the page. Styles, item sources, source paints and ruby
 * measurements must be in the scene before it paints, since painting looks them up there. In the
 * dumps a cluster is its byte offset within the piece, then its origin.
 */
#include <fmt/core.h>
#include <gmock/gmock.h>

#include "paint/scene.h"

namespace vesk::testing {
namespace {

using namespace layout;
using ::testing::HasSubstr;

constexpr auto kRed = style::AbsoluteColor::srgb(1, 0, 0);

// The result refers into the list passed in, so the list must outlive it. Tests that paint into a
// temporary list copy the command instead. A command that is not a decorated text makes std::get
// throw, which fails the test.
const render::DisplayTextCommand& text_at(const render::DisplayCommands& commands, std::size_t index) {
  return std::get<render::command::DecoratedText>(commands.at(index)).run;
}

TEST(HorizontalLine, PlacesEachClusterOnTheBaseline) {
  Scene scene;
  // The 6 raises the second item's baseline, from 220 to 214 in the dump below.
  const auto flow = scene.add_flow({TextItem{"ab cd"}, TextItem{"é", scene.add_style({.paint = {.color = kRed}}), 6}});
  // Sources stand in the order of the items: nothing for the first text, a link for the second.
  scene.records.flow_item_sources.add(flow, {{}, {.link = std::make_shared<std::string>("n.xhtml")}});
  // Three pitches of 8.51 make the first piece 25.53 wide. The snapped piece has its second glyph
  // at 138.5 instead of 138.51. In the third, the offset moves the glyph from 150 to 151, and the
  // trim widens the rectangle by 2 to the left of it, so it runs from 149 to 161.
  LineFragment line = scene.line(flow, {{.pitch = 8.51, .text = "ab "},
                                        {.x = 30, .pitch = 8.51, .text = "cd", .snap_glyphs = true},
                                        {.item = 1, .x = 50, .details = {.leading_trim = 2, .glyph_offset = 1}}});
  line.x = 5;
  line.y = 0.3;
  // Origin, box and line add up: 90 + 5 + 5 gives x = 100, and 100 + 100 + 0.3 gives 200.3, which
  // counts as 200. With the baseline 20 further down, glyphs stand at 220, and the rectangle
  // starts 16 above that.
  const auto commands = scene.commands({.x = 5, .y = 100, .node = flow, .children = {line}}, {90, 100}).value();

  // The first item ends at 47.02, and so is painted as far as 47 + 2/64.
  EXPECT_EQ(dump(commands, Clusters::Shown), R"(text "ab " 100,204 25.53x20 [0@100,220 1@108.51,220 2@117.02,220]
text "cd" 130,204 17.031x20 [0@130,220 1@138.5,220]
text "é" 149,198 12x20 [0@151,214] #ff0000 link=n.xhtml)");
  EXPECT_EQ(text_at(commands, 0).line_height, 30);
  EXPECT_TRUE(text_at(commands, 0).paint->first_piece && !text_at(commands, 0).paint->last_piece);
  EXPECT_TRUE(!text_at(commands, 1).paint->first_piece && text_at(commands, 1).paint->last_piece);
}

// The limits include their edge. "b" ends at -80 and with its 80 px of stray just reaches 0, and
// "d" at 280 just reaches back to 200, so both stay. "a" reaches only -110 and "e" only 210, so
// both go.
TEST(HorizontalLine, LeavesOutRunsWhollyBeyondThePageSides) {
  Scene scene;
  scene.context.visible_left = 0;
  scene.context.visible_right = 200;
  const auto flow = scene.add_flow({TextItem{"abcdef"}});
  // Each piece is 10 wide, and glyphs may stray 4 ems, 80 px, from their advance.
  const auto commands = scene
                            .commands({.children = {scene.line(flow, {{.x = -200, .text = "a"},
                                                                      {.x = -90, .text = "b"},
                                                                      {.x = 100, .text = "c"},
                                                                      {.x = 280, .text = "d"},
                                                                      {.x = 290, .text = "e"}})}},
                                      {0, 0})
                            .value();
  std::vector<std::string> painted;
  for (std::size_t i = 0; i < commands.size(); ++i) painted.push_back(text_at(commands, i).text);
  EXPECT_THAT(painted, ::testing::ElementsAre("b", "c", "d"));
}

TEST(HorizontalLine, SharesPaintsAndFamilyStacks) {
  Scene scene;
  const render::PaintFamilyPolicy policy{{"Pinned"}};
  // The context holds only the address of the policy, which therefore has to live until painting
  // is done.
  scene.context.family_policy = &policy;
  // The pieces leave out the "d", so "c" is not the last piece of its item. "b" and "c" then have
  // the same flags and can share one paint object, while "a" needs its own as the first piece.
  const auto flow = scene.add_flow({TextItem{"abcd"}});
  const auto commands =
      scene.commands({.children = {scene.line(flow, {{.text = "a"}, {.text = "b"}, {.text = "c"}})}}).value();
  EXPECT_EQ(*text_at(commands, 0).paint->family_stack, "Pinned, serif");
  EXPECT_EQ(text_at(commands, 0).paint->family_stack, text_at(commands, 1).paint->family_stack);
  EXPECT_EQ(&*text_at(commands, 1).paint, &*text_at(commands, 2).paint);
}

TEST(HorizontalLine, SnapsGlyphsButNotTheirDecoration) {
  Scene scene;
  const auto style = scene.add_style({.paint = {.text_decoration = {.lines = {.underline = true}}}});
  LineFragment line = scene.line(scene.add_flow({TextItem{"a", style}}), {{}});
  line.y = 200.3;
  line.baseline = 14.2;
  // The line's top of 200.3 becomes 200 at either scale, which puts the baseline at 214.2. Glyphs
  // then go to the nearest device pixel: 214 at scale 1, and at scale 3 642.6 becomes 643, a third
  // of which is 214.33. The underline is still measured from 214.2, so its place on the page must
  // not change with the scale.
  for (const auto& [scale, baseline] : {std::pair(1.0, 214.0), std::pair(3.0, 643.0 / 3)}) {
    scene.context.device_scale = scale;
    // A copy, because the list of commands is gone at the end of this statement.
    const auto text = text_at(scene.commands({.children = {line}}).value(), 0);
    EXPECT_DOUBLE_EQ(text.clusters.at(0).origin.y, baseline);
    EXPECT_NEAR(text.rect.y + text.paint->decorations.at(0).position, 214.2 + 1 + 1, 1e-6);
  }
}

TEST(HorizontalLine, TakesTheExtentOfAnInlineBoxFromItsMetrics) {
  Scene scene;
  const auto flow = scene.add_flow({TextItem{"a", scene.add_style({.paint = {.background_color = {kRed}}})}});
  // Box metrics are added up and brought to whole pixels: 20 - 15 - 2.6 = 2.4 gives 2, and 20 + 4
  // + 1.6 = 25.6 gives 26. Content metrics keep their fractions: 20 - 17.5 = 2.5 and 20 + 4.5 =
  // 24.5.
  const struct {
    TextDetails details;
    double baseline, top, bottom;
  } cases[] = {
      {{.box_metrics = InlineBoxMetrics{15, 4, 2.6, 1.6}}, 20, 2, 26},
      {{.content_metrics = ContentMetrics{17.5, 4.5}}, 20, 2.5, 24.5},
  };
  for (const auto& [details, baseline, top, bottom] : cases) {
    const auto text = text_at(scene.commands({.children = {scene.line(flow, {{.details = details}})}}).value(), 0);
    EXPECT_EQ(text.clusters.at(0).origin.y, baseline);
    // The extent is relative to the top of the text's rectangle, so the rectangle's y is added to
    // get a place on the page.
    EXPECT_EQ(text.rect.y + text.paint->box_extent.value().top, top);
    EXPECT_EQ(text.rect.y + text.paint->box_extent->bottom, bottom);
  }
}

// Metrics of a raised text inside the element are its own: the box stands on the element's baseline, one em high.
TEST(HorizontalLine, PlacesTheBoxThatARaisedTextPaintsFromItsElement) {
  Scene scene;
  const auto boxed = scene.add_style({.paint = {.background_color = {kRed}}});
  const auto raised = scene.add_style({.paint = {.color = kRed}});
  // The element opens at the raised text and closes after the second item, so the first piece has
  // to paint a box whose style is not its own.
  const auto flow =
      scene.add_flow({TextItem{.text = "th", .style = raised, .baseline_shift_px = 7, .opened_boxes = {boxed}},
                      TextItem{.text = " then", .style = boxed, .closed_boxes = {boxed}}});
  const auto commands =
      scene
          .commands({.children = {scene.line(flow, {{.details = {.box_metrics = InlineBoxMetrics{15, 4, 2.6, 1.6}}},
                                                    {.item = 1, .x = 20}})}})
          .value();
  const render::DisplayTextCommand& text = text_at(commands, 0);
  EXPECT_EQ(text.text, "th");
  // The shift of 7 lifts the glyphs from 20 to 13, but the box below is still reckoned from 20.
  EXPECT_EQ(text.clusters.at(0).origin.y, 13);
  EXPECT_EQ(text.rect.y + text.paint->box_extent.value().top, 20 - 16);
  EXPECT_EQ(text.rect.y + text.paint->box_extent->bottom, 20 + 4);
}

// The annotation is divided at its space, one part for each piece. The first part has the 20 px of
// its base and the spread of 4 before it, so it runs from -4 to 20, and its 20 px of letters are
// centred there from -2. The second has 10 px of letters in 20 and starts at 25.
TEST(HorizontalLine, SharesRubyOutOverThePiecesOfItsBase) {
  Scene scene;
  const auto flow = scene.add_flow({TextItem{"漢字", {}, 0, RubyAnnotation{"かん じ", 0.5F, RubyAlign::Center}}});
  const auto line = scene.line(
      flow, {{.pitch = 20, .text = "漢", .details = {.ruby_spread_before = 4}}, {.x = 20, .pitch = 20, .text = "字"}});
  // A failure comes back as its message in place of the dump, so both can be compared as strings.
  EXPECT_EQ(scene.paint(line), "ruby annotation painted before its string was measured");

  // The key is the flow and the index of the item in it. The 18 is the distance from the base's
  // baseline up to the annotation's: 20 - 18 = 2.
  scene.records.ruby_measurements[{flow, 0}] = {evenly_measured("かん じ", 10), 18};
  EXPECT_EQ(scene.paint(line, Clusters::Shown), R"(glyphs "かん" -4,-6 24x10 [0@-2,2 3@8,2]
text "漢" 0,4 20x20 [0@0,20]
glyphs "じ" 20,-6 20x10 [0@25,2]
text "字" 20,4 20x20 [0@20,20])");
}

TEST(HorizontalLine, CentresRubyThatRunsRightToLeft) {
  Scene scene;
  const auto flow = scene.add_flow({TextItem{"a", {}, 0, RubyAnnotation{"אב", 0.5F, RubyAlign::Center}}});
  // Measured positions are kept as they are: the letter at byte 0 lies at 10 and the one at byte 2
  // at 0, in a string 20 wide. Centring over the 40 px base adds 10 to both, which gives 20 and
  // 10.
  scene.records.ruby_measurements[{flow, 0}] = {{{{10, 0}, {0, 2}}, 20}, 18};
  EXPECT_THAT(scene.paint(scene.line(flow, {{.pitch = 40}}), Clusters::Shown), HasSubstr("[0@20,2 2@10,2]"));
}

// On the page "ab " takes 0 to 30, "ef" 30 to 50, "cd " 50 to 80 and "gh" 80 to 100. One box for
// the whole element would run under "ef", so there are two. "cd " paints the second one for "gh"
// too, which is why "gh" has none and "cd " already counts as last.
TEST(HorizontalLine, GivesAnElementOneBoxForEachRunOfItsTextsOnThePage) {
  Scene scene;
  const auto boxed = scene.add_style({.paint = {.background_color = {kRed}}});
  const auto flow = scene.add_flow({TextItem{"ab cd gh", boxed}, TextItem{"ef"}});
  // Bidi has put the text of another item between the first two pieces of the first.
  const auto commands = scene
                            .commands({.children = {scene.line(flow, {{.text = "ab "},
                                                                      {.x = 50, .text = "cd "},
                                                                      {.x = 80, .text = "gh"},
                                                                      {.item = 1, .x = 30, .text = "ef"}})}})
                            .value();
  const struct {
    std::string_view text;
    bool has_box, first, last;
    // Measured from the left of the piece that paints the box: from 50 to 100 on the page is 0 to
    // 50 here. It is absent where the box is no wider than its piece.
    std::optional<render::BoxSpan> span;
  } expected[] = {{"ab ", true, true, false, std::nullopt},
                  {"cd ", true, false, true, render::BoxSpan{0, 50}},
                  {"gh", false, false, true, std::nullopt},
                  {"ef", false, true, true, std::nullopt}};
  // Stops the test on a wrong count, because the loop uses the same index for both lists.
  ASSERT_EQ(commands.size(), std::size(expected));
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const render::ReaderRunPaint& paint = *text_at(commands, i).paint;
    EXPECT_EQ(text_at(commands, i).text, expected[i].text);
    EXPECT_EQ(paint.has_inline_box(), expected[i].has_box) << expected[i].text;
    EXPECT_EQ(paint.first_piece, expected[i].first) << expected[i].text;
    EXPECT_EQ(paint.last_piece, expected[i].last) << expected[i].text;
    EXPECT_EQ(paint.box_span.has_value(), expected[i].span.has_value()) << expected[i].text;
    // A span on one side only has been reported just above; this keeps the test from reading an
    // empty optional.
    if (paint.box_span && expected[i].span) {
      EXPECT_EQ(paint.box_span->left, expected[i].span->left);
      EXPECT_EQ(paint.box_span->right, expected[i].span->right);
    }
  }
}

TEST(HorizontalLine, PaintsTheLinesOfAnInlineBlock) {
  Scene scene;
  const auto inner = scene.add_flow({TextItem{"in"}});
  const auto outer = scene.add_flow({InlineBlockItem{inner}});
  // The line starts at the box's y of 3, so its baseline is at 23 and the text's rectangle 16
  // above that, at 7.
  const BoxFragment box{.x = 7, .y = 3, .node = inner, .children = {scene.line(inner, {{}})}};
  EXPECT_EQ(scene.paint(scene.line(outer, {}, {.children = {box}})), R"(text "in" 7,7 20x20)");
}

TEST(HorizontalLine, ReportsWhatItCannotPaint) {
  Scene scene;
  const auto lab = style::AbsoluteColor::make(style::AbsoluteColorSpace::Lab, {50, 0, 0}, 1).value();
  const auto flow = scene.add_flow({TextItem{"ab", scene.add_style({.paint = {.color = lab}})}, EmptyBoxItem{}});
  const auto holding = [&](InlineFragment child) { return scene.line(flow, {}, {.children = {std::move(child)}}); };
  // In order: a line with no flow, bytes that run past the two of "ab", a text that names the
  // empty box, and an index beyond the items.
  const std::pair<LineFragment, std::string_view> cases[] = {
      {LineFragment{}, "line fragment source is not an inline flow"},
      {holding(TextFragment{.start = 1, .end = 3}), "text run bytes 1..3 do not lie inside one inline item"},
      {holding(TextFragment{.item = 1, .start = 2, .end = 2}), "text run maps to a non-text inline item"},
      {holding(ImageFragment{.item = 7}), "image fragment item index 7 does not name an image item"},
  };
  for (const auto& [line, expected] : cases) EXPECT_EQ(scene.paint(line), expected);
}

TEST(Image, IsFittedToItsBox) {
  using enum style::ObjectFit;
  const auto square = [](bool fit_contain, style::ObjectFit fit = Fill, std::optional<Size> viewport = {}) {
    return ImageItem{.src = "a",
                     .intrinsic_width = 100,
                     .intrinsic_height = 100,
                     .viewport = viewport,
                     .fit_contain = fit_contain,
                     .object_fit = fit};
  };
  // Snapping rounds edges, not sizes: 10.4 to 90.6 becomes 10 to 91, so 80.2 turns into 81. With
  // fit_contain, a picture whose edge falls inside a pixel gets strips of its outermost source
  // pixels, painted before it, out to the whole pixel: at 100.5 the strip covers 100 to 100.5. A
  // viewport limits them: 500x504 fitted into 50x101 is 50.4 high and starts at 25.3, so the strip
  // starts there and not at 25. Contain through object_fit adds no strips, even at 30.5.
  const struct {
    std::string_view why;
    ImageItem item;
    ImageFragment box;
    std::string_view expected;
  } cases[] = {
      {"snapped", square(false), {10.4, 20.6, 80.2, 40}, "image a 10,21 81x40"},
      {"contained", square(false, Contain), {10.4, 20.6, 80.2, 40}, "image a 30.5,21 40x40"},
      {"nearly the right shape", square(false, Contain), {0, 0, 201, 200}, "image a 0,0 201x200"},
      {"sides on whole px need no fills", square(true), {0, 0, 300, 100}, "image a 100,0 100x100"},
      {"side fills",
       square(true),
       {0, 0, 301, 100},
       "image a 100,0 0.5x100 from=0,0 1x100\nimage a 200.5,0 0.5x100 from=99,0 1x100\nimage a 100.5,0 100x100"},
      {"fills stay inside the viewport",
       square(true, Fill, Size{500, 504}),
       {0, 0, 50, 101},
       "image a 0,25.3 50x0.2 from=0,0 100x1\nimage a 0,75.5 50x0.2 from=0,99 100x1\nimage a 0,25.5 50x50"},
      {"no size of its own", {.src = "a", .fit_contain = true}, {0.5, 0, 30, 20}, "image a 0.5,0 30x20"},
  };
  for (const auto& [why, item, box, expected] : cases) {
    Scene scene;
    EXPECT_EQ(scene.paint(scene.line(scene.add_flow({item}), {}, {.children = {box}})), expected) << why;
  }
}

// Layout gives the picture its rectangle and the padding around it, which holds the border as well.
TEST(Image, HasItsPaddingAndBorderOutsideAndCarriesItsTexts) {
  const render::ReaderBlockPaint yellow = render::ReaderBlockPaint::filled(render::ReaderColor::rgb(255, 255, 0));
  const struct {
    std::string_view why;
    Edges<double> padding;
    std::optional<Edges<double>> borders;
    std::string_view expected;
  } cases[] = {
      {"padding and border", {7, 8, 9, 10}, Edges<double>{1, 2, 3, 4}, "block 0,3 38x36 #ffff00 widths=1,2,3,4"},
      {"padding alone", {7, 8, 9, 10}, std::nullopt, "block 0,3 38x36 #ffff00"},
      {"neither", {}, std::nullopt, "block 10,10 20x20 #ffff00"},
  };
  for (const auto& [why, padding, borders, expected] : cases) {
    Scene scene;
    // The source number ties the item to its entry in source_paints; the two must agree for the
    // block to be painted.
    const auto flow = scene.add_flow({ImageItem{.src = "a", .source = 9}});
    scene.records.flow_item_sources.add(flow,
                                        {{.link = std::make_shared<std::string>("l"), .alt = std::string("map")}});
    scene.records.source_paints[9] = std::make_shared<BoxPaintPlan>(BoxPaintPlan{borders, yellow});
    const ImageFragment image{.x = 10, .y = 10, .width = 20, .height = 20, .padding = padding};
    EXPECT_EQ(scene.paint(scene.line(flow, {}, {.children = {image}})),
              fmt::format("{}\nimage a 10,10 20x20 alt=map link=l", expected))
        << why;
  }
}

// Its first column runs from x = 570 to 600.
Scene vertical_scene() {
  Scene scene;
  // The right edge of the first column and the y at which its lines start. Columns advance to the
  // left, so a line's y is taken away from 600.
  scene.context.vertical_column = {600, 40};
  return scene;
}

// An upright character has its baseline 16 below the top of its 20 px cell. The comma would stand
// at 575,76 and is moved 10 right and 12 up. Turned characters are rotated by a quarter about the
// centre of their cell, and as save and restore must enclose them alone, the text is split there.
// The pitch still sets the distance between cells, 8 for the Latin letters. A selector or mark
// adds its own pitch to its base, so 10 + 10 makes each cell 20 long.
TEST(VerticalLine, SetsEachCharacterInItsCell) {
  const struct {
    std::string_view why;
    std::string text;
    double pitch;
    std::string_view expected;
  } cases[] = {
      {"a comma moves to its corner", "あ、い", 20, R"(text "あ、い" 575,40 20x60 [0@575,56 3@585,64 6@575,96])"},
      {"a bracket is turned", "あ「い", 20, R"(text "あ" 575,40 20x20 [0@575,56]
save
transform rotate(1.571) about 585,70
text "「" 575,60 20x20 [0@575,76]
restore
text "い" 575,80 20x20 [0@575,96])"},
      {"Latin is turned, and keeps the room that it was given", "a.あ", 8, R"(save
transform rotate(1.571) about 585,50
text "a" 575,40 20x20 [0@575,56]
restore
save
transform rotate(1.571) about 585,58
text "." 575,48 20x20 [0@575,64]
restore
text "あ" 575,56 20x20 [0@575,72])"},
      {"marks and selectors stay with their base", "葛\U000E0100か\u3099", 10,
       "text \"葛\U000E0100か\u3099\" 575,40 20x40 [0@575,56 7@575,76]"},
  };
  for (const auto& [why, text, pitch, expected] : cases) {
    Scene scene = vertical_scene();
    EXPECT_EQ(scene.paint(scene.line(scene.add_flow({TextItem{text}}), {{.pitch = pitch}}), Clusters::Shown), expected)
        << why;
  }
}

// The line's y of 100 puts the column's right edge at 500, and half of the excess of 4 shifts the
// base from 475 to 473. The annotation stands against the right edge. Its length is the base's 40
// with 2 more at either end, so each letter has 22, and the first is centred at 48 + 6 with its
// baseline 9 further down, at 63.
TEST(VerticalLine, PutsRubyOnTheRight) {
  Scene scene = vertical_scene();
  const auto flow = scene.add_flow({TextItem{"漢字", {}, 0, RubyAnnotation{"かな"}}});
  LineFragment line = scene.line(
      flow, {{.x = 10, .pitch = 20, .details = {.ruby_spread_before = 2, .ruby_spread_after = 2}}}, {.excess = 4});
  line.y = 100;
  EXPECT_EQ(scene.paint(line), "vertical ruby annotation painted before its string was measured");

  // The ascent alone is enough for this column, where letters are spaced by their size.
  scene.records.ruby_measurements[{flow, 0}] = {.annotation_ascent = 9};
  EXPECT_EQ(scene.paint(line, Clusters::Shown), R"(text "漢字" 473,50 20x40 [0@473,66 3@473,86]
glyphs "かな" 490,48 10x44 [0@490,63 3@490,85])");
}

// The picture's x of 5 becomes 40 + 5 down the page. Across, it stands at the column's left edge,
// 570, and not at the 580 that its y of 4 would give. The inline block does use its y: its column
// ends at 600 - 3 = 597, so the text is at 572.
TEST(VerticalLine, PaintsImagesAndInlineBlocks) {
  Scene scene = vertical_scene();
  const auto inner = scene.add_flow({TextItem{"中"}});
  const auto outer = scene.add_flow({ImageItem{.src = "a"}, InlineBlockItem{inner}});
  const BoxFragment box{.x = 60, .y = 3, .node = inner, .children = {scene.line(inner, {{.pitch = 20}})}};
  EXPECT_EQ(scene.paint(scene.line(outer, {}, {.children = {ImageFragment{5, 4, 50, 16}, box}})),
            "image a 570,45 16x50\ntext \"中\" 572,100 20x20");
}

// Layout's sides are turned with the column: its left padding is the top of the picture's box on the page, and its
// bottom the left, which stands against the column's left edge.
TEST(VerticalLine, PaintsAnImagesBoxFromItsPadding) {
  Scene scene = vertical_scene();
  const auto flow = scene.add_flow({ImageItem{.src = "a", .source = 9}});
  scene.records.source_paints[9] = std::make_shared<BoxPaintPlan>(
      BoxPaintPlan{Edges<double>{1, 2, 3, 4}, render::ReaderBlockPaint::filled(render::ReaderColor::rgb(255, 255, 0))});
  // The picture moves right by its bottom padding, 570 + 9 = 579. The block is 9 + 16 + 7 = 32
  // wide and 10 + 50 + 8 = 68 high, and the border widths turn in the same way, from 1,2,3,4 to
  // 4,1,2,3.
  const ImageFragment image{.x = 5, .width = 50, .height = 16, .padding = {7, 8, 9, 10}};
  EXPECT_EQ(scene.paint(scene.line(flow, {}, {.children = {image}})),
            "block 570,35 32x68 #ffff00 widths=4,1,2,3\nimage a 579,45 16x50");
}

// An annotation of 10 px letters has at least their length down the column, however its base is cut: two pieces on one
// column share it, and a piece that a column end has cut reaches on past it, into the rest of its own column.
TEST(VerticalLine, GivesAnAnnotationTheLengthOfItsLetters) {
  const struct {
    std::string_view why, annotation;
    std::vector<Piece> pieces;
    std::string_view expected;
  } cases[] = {
      {"a base cut into two pieces on its column",
       "なんざん",
       {{.pitch = 20, .text = "南"}, {.x = 20, .pitch = 20, .text = "山"}},
       R"(glyphs "なんざん" 590,40 10x40 [0@590,49 3@590,59 6@590,69 9@590,79])"},
      {"the rest of a base at the top of a column",
       "せんきんせき",
       {{.pitch = 20, .text = "金石"}},
       R"(glyphs "せんきんせき" 590,40 10x60 [0@590,49 3@590,59 6@590,69 9@590,79 12@590,89 15@590,99])"},
      {"the start of a base at the end of a column",
       "せんきんせき",
       {{.x = 160, .pitch = 20, .text = "千金"}},
       R"(glyphs "せんきんせき" 590,180 10x60 [0@590,189 3@590,199 6@590,209 9@590,219 12@590,229 15@590,239])"},
  };
  for (const auto& [why, annotation, pieces, expected] : cases) {
    Scene scene = vertical_scene();
    // The base is chosen by the number of pieces, so a new case with two pieces must be cut from
    // the first string and others from the second.
    const std::string base = pieces.size() == 2 ? "南山" : "千金石";
    const auto flow = scene.add_flow({TextItem{base, {}, 0, RubyAnnotation{std::string(annotation)}}});
    scene.records.ruby_measurements[{flow, 0}] = {evenly_measured(annotation, 10), 18, 9};
    // The base's own text is in the dump as well, so only the annotation is looked for.
    EXPECT_THAT(scene.paint(scene.line(flow, pieces), Clusters::Shown), HasSubstr(expected)) << why;
  }
}
}  // namespace
}  // namespace vesk::testing
