/*
 * Builds small chapters from markup and CSS and checks the inline items that come out, mostly by
 * comparing a dump of the tree with a short expected string. The cases cover white space, empty
 * and hidden elements, baseline shifts, padding, decorations, ruby and images. Where the dump does
 * not show enough, a test fetches an item of the element with id 'x' and follows its indices into
 * the chapter's style, source and paint tables. The last test checks how each item's text maps
 * back to the text nodes it came from.
 */
#include <string>

#include <fmt/format.h>

#include "layout/bridge/tree_cases.h"

namespace vesk::layout {
namespace {

using namespace vesk::testing;
using ::testing::Contains;

constexpr std::string_view kCss = ".ib { display: inline-block } .keep { white-space: pre-wrap }";

// A collapsed space is owed until it is known what follows. It goes to the text before it if the
// next text brings no style boundary at that point, stands alone between two differently styled
// elements, and is dropped at a line break or at the end of the block. Before preserved text it is
// added to that text: the owed space and the two preserved ones make the three spaces in '   b  '.
TEST(InlineContent, WhiteSpaceCollapsesAcrossNodes) {
  // In the expected strings, quotes hold a text item, ^ its annotation, @ its shift with up as
  // positive, and -> its link. Angle brackets hold an image with its size, braces an inline-block,
  // and _ stands for an empty box. Round brackets around items mark the room that an element takes
  // at its ends.
  expect_trees(
      kCss, {
                {"the ends are trimmed", "<p> a \n b </p>", "p['a b']"},
                {"a trailing space stays with its text", "<p>a <b> b</b></p>", "p['a ' 'b']"},
                {"a leading one too", "<p><b>a</b> b</p>", "p['a' ' b']"},
                {"between two styles it stands alone", "<p><b>a</b> <i>b</i></p>", "p['a' ' ' 'b']"},
                {"in one style it joins the text", "<p><b><span>a</span> <span>b</span></b></p>", "p['a ' 'b']"},
                {"a break drops it on both sides", "<p>a <br/> b<br/><br/></p>", R"(p['a\n' 'b\n\n'])"},
                {"a break in another style is an item", "<p><b>a</b><br/>b</p>", R"(p['a' '\n' 'b'])"},
                {"a no-break space is text", "<p>&#160;</p>", "p['\u00A0']"},
                {"preserved text takes the owed space", "<p>a <span class='keep'>  b  </span></p>", "p['a' '   b  ']"},
                {"pre keeps everything", "<pre> a\n  b </pre>", R"(pre[' a\n  b '])"},
                {"before an image", "<p><b>a</b> <img src='pic.png'/> b</p>", "p['a ' <pic.png 40x20> ' b']"},
                {"between images", "<p><img src='pic.png'/> <img src='pic.png'/></p>",
                 "p[<pic.png 40x20> ' ' <pic.png 40x20>]"},
                {"between inline-blocks", "<p><b class='ib'>a</b> <b class='ib'>b</b></p>", "p[{['a']} ' ' {['b']}]"},
                {"owed across an empty box", "<p><img src='pic.png'/> <a/>b</p>", "p[<pic.png 40x20> _ ' ' 'b']"},
                {"after ruby, before text", "<p><ruby>a<rt>b</rt></ruby> <b>c</b></p>", "p['a'^'b' ' ' 'c']"},
                {"after ruby, before an image", "<p><ruby>a<rt>b</rt></ruby> <img src='pic.png'/></p>",
                 "p['a'^'b' <pic.png 40x20>]"},
            });
}

// Inline elements have no node of their own here, so link and shift must be carried by the items.
// Shifts are summed over the ancestors, each taken from its parent's font size: a sup in the
// paragraph gives 6.328125, a sub inside its 10px text takes off 3, and 3.328125 is left. An empty
// inline-block is reduced to a plain empty box unless it has a size, which would be lost with it.
TEST(InlineContent, ElementsLiveOnInTheirItems) {
  expect_trees(kCss,
               {
                   {"hidden", "<p>a<b hidden=''>b</b><img hidden='' src='pic.png'/></p>", "p['a']"},
                   {"empty boxes alone make no flow", "<p><a id='n'/> </p>", "p()"},
                   {"a link ends with its element", "<p><a href='u'>a<b class='ib'>b</b><img src='pic.png'/></a>c</p>",
                    "p['a'->u {['b'->u]}->u <pic.png 40x20>->u 'c']"},
                   {"an inline-block without content is plain", "<p>a<b class='ib'><i/></b></p>", "p['a' _]"},
                   {"unless it has a size", "<p>a<b class='ib' style='width:20px'><i/></b></p>", "p['a' {[_]}]"},
                   {"sub and super", "<p><sub>a</sub><sup>b</sup></p>", "p['a'@-4.1875 'b'@6.328125]"},
                   {"shifts add up, each by its parent's size", "<p><sup style='font-size:10px'><sub>a</sub></sup></p>",
                    "p['a'@3.328125]"},
                   {"top and bottom",
                    "<p style='font:20px/30px serif'><b style='font:10px serif;vertical-align:top'>a</b>"
                    "<b style='font:10px serif;vertical-align:bottom'>b</b></p>",
                    "p['a'@12.8 'b'@-5.2]"},
                   {"top never lowers, a length never shifts",
                    "<p><b style='font-size:40px;vertical-align:top'>a</b>"
                    "<b style='vertical-align:3px'>b</b></p>",
                    "p['a' 'b']"},
               });
}

// The opening room belongs to the element's first text and the closing room to its last, so in
// 'Abc ' 'Def' ' Ghi' the middle item has neither. Two neighbours of one style must stay separate
// items, because joining them would lose the room between them. An inline-block keeps its padding
// on its own box, so its text gets no marks.
TEST(InlineContent, AnElementTakesItsRoomOnceAtEachEnd) {
  expect_trees(
      ".pad { padding: 0 2em } .ib { display: inline-block; padding: 0 2em }",
      {
          {"around all that it holds", "<p><span class='pad'>Abc <em>Def</em> Ghi</span></p>",
           "p[('Abc ' 'Def' ' Ghi')]"},
          {"from its child's first text to its child's last",
           "<p>a<span class='pad'><em>b</em> c <em>d</em></span></p>", "p['a' ('b' ' c ' 'd')]"},
          {"nested, each its own", "<p><span class='pad'>a<span class='pad'>b</span></span></p>", "p[('a' ('b'))]"},
          {"two of one style, each its own", "<p><span class='pad'>a</span><span class='pad'>b</span></p>",
           "p[('a') ('b')]"},
          {"the space after it lies outside", "<p><span class='pad'>a</span> b</p>", "p[('a') ' b']"},
          {"a line break before its text", "<p>a<br/><span class='pad'>b</span></p>", R"(p['a\n' ('b')])"},
          {"without text, none", "<p>a<span class='pad'><img src='pic.png'/></span>b</p>",
           "p['a' <pic.png 40x20> 'b']"},
          {"an inline-block's room is its box's", "<p>a<span class='ib'>b</span></p>", "p['a' {['b']}]"},
          {"no room, no marks", "<p><b>a</b></p>", "p['a']"},
      });
}

// Looking into each box once to see whether it is empty and again to build it would double the
// work at each level, about 2 to the power of 100 visits here, and the test would not end.
TEST(InlineContent, NestedEmptyInlineBlocksDoNotDoubleTheWalk) {
  std::string nest;
  for (int depth = 0; depth < 100; ++depth) nest = "<b class='ib'>" + nest + "</b>";
  EXPECT_EQ(dump_tree(build_chapter("<p>a" + nest + "</p>", kCss)), "p['a' _]");
}

// A text's own decoration is kept apart from those of its ancestors, and each enclosing line keeps
// the colour of the element that declared it. The first text has only the paragraph's red
// underline; the second has its own blue overline and the same red underline beside it.
TEST(InlineContent, DecorationsReachDescendants) {
  const auto chapter = build_chapter("<p id='x'><b>a</b><i>b</i></p>",
                                     "p { text-decoration: underline red } i { text-decoration: overline blue }");
  const auto decoration = [&](std::size_t index) {
    return chapter.tree.styles().inline_styles[item_of_x<TextItem>(chapter, index).style].paint.text_decoration;
  };
  const std::vector<style::EnclosingDecoration> red_underline = {
      {{.underline = true}, style::AbsoluteColor::srgb(1, 0, 0)}};
  EXPECT_EQ(decoration(0), (style::TextDecoration{.enclosing = red_underline}));
  EXPECT_EQ(decoration(1),
            (style::TextDecoration{{.overline = true}, {style::AbsoluteColor::srgb(0, 0, 1)}, {}, red_underline}));
}

// The annotation hangs on the first text item of its base, and a number after the slash tells how
// many items the base covers: H, 2 and O are three items under 'water'/3. Surplus annotations are
// joined on the last base, with a space between 'x' and 'y' but none between kana. An annotation
// that has no base text leaves no item, and the rp brackets are dropped.
TEST(Ruby, PairsBasesWithAnnotationsAndKeepsTheirMarkup) {
  expect_trees(
      {},
      {
          {"pairs and a rest", "<ruby>A<rt>b</rt>C<rp>(</rp><rt> d \n e </rt><rp>)</rp>F</ruby>",
           "['A'^'b' 'C'^'d e' 'F']"},
          {"a base keeps its markup", "<ruby>H<sub>2</sub>O<rt>water</rt></ruby>", "['H'^'water'/3 '2'@-4.1875 'O']"},
          {"an rb and a run are two bases", "<ruby><rb>A<b>B</b>C</rb><i>D</i><rt>e<b>f</b></rt></ruby>",
           "['A'^'ef'/3 'B' 'C' 'D']"},
          {"tabular pairs", "<ruby><rb>O</rb><rb>H</rb><rt>oxygen</rt><rt>hefty</rt></ruby>",
           "['O'^'oxygen' 'H'^'hefty']"},
          {"white space between them", "<ruby> <rb>O</rb> <rb>H</rb> <rt>oxygen</rt> <rt>hefty</rt> </ruby>",
           "['O'^'oxygen' ' ' 'H'^'hefty']"},
          {"more annotations than bases",
           "<ruby>漢字<rt>かん</rt><rt>じ</rt></ruby><ruby>ab<rt>x</rt><rt>y</rt></ruby>",
           "['漢字'^'かんじ' 'ab'^'x y']"},
          {"a container level", "<ruby><rb>東</rb><rb>京</rb><rt>とう</rt><rt>きょう</rt><rtc>Tokyo</rtc></ruby>",
           "['東'^'とう Tokyo' '京'^'きょう']"},
          {"a container alone", "<ruby><rb>a</rb><rb>b</rb><rtc><rt>x</rt><rp>(</rp><rt>y</rt></rtc></ruby>",
           "['a'^'x' 'b'^'y']"},
          {"no base", "<ruby> <rt>a</rt>B</ruby>", "['B']"},
          {"no annotation", "<ruby>A<rt/>B<rt>c</rt></ruby>", "['A' 'B'^'c']"},
          {"an image stays", "<ruby><img src='pic.png'/><rt>a</rt></ruby>", "[<pic.png 40x20>]"},
          {"also inside rb", "<ruby><rb>A<img src='pic.png'/>B</rb><rt>b</rt></ruby>",
           "['A'^'b'/3 <pic.png 40x20> 'B']"},
          {"a ruby inside a base", "<ruby>A<ruby>B<rt>c</rt></ruby><rt>d</rt></ruby>", "['A'^'d'/3 'B' 'c']"},
          {"outside ruby", "<rt>a</rt>", "['a']"},
      });
}

TEST(Images, CarryTheirSizeFitAndBoxPaint) {
  // A picture of unknown size gets a placeholder, 16x16 followed by its text if it has one,
  // otherwise 1x1. White space in the alternative text collapses as in other text.
  expect_trees({},
               {
                   {"unknown, with a text", "<img src='PIC.png' alt=' a  b '/>", "[<PIC.png 16x16> ' a b']"},
                   {"unknown, without", "<img src='b.png'/>", "[<b.png 1x1>]"},
                   {"known", "<img src='pic.png' alt='a' style='vertical-align:super'/>", "[<pic.png 40x20>@6.328125]"},
               });
  const auto chapter = build_chapter(
      "<p id='x'><img id='one' src='pic.png' alt='A'/><img src='pic.png' style='background:red'/>"
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 6 8'><image xlink:href='pic.png'/></svg></p>",
      "#one { border: 2px solid; padding-left: 3px; object-fit: cover; vertical-align: top }");
  // The border has no place of its own in the layout style, so its 2px are added to the 3px of
  // padding, which gives 5. The border widths are also kept with the paint, which is found by the
  // item's source.
  const ImageItem& bordered = item_of_x<ImageItem>(chapter, 0);
  EXPECT_EQ(chapter.tree.styles().layout[bordered.layout_style].padding.left.value.length(), 5);
  // The style asks for cover, but the item holds contain; the change is reported in the
  // degradations below.
  EXPECT_EQ(bordered.object_fit, style::ObjectFit::Contain);
  EXPECT_TRUE(bordered.align_top);
  EXPECT_EQ(chapter.source_element_ids.at(bordered.source), "one");
  EXPECT_EQ(chapter.item_sources(node_with_id(chapter, "x"))[0].alt, "A");
  EXPECT_EQ(chapter.source_paints.at(bordered.source)->border_widths, (Edges<double>{2, 2, 2, 2}));
  // A background alone is painted too, under the picture and its padding.
  const ImageItem& filled = item_of_x<ImageItem>(chapter, 1);
  EXPECT_FALSE(chapter.source_paints.at(filled.source)->border_widths);
  EXPECT_TRUE(chapter.source_paints.at(filled.source)->block.background);
  // The third image has neither border nor background, so it adds no paint.
  EXPECT_EQ(chapter.source_paints.size(), 2U);
  EXPECT_THAT(chapter.degradations, Contains("object-fit Cover approximated as contain: pic.png"));

  // An image inside an svg is fitted into the size of the viewBox, its last two numbers, rather
  // than into its own size.
  const ImageItem& wrapped = item_of_x<ImageItem>(chapter, 2);
  EXPECT_TRUE(wrapped.fit_contain);
  EXPECT_EQ(wrapped.viewport, (Size{6, 8}));
}

// The picture may be stretched only if both sides are given as lengths: at 10px by 50px, contain
// would show the 40x20 picture as 10x5 inside the box. A single side or a percentage leaves
// contain, unless the style itself asks for fill.
TEST(Images, FillABoxOfAGivenWidthAndHeight) {
  const struct {
    std::string_view why, style;
    style::ObjectFit fit;
  } cases[] = {
      {"both in px", "width:10px;height:50px", style::ObjectFit::Fill},
      {"both in em", "width:1em;height:5em", style::ObjectFit::Fill},
      {"a width alone", "width:10px", style::ObjectFit::Contain},
      {"a height alone", "height:50px", style::ObjectFit::Contain},
      {"a percentage", "width:100%;height:50px", style::ObjectFit::Contain},
      {"neither", "", style::ObjectFit::Contain},
      {"filled by the style", "object-fit:fill", style::ObjectFit::Fill},
  };
  for (const auto& [why, css, fit] : cases) {
    const auto chapter = build_chapter(fmt::format("<p id='x'><img src='pic.png' style='{}'/></p>", css), "");
    EXPECT_EQ(item_of_x<ImageItem>(chapter, 0).object_fit, fit) << why;
  }
}

// Each item of the flow "x" as its path and its ranges (item offset, source offset, length).
std::string sources(std::string_view body) {
  const auto chapter = build_chapter(body, kCss);
  std::string text;
  for (const FlowItemSource& source : chapter.item_sources(node_with_id(chapter, "x"))) {
    text += text.empty() ? "" : " ";
    // A collapsed space between two elements is an item without a path and is printed as a dash.
    text += source.source_path ? fmt::format("{}", fmt::join(source.source_path->path(), "/")) : "-";
    for (const auto& [item, node, len] : source.text_ranges) text += fmt::format("({},{},{})", item, node, len);
  }
  return text;
}

// Ranges leave out collapsed white space: ' ab c' becomes 'ab c', with 'ab' at item 0 and source
// 1, and 'c' at item 3 and source 4. Lengths count UTF-16 units, so an emoji and an é make 3.
// Surplus spaces preserved outside pre do not advance the source offset, which is why the 'd' at
// item offset 9 has source offset 6.
TEST(SourceRanges, AddressTheTextNodeInItsOwnOffsets) {
  const struct {
    std::string_view why, body, expected;
  } cases[] = {
      {"one for each word", "<p id='x'> ab c<b> d</b></p>", "0/0(0,1,2)(3,4,1) 0/1/0(1,1,1)"},
      {"UTF-16 units", "<p id='x'>\U0001F600é z</p>", "0/0(0,0,3)(4,4,1)"},
      {"pre, collapsed by style", "<pre id='x' style='white-space:normal'>a   b</pre>", "0/0(0,0,1)(2,4,1)"},
      {"pre", "<pre id='x'>a   b</pre>", "0/0(0,0,5)"},
      {"surplus preserved space", "<p id='x' class='keep'>a   b c  d</p>", "0/0(0,0,2)(4,2,4)(9,6,1)"},
      {"after an owed space", "<p id='x'>a <b class='keep'>b  c</b></p>", "0/0(0,0,1) 0/1/0(1,0,2)(4,2,1)"},
      {"ruby bases", "<p id='x'><ruby>AB<rt>x</rt><rb>C</rb><rt>y</rt></ruby></p>", "0/0/0(0,0,2) 0/0/2/0(0,0,1)"},
      {"a base of several nodes", "<p id='x'><ruby> <rb>AB</rb>C<rt>x</rt></ruby></p>", "0/0/1/0(0,0,2) 0/0/2(0,0,1)"},
      {"alternative text", "<p id='x'><img src='b.png' alt='a'/></p>", "0/0 0/0"},
      {"a space of its own", "<p id='x'><b>a</b> <i>b</i></p>", "0/0/0(0,0,1) - 0/2/0(0,0,1)"},
  };
  for (const auto& [why, body, expected] : cases) EXPECT_EQ(sources(body), expected) << why;
}

}  // namespace
}  // namespace vesk::layout
