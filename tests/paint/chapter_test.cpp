// Pages painted from XHTML, through styling and layout. At 20 px an ideograph is 20 px wide, a digit 10, and a space or
// a full stop 5. Lines are 30 px high; the baseline of Latin text lies 18 px below the top, and of Japanese text 17.6.
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "base/utf8.h"
#include "base/white_space.h"
#include "layout/block/block_formatting_context.h"
#include "layout/inline/inline_context.h"
#include "paint/walk.h"
#include "render/lower/lower.h"
#include "support/chapter_fixture.h"
#include "support/display_dump.h"
#include "support/test_fonts.h"
#include "text/graphemes.h"

namespace vesk::paint {
namespace {

using ::testing::ElementsAre;

enum class Writing : bool { Horizontal, Vertical };

// Pages of four lines, each 200 px long, with a corner at the origin.
std::vector<render::DisplayCommands> paint_pages(std::string_view body, Writing writing = Writing::Horizontal,
                                                 std::string_view css = {}) {
  const bool vertical = writing == Writing::Vertical;
  layout::ChapterFormattingTree chapter = testing::build_chapter(
      body,
      fmt::format(
          "html {{ writing-mode: {} }} body {{ font-size: 20px; line-height: 30px }} p, ul, ol {{ margin: 0 }} {}",
          vertical ? "vertical-rl" : "horizontal-tb", css));
  const SharedBytes fonts[] = {font_bytes(testing::TestFont::Tinos), font_bytes(testing::TestFont::IpaexMincho),
                               font_bytes(testing::TestFont::NotoNaskhArabic)};
  layout::TesselInlineContext lines = layout::TesselInlineContext::make(fonts).value();
  layout::BlockFormattingContext blocks(lines);
  chapter.measure_painted_runs(lines);

  FragmentPaintContext context;
  if (vertical) context.vertical_column = {.right = 120, .top = 0};
  const layout::LayoutConstraints page{
      .available_block_size = 120, .fragmentainer_block_size = 120, .inline_size = 200};
  std::vector<render::DisplayCommands> pages;
  std::optional<layout::BreakToken> token;
  do {
    auto outcome = blocks.layout(chapter.tree, chapter.tree.root(), page, token ? &*token : nullptr, {}).value();
    EXPECT_TRUE(append_fragment_display_commands(pages.emplace_back(), chapter, outcome.fragment, context, {}));
    token = std::move(outcome.break_token);
  } while (token);
  return pages;
}

std::string first_page(std::string_view body, Writing writing = Writing::Horizontal) {
  return '\n' + testing::dump(paint_pages(body, writing).front());
}

TEST(PaintedChapter, AnInlineElementTakesItsRoomBeforeItsFirstTextAndAfterItsLast) {
  // 20 px of room at either end of the span, and none between its texts. Its borders make the line's box taller.
  EXPECT_EQ(first_page(
                R"(<p>0<span style="padding: 0 10px; border: 0 solid; border-width: 0 10px">1 <b>2</b> 3</span>4</p>)"),
            R"(
text "0" 0,2 10x20
text "1 " 30,2 15x20
text "2" 45,2 10x20 weight=700
text " " 55,2 5x20
text "3" 60,2 10x20
text "4" 90,2 10x20)");
}

// What the first page draws besides its glyphs.
std::vector<render::Primitive> lowered_boxes(std::string_view body) {
  const auto no_images = [](std::string_view) { return std::optional<render::PixelSize>(); };
  const render::PrimitiveList lowered = render::lower(paint_pages(body).front(), no_images, 1).value();
  std::vector<render::Primitive> boxes;
  for (const render::Primitive& primitive : lowered.primitives) {
    if (!std::holds_alternative<render::primitive::DecoratedText>(primitive)) boxes.push_back(primitive);
  }
  return boxes;
}

std::string boxes_on_first_page(std::string_view body) { return '\n' + testing::dump(lowered_boxes(body)); }

TEST(PaintedChapter, AnInlineElementHasOneBoxOnEachLine) {
  // Each word is a piece of its own, and so is the last digit, which the room after the element follows. The text of a
  // line stands 2 px below its top, and is 20 px high.
  constexpr std::string_view kRounded = "background: #ff0; border: 2px solid red; border-radius: 4px; padding: 0 3px";
  const struct {
    std::string_view why, body, boxes;
  } cases[] = {
      {"round at both ends", "<p><span style=\"{}\">12 34 56</span></p>",
       R"(
fill M4,0 L76,0 A76,4/4,4 L80,20 A76,20/4,4 L4,24 A4,20/4,4 L0,4 A4,4/4,4 Z #ffff00 covers=0,0 80x24
stroke M4,1 L76,1 A76,4/3,3 L79,20 A76,20/3,3 L4,23 A4,20/3,3 L1,4 A4,4/3,3 Z #ff0000 2)"},
      {"open where it goes on to the next line", "<p>1234567890123456 <span style=\"{}\">12 34 56</span></p>",
       R"(
fill M169,0 L195,0 L195,24 L169,24 A169,20/4,4 L165,4 A169,4/4,4 Z #ffff00 covers=165,0 30x24
save
clip R165,0 30x24
stroke M169,1 L198,1 A198,4/3,3 L201,20 A198,20/3,3 L169,23 A169,20/3,3 L166,4 A169,4/3,3 Z #ff0000 2
restore
fill M0,30 L46,30 A46,34/4,4 L50,50 A46,50/4,4 L0,54 L0,30 Z #ffff00 covers=0,30 50x24
save
clip R0,30 50x24
stroke M-3,31 L46,31 A46,34/3,3 L49,50 A46,50/3,3 L-3,53 A-3,50/3,3 L-6,34 A-3,34/3,3 Z #ff0000 2
restore)"},
      // The first line holds one text of the element, which paints its own box, and the second two, which share one.
      {"in right-to-left text, closed where it begins, on the right",
       R"(<p dir="rtl">בית בית בית בית בית <span style="{}">בית בית</span></p>)",
       R"(
fill M3,0 L36,0 A36,4/4,4 L40,20 A36,20/4,4 L3,24 L3,0 Z #ffff00 covers=2.535,0 37.094x24
save
clip R3,0 37x24
stroke M0,1 L36,1 A36,4/3,3 L39,20 A36,20/3,3 L0,23 A0,20/3,3 L-3,4 A0,4/3,3 Z #ff0000 2
restore
fill M172,30 L200,30 L200,54 L172,54 A172,50/4,4 L168,34 A172,34/4,4 Z #ffff00 covers=167.936,30 32.094x24
save
clip R168,30 32x24
stroke M172,31 L203,31 A203,34/3,3 L206,50 A203,50/3,3 L172,53 A172,50/3,3 L169,34 A172,34/3,3 Z #ff0000 2
restore)"},
  };
  for (const auto& [why, body, expected] : cases) {
    EXPECT_EQ(boxes_on_first_page(fmt::format(fmt::runtime(body), kRounded)), expected) << why;
  }
}

TEST(PaintedChapter, AnInlineElementsBoxGoesUnderTheElementsInIt) {
  // Only the first text of the box paints it, and each text keeps its place.
  EXPECT_EQ(first_page(R"(<p><span style="background: #ff0; padding: 0 5px">12 <b>34</b> 56</span></p>)"), R"(
text "12 " 5,2 25x20 background=#ffff00
text "34" 30,2 20x20 weight=700
text " " 50,2 5x20
text "5" 55,2 10x20
text "6" 65,2 10x20)");
  EXPECT_EQ(boxes_on_first_page(R"(<p><span style="background: #ff0; padding: 0 5px">12 <b>34</b> 56</span></p>)"),
            "\nfill 0,2 80x20 #ffff00 covers=0,2 80x20");
  // So does one that takes no room on the line.
  EXPECT_EQ(boxes_on_first_page(R"(<p><span style="background: #ff0">12 <b>34</b> 56</span></p>)"),
            "\nfill 0,2 70x20 #ffff00 covers=0,2 70x20");
  // An element inside with a box of its own paints it over the outer one.
  EXPECT_EQ(boxes_on_first_page(R"(<p><span style="background: #ff0; border: 1px solid red">)"
                                R"(1 <b style="background: #0f0">2</b> 3</span></p>)"),
            R"(
fill 0,1 42x22 #ffff00 covers=0,1 42x22
fill 0,1 42x1 #ff0000
fill 0,22 42x1 #ff0000
fill 0,1 1x22 #ff0000
fill 41,1 1x22 #ff0000
fill 16,2 10x20 #00ff00 covers=16,2 10x20)");
}

// Where a box stands follows from its element's own font and baseline, whatever the text that paints it.
TEST(PaintedChapter, AnInlineBoxStandsOnItsElementsBaseline) {
  const struct {
    std::string_view why, content;
  } cases[] = {
      {"a raised first text", "<sup>th</sup> then"},
      {"a lowered first text", "<sub>2</sub>O then"},
      {"a larger first text", R"(<span style="font-size: 40px">A</span> then)"},
      {"a raised first text that an element without a box holds", "<i><sup>th</sup></i> then"},
      {"no text of its own", "<sup>th</sup><i>then</i>"},
      {"a raised first text on the second line", "1234567890123456 <sup>th</sup> then"},
  };
  for (const auto& [why, content] : cases) {
    const std::string body = fmt::format(R"(<p>a <span style="border: 1px solid red">{}</span></p>)", content);
    // The element's own text: as high as it and on its baseline.
    std::optional<Rect> own;
    const std::vector<render::DisplayCommands> pages = paint_pages(body);
    for (const render::DisplayCommand& command : pages.front()) {
      const auto* text = std::get_if<render::command::DecoratedText>(&command);
      if (text && text->run.text.starts_with("the")) own = text->run.rect;
    }
    std::optional<Rect> box;
    for (const render::Primitive& primitive : lowered_boxes(body)) {
      const Rect edge = std::get<render::primitive::FillRect>(primitive).rect;
      if (!own || edge.bottom() <= own->y - 10) continue;  // The line before.
      box = box ? box->united(edge) : edge;
    }
    ASSERT_TRUE(own && box) << why;
    EXPECT_EQ(box->y, own->y - 1) << why;
    EXPECT_EQ(box->bottom(), own->bottom() + 1) << why;
  }
}

// Each side paints the part of the ring between the border box and the padding box that lies on its side of the lines
// from the corners' outer points through their inner ones, so the wide left side stays out of the padding above and
// below the text.
TEST(PaintedChapter, ARoundedInlineBorderJoinsItsSidesAtTheCorners) {
  constexpr std::string_view kRing =
      "M4,0 L24,0 A24,4/4,4 L28,20 A24,20/4,4 L4,24 A4,20/4,4 L0,4 A4,4/4,4 Z "
      "M6,2 A6,4/0,2 L6,20 A6,20/0,2 L24,22 A24,20/2,2 L26,4 A24,4/2,2 L6,2 Z";
  const auto side = [&](std::string_view region, std::string_view color) {
    return fmt::format("\nsave\nclip {}\nfill {} {}\nrestore", region, kRing, color);
  };
  EXPECT_EQ(boxes_on_first_page(R"(<p><span style="border: 2px solid red; border-left: 6px solid blue;)"
                                R"( border-radius: 4px">12</span></p>)"),
            side("M0,0 L28,0 L21,7 Z", "#ff0000") + side("M28,0 L28,24 L16,12 Z", "#ff0000") +
                side("M28,24 L0,24 L21,17 Z", "#ff0000") + side("M0,24 L0,0 L14,4.667 L14,19.333 Z", "#0000ff"));
}

TEST(PaintedChapter, ADottedInlineBorderKeepsItsRhythmAcrossWords) {
  // The box runs from 0 to 47, an odd length, so that its dots stand on every even px from one end to the other.
  std::vector<double> dots;
  for (const render::Primitive& primitive :
       lowered_boxes(R"(<p><span style="border: 1px dotted red">12 34</span></p>)")) {
    const auto* fill = std::get_if<render::primitive::FillRect>(&primitive);
    if (fill && fill->rect.y == 1 && fill->rect.height == 1) dots.push_back(fill->rect.x);
  }
  std::vector<double> expected;
  for (double x = 0; x < 47; x += 2) expected.push_back(x);
  EXPECT_EQ(dots, expected);
}

TEST(PaintedChapter, HorizontalPage) {
  EXPECT_EQ(first_page(R"(<div style="border: 2px solid red; padding: 3px; background-color: #ff0">12 <b>3</b></div>)"
                       R"(<p style="text-align: right"><a href="b.xhtml">45</a></p>)"),
            R"(
block 0,0 200x40 #ffff00 widths=2,2,2,2 edges=solid#ff0000,solid#ff0000,solid#ff0000,solid#ff0000
text "12 " 5,7 25x20
text "3" 30,7 10x20 weight=700
text "45" 180,42 20x20 #0000ee underline link=b.xhtml)");
}

// Its own lines, the backgrounds of the blocks in it and its floats are all drawn inside its padding box, on each page
// that shows a part of it; what follows it is not.
TEST(PaintedChapter, ABoxThatClipsHoldsAllItsContentInsideItsPaddingBox) {
  const std::vector<render::DisplayCommands> pages = paint_pages(
      R"(<div style="overflow: hidden; border: 2px solid red; padding-left: 3px"><p>1</p>)"
      R"(<div style="float: left; width: 300px; background: #0f0">2</div><p style="background: #ff0; width: 300px">3</p>)"
      R"(<p>4 5</p><p>6</p></div><p>7</p>)");
  ASSERT_EQ(pages.size(), 2U);
  EXPECT_EQ('\n' + testing::dump(pages[0]), R"(
block 0,0 200x92 widths=2,2,2,2 edges=solid#ff0000,solid#ff0000,solid#ff0000,solid#ff0000
save
clip 2,2 196x88
block 5,62 300x30 #ffff00
restore
save
clip 2,2 196x88
block 5,32 300x30 #00ff00
text "2" 5,34 10x20
restore
save
clip 2,2 196x88
text "1" 5,4 10x20
text "3" 5,64 10x20
restore)");
  EXPECT_EQ('\n' + testing::dump(pages[1]), R"(
block 0,0 200x62 widths=2,2,2,2 edges=solid#ff0000,solid#ff0000,solid#ff0000,solid#ff0000
save
clip 2,2 196x58
restore
save
clip 2,2 196x58
text "4 " 5,2 15x20
text "5" 20,2 10x20
text "6" 5,32 10x20
restore
text "7" 0,64 10x20)");
}

// Their overflow is the viewport's, and a page shows all that they hold.
TEST(PaintedChapter, NeitherTheRootNorTheBodyClips) {
  for (const std::string_view element : {"html", "body"}) {
    const std::vector<render::DisplayCommands> pages =
        paint_pages("<p>1</p><p>2</p><p>3</p>", Writing::Horizontal,
                    fmt::format("{} {{ overflow: hidden; height: 20px }}", element));
    ASSERT_EQ(pages.size(), 1U) << element;
    EXPECT_EQ('\n' + testing::dump(pages[0]), R"(
text "1" 0,2 10x20
text "2" 0,32 10x20
text "3" 0,62 10x20)")
        << element;
  }
}

TEST(PaintedChapter, TextFlowsBesideAFloatAndThenBelowIt) {
  EXPECT_EQ(first_page(R"(<p style="float: left; width: 50px">1</p><p>2<br/>3</p>)"), R"(
text "1" 0,2 10x20
text "2" 50,2 10x20
text "3" 0,32 10x20)");
}

TEST(PaintedChapter, RubyIsCentredOverItsBase) {
  const auto page = paint_pages("<p>一<br/>二<ruby>漢<rt>かん</rt></ruby><ruby>字<rt>じ</rt></ruby></p>").front();
  // The second baseline rounds to 48. An annotation's lies above it by the base's ascent (17.6) and its own descent
  // (1.2), each rounded up.
  EXPECT_EQ('\n' + testing::dump(page, testing::Clusters::Shown), R"(
text "一" 0,2 20x20 [0@0,18]
text "二" 0,32 20x20 [0@0,48]
glyphs "かん" 20,20 20x10 [0@20,28 3@30,28]
text "漢" 20,32 20x20 [0@20,48]
glyphs "じ" 40,20 20x10 [0@45,28]
text "字" 40,32 20x20 [0@40,48])");
}

TEST(PaintedChapter, AnImageKeepsItsProportions) {
  EXPECT_EQ(first_page(R"(<p style="text-align: center"><a href="b.xhtml">)"
                       R"(<img src="pic.png" alt="Grey" style="width: 100px"/></a></p>)"),
            "\nimage pic.png 50,0 100x50 alt=Grey link=b.xhtml");
}

TEST(PaintedChapter, AnImageBoxFillsTheRoomOfItsLine) {
  const render::DisplayCommands page =
      paint_pages(R"(<p>ab<img src="pic.png" style="width: 40px; height: 20px; padding: 6px; )"
                  R"(border: 2px solid blue; background: #ff0"/>cd</p>)")
          .front();
  ASSERT_EQ(page.size(), 4U);
  const Rect before = std::get<render::command::DecoratedText>(page[0]).run.rect;
  const Rect box = std::get<render::command::Block>(page[1]).rect;
  const Rect picture = std::get<render::command::Image>(page[2]).destination;
  const Rect after = std::get<render::command::DecoratedText>(page[3]).run.rect;
  EXPECT_DOUBLE_EQ(box.x, before.right());
  EXPECT_DOUBLE_EQ(box.right(), after.x);
  EXPECT_EQ(box.width, 40 + 2 * 8);
  EXPECT_EQ(box.height, 20 + 2 * 8);
  EXPECT_NEAR(picture.x - box.x, 8, 0.5);  // The picture is snapped to whole px.
  EXPECT_NEAR(picture.y - box.y, 8, 0.5);
}

// In a column the picture stands upright in its box, with the padding of each of its sides on that side of the page.
TEST(PaintedChapter, AnImageBoxInAColumnHasItsPaddingOnItsOwnSides) {
  const render::DisplayCommands page =
      paint_pages(R"(<p>一<img src="pic.png" style="width: 20px; height: 30px; padding: 1px 2px 3px 4px; )"
                  R"(background: #ff0"/>二</p>)",
                  Writing::Vertical)
          .front();
  ASSERT_EQ(page.size(), 4U);
  const Rect box = std::get<render::command::Block>(page[1]).rect;
  const Rect picture = std::get<render::command::Image>(page[2]).destination;
  EXPECT_EQ(box.width, 4 + 20 + 2);
  EXPECT_EQ(box.height, 1 + 30 + 3);
  EXPECT_NEAR(picture.x - box.x, 4, 0.5);  // The picture is snapped to whole px.
  EXPECT_NEAR(picture.y - box.y, 1, 0.5);
  // Its box follows the text above it, and the text below follows the box.
  EXPECT_NEAR(box.y, std::get<render::command::DecoratedText>(page[0]).run.rect.bottom(), 0.5);
  EXPECT_NEAR(box.bottom(), std::get<render::command::DecoratedText>(page[3]).run.rect.y, 0.5);
}

// The canvas that the page's frame fills takes the root's background; the body keeps its own, on its box.
TEST(PaintedChapter, TheBodyPaintsItsBackgroundOnlyUnderARootThatHasOne) {
  const auto first_page_with = [](std::string_view css) {
    return '\n' + testing::dump(paint_pages("<p>1</p>", Writing::Horizontal, css).front());
  };
  EXPECT_EQ(first_page_with("html { background: #ff0 } body { background: red }"), R"(
block 0,0 200x30 #ff0000
text "1" 0,2 10x20)");
  EXPECT_EQ(first_page_with("body { background: red }"), R"(
text "1" 0,2 10x20)");
}

// Its box lies inside its margins: those at its sides on each page, the top one where it begins, and the bottom one
// where it ends.
TEST(PaintedChapter, TheBodyPaintsItsBackgroundInsideItsMargins) {
  constexpr std::string_view kFiveLines = "<p>1</p><p>2</p><p>3</p><p>4</p><p>5</p>";
  const struct {
    std::string_view why, css, body;
    std::vector<std::string> blocks;  // One for each page.
  } cases[] = {
      {"margins", "margin: 10px 20px", kFiveLines, {"block 20,10 160x90 #ff0000", "block 20,0 160x60 #ff0000"}},
      {"margins and padding",
       "margin: 10px 20px; padding: 5px",
       kFiveLines,
       {"block 20,10 160x95 #ff0000", "block 20,0 160x65 #ff0000"}},
      {"a negative margin, which the body drops",
       "margin: -10px 0",
       kFiveLines,
       {"block 0,0 200x120 #ff0000", "block 0,0 200x30 #ff0000"}},
      {"a top margin that the first child's takes in",
       "margin: 10px 20% 0",
       R"(<p style="margin-top: 40px">1</p>)",
       {"block 40,40 120x30 #ff0000"}},
  };
  for (const auto& [why, css, body, expected] : cases) {
    std::vector<std::string> blocks;
    const std::string sheet = fmt::format("html {{ background: #ff0 }} body {{ background: red; {} }}", css);
    for (const render::DisplayCommands& page : paint_pages(body, Writing::Horizontal, sheet)) {
      const std::string dumped = testing::dump(page);
      blocks.push_back(dumped.substr(0, dumped.find('\n')));
    }
    EXPECT_EQ(blocks, expected) << why;
  }
}

TEST(PaintedChapter, VerticalPageTurnsLatinTextAndBoxes) {
  EXPECT_EQ(first_page(R"(<p>一12二</p><div style="border-right: 2px solid red; border-top: 4px solid blue">三</div>)",
                       Writing::Vertical),
            R"(
block 58,0 32x200 widths=4,2,0,0 edges=solid#0000ff,solid#ff0000,-,-
text "一" 95,0 20x20
save
transform rotate(1.571) about 105,30
text "1" 95,20 20x20
restore
save
transform rotate(1.571) about 105,40
text "2" 95,30 20x20
restore
text "二" 95,40 20x20
text "三" 63,4 20x20)");
}

// Whatever a box's own writing mode, its width is across the page and its height down it.
TEST(PaintedChapter, ABoxIsTurnedWithItsPage) {
  const std::string_view box = "width: 100px; height: 30px; background-color: #ff0";
  EXPECT_EQ(first_page(fmt::format(R"(<div style="writing-mode: vertical-rl; {}"/>)", box)),
            "\nblock 0,0 100x30 #ffff00");
  EXPECT_EQ(first_page(fmt::format(R"(<div style="writing-mode: horizontal-tb; {}"/>)", box), Writing::Vertical),
            "\nblock 20,0 100x30 #ffff00");
}

TEST(PaintedChapter, AnInlineBlockTakesItsTurnInTheColumn) {
  const auto page =
      paint_pages(R"(<p>一<span style="display: inline-block">二三</span>四</p>)", Writing::Vertical).front();
  std::vector<std::pair<std::string, double>> tops;
  std::vector<double> axes;
  for (const render::DisplayCommand& command : page) {
    const render::DisplayTextCommand& run = std::get<render::command::DecoratedText>(command).run;
    tops.emplace_back(run.text, run.rect.y);
    axes.push_back(run.rect.x + run.rect.width / 2);
  }
  using ::testing::Pair;
  EXPECT_THAT(tops, ElementsAre(Pair("一", 0), Pair("二三", 20), Pair("四", 60)));
  EXPECT_THAT(axes, ::testing::Each(::testing::DoubleNear(axes.front(), 1e-3)));
}

// What the pages draw of boxes: the blocks, to the nearest px, and each text whose own paint has a box, named by its
// text; each page's list in the order of its commands.
std::vector<std::vector<std::string>> drawn_boxes(std::string_view body, Writing writing = Writing::Horizontal) {
  std::vector<std::vector<std::string>> pages;
  for (const render::DisplayCommands& page : paint_pages(body, writing)) {
    std::vector<std::string>& drawn = pages.emplace_back();
    for (const render::DisplayCommand& command : page) {
      if (const auto* block = std::get_if<render::command::Block>(&command)) {
        render::command::Block rounded = *block;
        const auto [x, y, width, height] = block->rect;
        rounded.rect = {std::round(x), std::round(y), std::round(width), std::round(height)};
        drawn.push_back(testing::dump(render::DisplayCommands{rounded}));
      } else if (const auto* text = std::get_if<render::command::DecoratedText>(&command)) {
        drawn.push_back(fmt::format("{}{}", text->run.text, text->run.paint->has_inline_box() ? " boxed" : ""));
      }
    }
  }
  return pages;
}

// An inline-block is one box, which its line holds whole: its background and border are painted once, around all of
// its lines and under them, from its own border box, and its text paints no box of its own. Here it holds two lines of
// a 10 px digit inside a border of 2 px, and stands on the line's baseline with its last line's, 2 + 30 + 18 px below
// its top, which lowers the line's own baseline to 50.
TEST(PaintedChapter, AnInlineBlockPaintsItsBoxOnceAroundAllItsLines) {
  constexpr std::string_view kInlineBlock =
      R"(<span style="display: inline-block; border: 2px solid red; background: #ff0">{}<br/>{}</span>)";
  const auto block = [](std::string_view rect) {
    return fmt::format("block {} #ffff00 widths=2,2,2,2 edges=solid#ff0000,solid#ff0000,solid#ff0000,solid#ff0000",
                       rect);
  };
  const auto holding = [&](std::string_view before, std::string_view first, std::string_view second,
                           std::string_view after) {
    return fmt::format("{}{}{}", before, fmt::format(fmt::runtime(kInlineBlock), first, second), after);
  };
  const struct {
    std::string_view why;
    std::string body;
    Writing writing;
    std::vector<std::vector<std::string>> expected;
  } cases[] = {
      {"between texts",
       holding("<p>1", "2", "3", "4</p>"),
       Writing::Horizontal,
       {{"1", block("10,0 14x64"), "2", "3", "4"}}},
      {"right to left, at the right of its line",
       holding(R"(<p dir="rtl">)", "2", "3", "</p>"),
       Writing::Horizontal,
       {{block("186,0 14x64"), "2", "3"}}},
      // Two lines of 30 px leave 60 px on the first page.
      {"taller than the room left on its page, which it goes on to whole",
       holding("<p>0<br/>0<br/>1", "2", "3", "4</p>"),
       Writing::Horizontal,
       {{"0", "0"}, {"1", block("10,0 14x64"), "2", "3", "4"}}},
      // Its two columns of 30 px go right to left across it, centred on the column's axis at 88 px, and 20 px down.
      {"in a column",
       holding("<p>一", "二", "三", "四</p>"),
       Writing::Vertical,
       {{"一", block("56,20 64x24"), "二", "三", "四"}}},
  };
  for (const auto& [why, body, writing, expected] : cases) EXPECT_EQ(drawn_boxes(body, writing), expected) << why;
}

TEST(PaintedChapter, AnEmptyInlineBlockIsDrawnWithTheSizeItsStyleGivesIt) {
  const std::vector<std::vector<std::string>> drawn =
      drawn_boxes(R"(<p>1<span style="display: inline-block; width: 30px; height: 10px; background: #ff0"/>4</p>)");
  ASSERT_EQ(drawn.size(), 1U);
  ASSERT_EQ(drawn.front().size(), 3U);
  EXPECT_THAT(drawn.front()[1], ::testing::MatchesRegex(R"(block 10,[0-9.]+ 30x10 #ffff00)"));
}

// Where a host sets each grapheme of a page, and in what colour: at the leftmost cluster of its characters, in the
// command that holds its first character. Graphemes are listed line by line, each line in the order of its commands.
struct SetGrapheme {
  std::string text;
  Point origin;
  render::ReaderColor color;
};

std::vector<SetGrapheme> graphemes_as_set(const render::DisplayCommands& page) {
  std::vector<SetGrapheme> set;
  for (const render::DisplayCommand& command : page) {
    const auto* text = std::get_if<render::command::DecoratedText>(&command);
    if (!text) continue;
    const render::DisplayTextCommand& run = text->run;
    text::GraphemeBreaker graphemes;
    for (const Utf8Char c : Chars(run.text)) {
      if (graphemes.starts_cluster(c.value) || set.empty()) {
        set.push_back({.origin = {std::numeric_limits<double>::infinity(), 0}, .color = run.paint->color});
      }
      set.back().text += run.text.substr(c.offset, c.length);
      for (const render::TextCluster& cluster : run.clusters) {
        if (cluster.offset == c.offset && cluster.origin.x < set.back().origin.x) set.back().origin = cluster.origin;
      }
    }
  }
  return set;
}

// A host shapes each command alone, and a mark shaped without its base lands beside it. So a mark that is styled apart
// is drawn in its base's command, in its base's colour, and the grapheme stands where it would if it were styled as
// one.
TEST(PaintedChapter, AMarkStyledApartIsDrawnWithItsBase) {
  const struct {
    std::string_view why, body, plain;
    int line = 0;  // That holds the mark.
    Writing writing = Writing::Horizontal;
  } cases[] = {
      {"an accent", R"(<p>e<span style="color: red">&#x301;</span>x</p>)", "<p>e&#x301;x</p>"},
      {"two accents of two colours", R"(<p>e<b style="color: red">&#x301;</b><i style="color: blue">&#x308;</i></p>)",
       "<p>e&#x301;&#x308;</p>"},
      {"a Hebrew vowel point", R"(<p dir="rtl">&#x5D1;<span style="color: red">&#x5B7;</span>&#x5D9;&#x5EA;</p>)",
       R"(<p dir="rtl">&#x5D1;&#x5B7;&#x5D9;&#x5EA;</p>)"},
      {"an Arabic shadda and fatha", R"(<p dir="rtl">&#x643;<span style="color: red">&#x651;&#x64E;</span>&#x62A;</p>)",
       R"(<p dir="rtl">&#x643;&#x651;&#x64E;&#x62A;</p>)"},
      {"at the end of a line", R"(<p>xxxxxxxxxxxxxxxxxx e<span style="color: red">&#x301;</span> xx</p>)",
       "<p>xxxxxxxxxxxxxxxxxx e&#x301; xx</p>"},
      {"at the start of a wrapped line", R"(<p>xxxxxxxxxxxxxxxxxxx e<span style="color: red">&#x301;</span>x</p>)",
       "<p>xxxxxxxxxxxxxxxxxxx e&#x301;x</p>", 1},
      {"a voiced sound mark in a column", R"(<p>か<span style="color: red">&#x3099;</span>き</p>)",
       "<p>か&#x3099;き</p>", 0, Writing::Vertical},
  };
  for (const auto& [why, body, plain, line, writing] : cases) {
    // The joiners that keep an Arabic letter joined to the command beside it are no graphemes of the page. One that
    // leads a command shares its first cluster with the letter after it.
    std::vector<SetGrapheme> styled = graphemes_as_set(paint_pages(body, writing).front());
    for (std::size_t i = 0; i < styled.size(); ++i) {
      if (styled[i].text == "\u200D" && i + 1 < styled.size()) styled[i + 1].origin = styled[i].origin;
      for (std::size_t at; (at = styled[i].text.find("\u200D")) != std::string::npos;) styled[i].text.erase(at, 3);
    }
    std::erase_if(styled, [](const SetGrapheme& grapheme) { return grapheme.text.empty(); });
    const std::vector<SetGrapheme> expected = graphemes_as_set(paint_pages(plain, writing).front());
    EXPECT_EQ(styled.size(), expected.size()) << why;
    for (std::size_t i = 0; i < std::min(styled.size(), expected.size()); ++i) {
      EXPECT_EQ(styled[i].text, expected[i].text) << why;
      // Each item starts on the 1/64 px grid, which can move what follows it by as much.
      EXPECT_NEAR(styled[i].origin.x, expected[i].origin.x, 2.0 / 64) << why << ", " << styled[i].text;
      EXPECT_NEAR(styled[i].origin.y, expected[i].origin.y, 2.0 / 64) << why << ", " << styled[i].text;
      EXPECT_EQ(styled[i].color, render::kBlack) << why << ", " << styled[i].text;
    }
    const auto marked = std::ranges::find_if(styled, [](const SetGrapheme& g) { return count_chars(g.text) > 1; });
    EXPECT_TRUE(marked != styled.end() && static_cast<int>(marked->origin.y / 30) == line) << why;
  }
  // An "e" is 909/2048 em, and shares that with its mark. Its command covers the whole, and with its underline; the
  // mark's element shows nothing of its own, neither box nor line.
  EXPECT_EQ(first_page(R"(<p><span style="text-decoration: underline">e</span>)"
                       R"(<span style="background-color: #ff0; text-decoration: underline">&#x301;</span>x</p>)"),
            "\ntext \"e\u0301\" 0,2 8.877x20 underline\n"
            "text \"x\" 8.877,2 10x20");
}

// What each page shows, as text with the number of its line; a disc is "*".
std::string outline(std::string_view body) {
  std::string shown;
  for (const render::DisplayCommands& page : paint_pages(body)) {
    if (!shown.empty()) shown += "| ";
    for (const render::DisplayCommand& command : page) {
      const auto* text = std::get_if<render::command::DecoratedText>(&command);
      const Rect rect = text ? text->run.rect : std::get<render::command::Block>(command).rect;
      shown += fmt::format("{}:{} ", static_cast<int>(rect.y / 30), text ? trim(text->run.text) : "*");
    }
  }
  return shown;
}

TEST(PaintedChapter, AListItemHasOneMarkerBesideItsFirstLine) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"<ul><li>a</li></ul>", "0:* 0:a "},
      {"<ul><li><p>a</p><p>b</p></li></ul>", "0:* 0:a 1:b "},
      {"<ol><li>a<ol><li>b</li></ol></li><li><div><p>c</p></div></li></ol>", "0:1. 0:a 1:1. 1:b 2:2. 2:c "},
      {"<ol><li><ul><li>a</li></ul></li></ol>", "0:1. 0:\u25E6 0:a "},
      {R"(<ol><li><ul style="list-style-type: disc"><li>a</li></ul></li></ol>)", "0:1. 0:* 0:a "},
      {"<ol><li>a</li><li>b<br/>c<br/>d<br/>e<br/>f</li></ol>", "0:1. 0:a 1:2. 1:b 2:c 3:d | 0:e 1:f "},
      {"<ol><li>a<br/>b<br/>c</li><li><p>d<br/>e</p></li></ol>", "0:1. 0:a 1:b 2:c | 0:2. 0:d 1:e "},
      {R"(<ul style="list-style: none"><li>a</li><li><p>b</p></li></ul>)", "0:a 1:b "},
  };
  for (const auto& [body, expected] : cases) EXPECT_EQ(outline(body), expected) << body;
  EXPECT_EQ(first_page("<ol><li><p>2</p></li></ol>"), R"(
text "1. " 20,2 20x20
text "2" 40,2 10x20)");
}

// Each item's disc, and the text beside it: however an item holds its first line, its disc stands alike.
TEST(PaintedChapter, EveryItemOfAListHasTheSameDisc) {
  for (const std::string_view item_style : {"", R"( style="padding-left: 10px; border-left: 2px solid")"}) {
    const std::string body = fmt::format(
        "<ul><li{0}>a</li><li{0}><p>b</p></li><li{0}>c<ul style='list-style-type: disc'><li>d</li></ul></li>"
        "<li{0}><div><p>e</p></div></li></ul>",
        item_style);
    std::vector<Rect> discs;
    std::vector<Rect> texts;
    for (const render::DisplayCommands& page : paint_pages(body)) {
      for (const render::DisplayCommand& command : page) {
        if (const auto* block = std::get_if<render::command::Block>(&command)) {
          if (!block->paint.borders) discs.push_back(block->rect);
        } else if (const auto* text = std::get_if<render::command::DecoratedText>(&command)) {
          texts.push_back(text->run.rect);
        }
      }
    }
    ASSERT_EQ(discs.size(), 5U) << body;
    ASSERT_EQ(texts.size(), 5U) << body;
    for (std::size_t i : {1, 2, 4}) {
      EXPECT_EQ(discs[i].x, discs[0].x) << body << " item " << i;
      EXPECT_EQ(discs[i].width, discs[0].width) << body << " item " << i;
      EXPECT_NEAR(discs[i].y - texts[i].y, discs[0].y - texts[0].y, 1e-6) << body << " item " << i;
    }
    EXPECT_NEAR(discs[3].x - texts[3].x, discs[0].x - texts[0].x, 1e-6) << body << " the nested item";
  }
}

// Over the backgrounds of the cells, inside the columns, along the rows; the cells are 20 px wide and 30 high.
TEST(PaintedChapter, DrawsTheBordersOfColumnsInACollapsedTable) {
  const struct {
    std::string_view why, columns, rows;
    std::vector<std::string> expected;
  } cases[] = {
      {"a group of columns",
       "<colgroup style='border-right: 2px solid red'><col/><col/></colgroup><col/>",
       "<tr><td>aa</td><td>bb</td><td>cc</td></tr>",
       {"rule 38,0 2x30 solid #ff0000"}},
      {"a column by its span",
       "<col span='2'/><col style='border-left: 4px dashed blue'/>",
       "<tr><td>aa</td><td>bb</td><td>cc</td></tr><tr><td>dd</td><td>ee</td><td>ff</td></tr>",
       {"rule 40,0 4x60 dashed #0000ff"}},
      {"beside a cell that spans rows",
       "<col/><col style='border-left: 1px solid red'/>",
       "<tr><td rowspan='2'>aa</td><td>bb</td></tr><tr><td>cc</td></tr>",
       {"rule 20,0 1x60 solid #ff0000"}},
      {"right to left",
       "<col style='border-left: 2px solid red'/>",
       "<tr dir='rtl'><td>aa</td><td>bb</td></tr>",
       {"rule 20,0 2x30 solid #ff0000"}},
      {"the top of a column",
       "<col/><col style='border-top: 3px solid red'/>",
       "<tr><td>aa</td><td>bb</td></tr><tr><td>cc</td><td>dd</td></tr>",
       {"rule 20,0 20x3 solid #ff0000"}},
      {"the bottom of a column beside a cell that spans rows",
       "<col/><col style='border-bottom: 2px dotted blue'/>",
       "<tr><td rowspan='2'>aa</td><td>bb</td></tr><tr><td>cc</td></tr>",
       {"rule 20,58 20x2 dotted #0000ff"}},
      {"a group of columns framed on all sides",
       "<colgroup style='border: 1px solid red'><col/><col/></colgroup><col/>",
       "<tr><td>aa</td><td>bb</td><td>cc</td></tr><tr><td>dd</td><td>ee</td><td>ff</td></tr>",
       {"rule 0,0 40x1 solid #ff0000", "rule 0,59 40x1 solid #ff0000", "rule 0,0 1x60 solid #ff0000",
        "rule 39,0 1x60 solid #ff0000"}},
      {"the top of a column right to left",
       "<col style='border-top: 2px solid red'/><col/>",
       "<tr dir='rtl'><td>aa</td><td>bb</td></tr>",
       {"rule 20,0 20x2 solid #ff0000"}},
  };
  for (const auto& [why, columns, rows, expected] : cases) {
    const std::string body =
        fmt::format("<table style='border-collapse: collapse'{}>{}{}</table>",
                    why.find("right to left") != std::string_view::npos ? " dir='rtl'" : "", columns, rows);
    std::vector<std::string> rules;
    std::istringstream dumped(testing::dump(
        paint_pages(body, Writing::Horizontal, "td { padding: 0; width: 20px; font-size: 10px }").front()));
    for (std::string line; std::getline(dumped, line);) {
      if (line.starts_with("rule")) rules.push_back(line);
    }
    EXPECT_EQ(rules, expected) << why;
  }
}

// Backgrounds of blocks and cells first, then floats whole, then the lines of the flow.
TEST(PaintedChapter, PaintsBackgroundsThenFloatsThenText) {
  const struct {
    std::string_view why, body, expected;
  } cases[] = {
      {"a float before a block with a background",
       R"(<div style="float: right; border: 2px solid red">F</div><div style="background: #fcf">a b</div>)",
       R"(
block 0,0 200x30 #ffccff
block 184.875,0 15.125x34 widths=2,2,2,2 edges=solid#ff0000,solid#ff0000,solid#ff0000,solid#ff0000
text "F" 186.875,4 11.125x20
text "a " 0,2 13.877x20
text "b" 13.877,2 10.014x20)"},
      {"a float inside a block",
       R"(<div style="background: #fcf">a<div style="float: left; background: #ccf">F</div></div><p>b</p>)",
       R"(
block 0,0 200x30 #ffccff
block 0,0 11.125x30 #ccccff
text "F" 0,2 11.125x20
text "a" 11.125,2 8.891x20
text "b" 0,32 10x20)"},
      {"a cell beside one whose text overflows",
       R"(<table style="border-spacing: 0"><tr><td style="padding: 0"><div style="width: 10px; white-space: nowrap">aa</div></td>)"
       R"(<td style="padding: 0; background: #ccf">b</td></tr></table>)",
       R"(
block 10,0 10x30 #ccccff
text "aa" 0,2 17.766x20
text "b" 10,2 10x20)"},
  };
  for (const auto& [why, body, expected] : cases) EXPECT_EQ(first_page(body), expected) << why;
}

// The first text after `after` that reads so, or null.
const render::DisplayTextCommand* find_text(const render::DisplayCommands& page, std::string_view text,
                                            const render::DisplayTextCommand* after = nullptr) {
  bool looking = after == nullptr;
  for (const render::DisplayCommand& command : page) {
    const render::DisplayTextCommand* run = nullptr;
    if (const auto* decorated = std::get_if<render::command::DecoratedText>(&command)) run = &decorated->run;
    if (const auto* glyphs = std::get_if<render::command::TextRun>(&command)) run = &glyphs->run;
    if (run == nullptr) continue;
    if (looking && run->text == text) return run;
    looking = looking || run == after;
  }
  return nullptr;
}

// The texts of the glyph commands of a page that are turned, and of those that stand upright.
struct AnnotationCells {
  std::vector<const render::DisplayTextCommand*> turned, upright;
};

AnnotationCells annotation_cells(const render::DisplayCommands& page) {
  AnnotationCells cells;
  bool turned = false;
  for (const render::DisplayCommand& command : page) {
    if (std::holds_alternative<render::command::Transform>(command)) turned = true;
    if (std::holds_alternative<render::command::Restore>(command)) turned = false;
    if (const auto* glyphs = std::get_if<render::command::TextRun>(&command)) {
      (turned ? cells.turned : cells.upright).push_back(&glyphs->run);
    }
  }
  return cells;
}

// The parts of a base keep their own size and shift, and the annotation stands over all of them, across the line or
// down the column, where its letters lie sideways at the same places.
TEST(PaintedChapter, RubyStandsOverEveryPartOfItsBase) {
  const struct {
    std::string_view body;
    std::vector<std::string_view> parts;  // The second is smaller, and shifted.
    std::string_view annotation;
    double direction;  // Of the second part's shift against the first, down the page.
    bool is_wider;     // Than the base, over which it then reaches.
  } cases[] = {
      {"<p>a<ruby>H<sub>2</sub>O<rt>water</rt></ruby>b</p>", {"H", "2", "O"}, "water", 1, false},
      {"<p><ruby><b>H</b><sup>2</sup><rt>x</rt></ruby></p>", {"H", "2"}, "x", -1, false},
      {"<p>2<ruby>H<sub>2</sub><rt>hydrogen</rt></ruby> + <ruby>O<sub>2</sub><rt>oxygen</rt></ruby></p>",
       {"H", "2"},
       "hydrogen",
       1,
       true},
  };
  for (const auto& [body, parts, annotation, direction, is_wider] : cases) {
    const render::DisplayCommands page = paint_pages(body).front();
    std::vector<Rect> rects;
    const render::DisplayTextCommand* run = nullptr;
    for (const std::string_view part : parts) {
      run = find_text(page, part, run);
      ASSERT_NE(run, nullptr) << body << " " << part;
      rects.push_back(run->rect);
    }
    EXPECT_NEAR(rects[1].height, 20.0 / 1.2, 0.01) << body;
    EXPECT_GT((rects[1].y - rects[0].y) * direction, 1) << body;
    const render::DisplayTextCommand* over = find_text(page, annotation);
    ASSERT_NE(over, nullptr) << body;
    EXPECT_LE(over->rect.x, rects.front().x + 0.01) << body;
    EXPECT_GE(over->rect.right(), rects.back().right() - 0.01) << body;
    // One no wider than its base has the base's room.
    if (!is_wider) {
      EXPECT_NEAR(over->rect.x, rects.front().x, 0.01) << body;
      EXPECT_NEAR(over->rect.right(), rects.back().right(), 0.01) << body;
    }

    const render::DisplayCommands column = paint_pages(body, Writing::Vertical).front();
    const std::vector<const render::DisplayTextCommand*> down = annotation_cells(column).turned;
    const render::DisplayTextCommand* first = find_text(column, parts.front());
    ASSERT_TRUE(first && down.size() >= over->clusters.size()) << body;
    for (std::size_t i = 0; i < over->clusters.size(); ++i) {
      EXPECT_NEAR(down[i]->rect.y - first->rect.y, over->clusters[i].origin.x - rects.front().x, 0.02) << body;
    }
  }
}

// An upright character takes a cell of its vertical advance, however narrow its glyph: at 20 px, ● ○ ■ are 12 px
// wide across, and ◆ a whole em.
TEST(PaintedChapter, AnUprightCharacterInAColumnTakesAWholeCell) {
  const struct {
    std::string_view body, upright, next;
  } cases[] = {
      {"<p>●表記について ○表 ■表 ◆表</p>", "●", "表記"},
      {"<p>●表記について ○表 ■表 ◆表</p>", "○", "表"},
      {"<p>●表記について ○表 ■表 ◆表</p>", "■", "表"},
      {"<p>●表記について ○表 ■表 ◆表</p>", "◆表", ""},
      {"<p>表※注</p>", "※", "注"},
  };
  for (const auto& [body, upright, next] : cases) {
    const render::DisplayCommands page = paint_pages(body, Writing::Vertical).front();
    const render::DisplayTextCommand* mark = find_text(page, upright);
    ASSERT_NE(mark, nullptr) << body << " " << upright;
    // Each cell of a run is an em after the one before.
    for (std::size_t i = 1; i < mark->clusters.size(); ++i) {
      EXPECT_NEAR(mark->clusters[i].origin.y - mark->clusters[i - 1].origin.y, 20, 0.01) << body << " " << upright;
    }
    if (next.empty()) continue;
    const render::DisplayTextCommand* after = find_text(page, next, mark);
    ASSERT_NE(after, nullptr) << body << " " << next;
    EXPECT_EQ(after->rect.x, mark->rect.x) << body << " " << upright;
    EXPECT_GE(after->rect.y - mark->rect.y, 20 - 0.01) << body << " " << upright;
  }
}

using Kind = render::ReaderTextDecoration::Kind;

// Whether a line of this kind and colour runs the whole length of the text: across a horizontal line as its paint
// says, or down a column as a filled box beside or through its characters.
bool has_line(const render::DisplayCommands& page, const render::DisplayTextCommand& text, Writing writing, Kind kind,
              const render::ReaderColor& color) {
  if (writing == Writing::Horizontal) {
    return std::ranges::any_of(text.paint->decorations, [&](const render::ReaderTextDecoration& line) {
      return line.kind == kind && line.color == color;
    });
  }
  const Rect& cell = text.rect;
  for (const render::DisplayCommand& command : page) {
    const auto* block = std::get_if<render::command::Block>(&command);
    if (!block || !block->paint.background || block->paint.background->color != color) continue;
    const Rect& line = block->rect;
    const double at = kind == Kind::Underline  ? line.right() - cell.right()
                      : kind == Kind::Overline ? line.x - cell.x
                                               : (line.x + line.right() - cell.x - cell.right()) / 2;
    if (std::fabs(at) < 0.5 && std::fabs(line.y - cell.y) < 0.5 && std::fabs(line.bottom() - cell.bottom()) < 0.5 &&
        line.width < 3) {
      return true;
    }
  }
  return false;
}

// Text decoration is drawn along the text in either writing mode, over ruby bases as over any other text in the
// element that asks for it: in a column, an underline on the right of the characters and a line through them.
TEST(PaintedChapter, DecorationRunsAlongTheTextInBothWritingModes) {
  constexpr render::ReaderColor kBlack = render::kBlack;
  constexpr render::ReaderColor kLink = render::ReaderColor::rgb(0, 0, 238);
  const struct {
    std::string_view body, text;
    Kind kind;
    render::ReaderColor color = kBlack;
  } cases[] = {
      {"<p>前<u>下線</u>後<s>取消</s>了</p>", "下線", Kind::Underline},
      {"<p>前<u>下線</u>後<s>取消</s>了</p>", "取消", Kind::LineThrough},
      {"<p>前<ins>挿入</ins>後</p>", "挿入", Kind::Underline},
      {"<p>前<del>削除</del>後</p>", "削除", Kind::LineThrough},
      {R"(<p>前<a href="b.xhtml">参照</a>後</p>)", "参照", Kind::Underline, kLink},
      {R"(<p>前<span style="text-decoration: overline">上線</span>後</p>)", "上線", Kind::Overline},
      {R"(<p>前<span style="text-decoration: underline red">赤線</span>後</p>)", "赤線", Kind::Underline,
       render::ReaderColor::rgb(255, 0, 0)},
      // A line asked for outside a ruby runs over its base.
      {"<p><del>前<ruby>漢字<rt>かんじ</rt></ruby>後</del></p>", "前", Kind::LineThrough},
      {"<p><del>前<ruby>漢字<rt>かんじ</rt></ruby>後</del></p>", "漢字", Kind::LineThrough},
      {"<p><del>前<ruby>漢字<rt>かんじ</rt></ruby>後</del></p>", "後", Kind::LineThrough},
      {"<p><s><ruby>基<rt>き</rt></ruby></s></p>", "基", Kind::LineThrough},
      {R"(<p><a href="b.xhtml"><ruby>基<rt>き</rt></ruby></a></p>)", "基", Kind::Underline, kLink},
      {"<p><u>前<ruby><rb>漢</rb><rt>かん</rt></ruby></u></p>", "漢", Kind::Underline},
      {"<p><ruby><u>基</u><rt>き</rt></ruby></p>", "基", Kind::Underline},
  };
  for (const Writing writing : {Writing::Horizontal, Writing::Vertical}) {
    for (const auto& [body, text, kind, color] : cases) {
      const render::DisplayCommands page = paint_pages(body, writing).front();
      const render::DisplayTextCommand* run = find_text(page, text);
      ASSERT_NE(run, nullptr) << body << " " << text;
      EXPECT_TRUE(has_line(page, *run, writing, kind, color))
          << body << " " << text << (writing == Writing::Vertical ? " down a column" : " across a line") << '\n'
          << testing::dump(page);
    }
  }
}

// Latin letters of an annotation lie sideways down a column, each as far after the one before as across a line; kana
// stand upright.
TEST(PaintedChapter, AnAnnotationInAColumnIsSetAsItsLettersStand) {
  const struct {
    std::string_view body, annotation;
    bool is_latin;
  } cases[] = {
      {"<p>あい<ruby>ba<rt>annotationtext</rt></ruby>です</p>", "annotationtext", true},
      {"<p>前<ruby>漢字<rt>kanji</rt></ruby>後</p>", "kanji", true},
      {"<p>前<ruby>漢字仮名<rt>kanji</rt></ruby>後</p>", "kanji", true},
      {"<p>前<ruby>x<rt>Mg</rt></ruby>後</p>", "Mg", true},
      {"<p>前<ruby>漢字<rt>かんじ</rt></ruby>後</p>", "かんじ", false},
  };
  for (const auto& [body, annotation, is_latin] : cases) {
    const render::DisplayCommands line = paint_pages(body).front();
    const render::DisplayTextCommand* across = find_text(line, annotation);
    ASSERT_NE(across, nullptr) << body;
    const render::DisplayCommands column = paint_pages(body, Writing::Vertical).front();
    const AnnotationCells cells = annotation_cells(column);
    if (!is_latin) {
      EXPECT_THAT(cells.turned, ::testing::IsEmpty()) << body;
      ASSERT_EQ(cells.upright.size(), 1) << body;
      EXPECT_EQ(cells.upright.front()->text, annotation) << body;
      continue;
    }
    EXPECT_THAT(cells.upright, ::testing::IsEmpty()) << body;
    if (cells.turned.size() != across->clusters.size()) {
      ADD_FAILURE() << body << ": " << cells.turned.size() << " letters turned of " << across->clusters.size();
      continue;
    }
    std::string letters;
    for (std::size_t i = 0; i < cells.turned.size(); ++i) {
      letters += cells.turned[i]->text;
      if (i == 0) continue;
      const double down = cells.turned[i]->rect.y - cells.turned[i - 1]->rect.y;
      const double along = across->clusters[i].origin.x - across->clusters[i - 1].origin.x;
      EXPECT_NEAR(down, along, 0.02) << body << " " << cells.turned[i]->text;
    }
    EXPECT_EQ(letters, annotation) << body;
  }
}

// A forced break in a ruby base keeps the annotation, in either writing mode.
TEST(PaintedChapter, ABreakInARubyBaseKeepsItsAnnotation) {
  const struct {
    std::string_view body;
    std::vector<std::string_view> annotations;  // Each drawn whole, in one piece.
  } cases[] = {
      {"<p>x <ruby>上<br/>下<rt>うえした</rt></ruby> y</p>", {"うえした"}},
      {"<p><ruby>上<rt>うえ</rt>下<br/>中<rt>なか</rt></ruby></p>", {"うえ", "なか"}},
      {"<p><ruby>上<br/><br/>下<rt>うえした</rt></ruby></p>", {"うえした"}},
      {"<p><ruby>上<br/>下<rt>うえ した</rt></ruby></p>", {"うえ", "した"}},
      {"<p><ruby><b>上</b><br/>下<rt>うえした</rt></ruby></p>", {"うえした"}},
  };
  for (const Writing writing : {Writing::Horizontal, Writing::Vertical}) {
    for (const auto& [body, annotations] : cases) {
      const render::DisplayCommands page = paint_pages(body, writing).front();
      for (const std::string_view annotation : annotations) {
        EXPECT_NE(find_text(page, annotation), nullptr)
            << body << " " << annotation << (writing == Writing::Vertical ? " down a column" : " across a line");
      }
    }
  }
}

}  // namespace
}  // namespace vesk::paint
