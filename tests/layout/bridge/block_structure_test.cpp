/*
 * Builds formatting trees from small pieces of XHTML and CSS and checks their shape, list markers,
 * styles, margins and the messages about what is not honoured. Tests of shape go through
 * expect_trees, which compares a compact printed tree; the rest mostly call build_chapter, find a
 * node by its id and read its style. In a printed tree, quotes hold a run of text, square brackets
 * a line flow and round brackets child blocks; brackets without a tag in front belong to an
 * anonymous box.
 */
#include <array>
#include <optional>
#include <string>

#include "layout/bridge/list_marker.h"
#include "layout/bridge/tree_cases.h"

namespace vesk::layout {
namespace {

using namespace vesk::testing;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An inline element that holds blocks is dissolved, and its blocks and text become siblings in the
// parent. White space alone between blocks makes no flow. A wrapper displayed as a block gets its
// blocks back one unbroken stretch at a time, so the text c ends the first box and a second one
// opens for d.
TEST(Blocks, InlineRunsBetweenThemBecomeAnonymousFlows) {
  // An arrow gives the link, which stays on the blocks lifted out of the anchor and on their text.
  expect_trees(
      "h2 { page-break-after: avoid }",
      {
          {"text around a block", "a<div>b</div> <b>c</b>", "['a'] div['b'] ['c']"},
          {"white space between blocks", "<div> <p>a</p> <hr/> </div>", "div(p['a'] hr)"},
          {"the tag decides", "<p style='display:inline'>a<b style='display:block'>b</b></p>", "p['a' 'b']"},
          {"hidden", "<div hidden=''><p>a</p></div><hr hidden=''/>", ""},
          {"hidden, with a style we cannot express", "<h2 hidden=''>a</h2><h2>b</h2>", "h2['b']"},
          {"blocks lifted out of a link", "<a href='u'><div><p>a</p></div></a><p>b</p>", "div->u(p['a'->u]) p['b']"},
          {"a wrapper that is a block takes them back",
           "<b class='w'><p>a</p> <p>b</p>c<p>d</p></b><style>.w{display:block}</style>",
           "a(p['a'] p['b']) ['c'] a(p['d'])"},
          {"a hidden wrapper hides them", "<b hidden=''><p>a</p></b>", ""},
      });
}

// An element with display: contents makes no box, and its children are sorted into the parent as
// if its tags were gone. In a table something has to keep the grid: a dissolved row leaves an
// anonymous row around its cells, neighbouring dissolved rows share one, and a dissolved table
// leaves an anonymous table around its rows.
TEST(Blocks, DisplayContentsLeavesTheChildrenToTheParent) {
  expect_trees(
      ".c { display: contents; margin: 9px; border: 1px solid }",
      {
          {"blocks join the parent's flow", "<section class='c'><h2>Chapter</h2><p>text</p></section>",
           "h2['Chapter'] p['text']"},
          {"text joins the parent's line", "<p>a <span class='c'>middle</span> b</p>", "p['a ' 'middle' ' b']"},
          {"on either side of a block", "<div>x <section class='c'>y<p>z</p>w</section> v</div>",
           "div(['x ' 'y'] p['z'] ['w' ' v'])"},
          {"nested", "<div class='c'><ul class='c'><li>a</li></ul></div>", "li<•>['a']"},
          {"a link still links", "<p><a class='c' href='u'>a</a></p>", "p['a'->u]"},
          {"hidden inside", "<div class='c'><p hidden=''>a</p>b</div>", "['b']"},
          {"an image has no content to show", "<p>a<img class='c' src='pic.png'/></p>", "p['a']"},
          {"a wrapper that dissolved", "<b class='c'>a<p>b</p></b>", "['a'] p['b']"},
          {"in a table", "<table><tbody class='c'><tr><td>a</td></tr></tbody><tr><td>b</td></tr></table>",
           "table(tr(td(['a'])) tr(td(['b'])))"},
          {"a row keeps its cells side by side",
           "<table><tr class='c'><td>a</td> <td>b</td></tr><tr><td>c</td></tr></table>",
           "table((td(['a']) td(['b'])) tr(td(['c'])))"},
          {"rows lend their cells to one row",
           "<table><tr class='c'><td>a</td></tr><tr class='c'><td>b</td></tr></table>", "table((td(['a']) td(['b'])))"},
          {"a cell's children stand in the row",
           "<table><tr><td class='c'>a</td><td class='c'><p>b</p></td><td>c</td><div class='c'><td>d</td></div></tr>"
           "</table>",
           "table(tr((['a']) p(['b']) td(['c']) td(['d'])))"},
          {"a table keeps its grid", "<table class='c'><tr><td>a</td><td>b</td></tr> <tr><td>c</td></tr></table>",
           "(tr(td(['a']) td(['b'])) tr(td(['c'])))"},
          {"a table keeps its groups, and the text of its caption",
           "<table class='c'><caption>x</caption><thead><tr><td>a</td></tr></thead><tbody class='c'><tr><td>b</td>"
           "</tr></tbody></table>",
           "['x'] (tr(td(['a'])) tr(td(['b'])))"},
          {"rows outside a table", "<div>x<tr><td>a</td></tr>y</div>", "div(['x'] (tr(td(['a']))) ['y'])"},
      });

  // Item 0 is the paragraph's own text and item 1 the span's. The span's rule mixes what text
  // inherits with what needs a box, so one chapter shows both.
  const auto chapter = build_chapter("<p id='x'>a<span class='c'>b</span></p>",
                                     "p { color: red; text-decoration: underline } "
                                     ".c { display: contents; color: blue; text-decoration: overline;"
                                     " background: green; padding: 3px; vertical-align: super }");
  const auto& styles = chapter.tree.styles().inline_styles;
  // A text item holds an index into the chapter's inline styles, not a style of its own.
  const style::InlineFormattingStyle& inside = styles[item_of_x<TextItem>(chapter, 1).style];
  EXPECT_EQ(inside.paint.color, style::AbsoluteColor::srgb(0, 0, 1)) << "inherited from the element";
  // Comparing the two texts shows that the paragraph's underline reaches the span and the span's
  // own overline is dropped.
  EXPECT_EQ(inside.paint.text_decoration, styles[item_of_x<TextItem>(chapter, 0).style].paint.text_decoration)
      << "the element has no box to decorate";
  EXPECT_EQ(inside.fragment, style::InlineFragmentStyle{});
  EXPECT_EQ(inside.paint.background_color.absolute->alpha(), 0);
  // The paragraph holds its flow directly, with no anonymous node between; std::get would throw
  // otherwise. The super in the span's rule raises nothing.
  EXPECT_EQ(item_baseline_shift(std::get<InlineFlow>(chapter.tree.node(node_with_id(chapter, "x")).content).items[1]),
            0);
}

// An inline element that holds a block dissolves around it, but the text beside the block is still inside the element.
TEST(Blocks, TextBesideALiftedBlockStaysInItsElement) {
  // The text on both sides of the block has to keep what the element gives it, such as a link or
  // being hidden. When a hidden element holds blocks, the line around it stays whole: 'The answer
  // is ' and 'not shown here' share one flow, and the second loses its leading space because the
  // first ends in one.
  expect_trees(
      ".w { display: block }",
      {
          {"hidden", "<span style='display:none'>Answer: 42<div>detail</div>more</span><p>shown</p>", "p['shown']"},
          {"hidden by the attribute", "<a hidden=''>secret<p>para</p>too</a>", ""},
          {"hidden, the line around it goes on",
           "<p>The answer is <span style='display:none'>42<div>detail</div>hidden</span> not shown here</p>",
           "p(['The answer is ' 'not shown here'])"},
          {"hidden with blocks in blocks, the line goes on",
           "<p>a <span style='display:none'><div><p>b</p></div><div>c</div></span> d</p>", "p(['a ' 'd'])"},
          {"hidden inside a wrapper that shows", "<p>a <i>b<span style='display:none'><div>c</div></span>d</i> e</p>",
           "p(['a ' 'b' 'd' ' e'])"},
          {"a link", "<p><a href='c2.xhtml'>before<div>block</div>after</a></p>",
           "p(['before'->c2.xhtml] div->c2.xhtml['block'->c2.xhtml] ['after'->c2.xhtml])"},
          {"an outer element", "<p>a<i><a href='u'>x<div>d</div></a>y</i>z</p>",
           "p(['a' 'x'->u] div->u['d'->u] ['y' 'z'])"},
          {"an inner element that is hidden", "<a href='u'><span hidden=''>x<div>d</div></span>y</a>", "['y'->u]"},
          {"an inner link", "<b><a href='u'>x<div>d</div></a><a href='v'>y<div>e</div></a></b>",
           "['x'->u] div->u['d'->u] ['y'->v] div->v['e'->v]"},
          {"a wrapper that takes its blocks back", "<b class='w'><p>a</p>c<p>d</p></b>", "a(p['a']) ['c'] a(p['d'])"},
          {"inside a caption", "<table><caption><a href='u'>x<div>d</div></a></caption><tr><td>c</td></tr></table>",
           "caption(['x'->u] div->u['d'->u]) table(tr(td(['c'])))"},
      });

  // The i dissolves around the paragraph, which leaves the div with a flow for the a and then the
  // block for b.
  const auto chapter = build_chapter("<div id='x'><i id='i'>a<p>b</p></i></div>",
                                     "i { font-style: italic; background: yellow; vertical-align: super }");
  const FormattingNodeId div = node_with_id(chapter, "x");
  const FormattingNodeId before = chapter.tree.node(div).children.at(0);
  const auto& flow = std::get<InlineFlow>(chapter.tree.node(before).content);
  const style::InlineFormattingStyle& text =
      chapter.tree.styles().inline_styles[std::get<TextItem>(flow.items.at(0)).style];
  EXPECT_EQ(text.font.slant, style::FontSlant::italic());
  // Unlike with display: contents, the element still has an inline box around this text, so its
  // background and raised baseline show in the text's style.
  EXPECT_NE(text.paint.background_color.absolute->alpha(), 0) << "its inline box";
  EXPECT_GT(item_baseline_shift(flow.items.at(0)), 0);
}

// A paragraph's style serves both its box and the lines in it, and the strut carries the second
// part alone: indent, alignment and writing mode go in, while background, border and padding stay
// out.
TEST(Blocks, TextStylesLeaveTheBoxBehind) {
  const auto chapter = build_chapter("<p id='x'>a</p><div id='d'><hr/>b</div>",
                                     "p, div { text-indent: 2em; background: red; border: 1px solid; padding: 2px }"
                                     "p { display: flex; justify-content: center; writing-mode: vertical-rl }");
  // Copies the style of the first line found under the node; value() throws if there is none.
  const auto strut = [&](FormattingNodeId node) {
    return chapter.tree.styles().inline_styles[first_inline_strut(chapter.tree, node).value()];
  };
  const style::InlineFormattingStyle own = strut(chapter.tree.root());
  EXPECT_EQ(own.writing_mode, style::WritingMode::VerticalRl);
  // 2em at a font size of 16px.
  EXPECT_EQ(own.text.text_indent.length(), 32);
  // The paragraph is a flex container, and its justify-content: center is carried over as the
  // alignment of its text.
  EXPECT_EQ(own.text.text_align, style::TextAlign::Center);
  EXPECT_EQ(own.fragment, style::InlineFragmentStyle{});
  EXPECT_EQ(own.paint.background_color.absolute->alpha(), 0);
  // The text here follows an hr, in a flow of its own, and does not take the div's 2em.
  EXPECT_EQ(strut(node_with_id(chapter, "d")).text.text_indent.length(), 0);
}

// The root is the whole tree: there is a node to lay out but no line style, and a message says why
// it is empty.
TEST(Blocks, AChapterWithoutABodyIsOneEmptyBlock) {
  const ChapterFormattingTree chapter = empty_chapter_formatting_tree();
  EXPECT_EQ(chapter.tree.nodes().size(), 1U);
  EXPECT_EQ(first_inline_strut(chapter.tree, chapter.tree.root()), std::nullopt);
  EXPECT_THAT(chapter.degradations, ElementsAre("chapter has no body source node; rendered empty"));
}

// Markers are printed in angle brackets. A hidden item is not counted, so c is 3, but one without
// a marker is, so the b after it is 2. The inner list starts at 1 and leaves the outer count
// alone.
TEST(Lists, EachListCountsItsOwnItems) {
  expect_trees({},
               {
                   {"nested", "<ol><li>a</li><li><ol><li>b</li></ol></li><li hidden=''/><li>c</li></ol>",
                    "ol(li<1.>['a'] li<2.>(ol(li<1.>['b'])) li<3.>['c'])"},
                   {"none still counts", "<ol><li style='list-style-type:none'>a</li><li>b</li></ol>",
                    "ol(li['a'] li<2.>['b'])"},
                   {"outside a list", "<li style='list-style-type:decimal'>a</li><li>b</li>", "li<1.>['a'] li<•>['b']"},
               });
}

// A start is read leniently: white space before the number and letters after it are skipped, so '
// -2x' is -2, while 'v' falls back to 1. A reversed list without a start begins at its number of
// shown items, 2 where two of four are hidden. A type on an item wins over the list's, and a
// bullet type on an ol is ignored.
TEST(Lists, TheirAttributesNumberAndMarkTheItems) {
  expect_trees(
      {},
      {
          {"start", "<ol start='5'><li>a</li><li>b</li></ol>", "ol(li<5.>['a'] li<6.>['b'])"},
          {"a negative start", "<ol start=' -2x'><li>a</li><li>b</li></ol>", "ol(li<-2.>['a'] li<-1.>['b'])"},
          {"a start that is no number", "<ol start='v'><li>a</li></ol>", "ol(li<1.>['a'])"},
          {"value, and the count goes on from it", "<ol><li>a</li><li value='10'>b</li><li>c</li></ol>",
           "ol(li<1.>['a'] li<10.>['b'] li<11.>['c'])"},
          {"reversed counts down from the number of items", "<ol reversed=''><li>a</li><li>b</li><li>c</li></ol>",
           "ol(li<3.>['a'] li<2.>['b'] li<1.>['c'])"},
          {"reversed from a start", "<ol reversed='' start='10'><li>a</li><li>b</li></ol>",
           "ol(li<10.>['a'] li<9.>['b'])"},
          {"reversed counts only the items shown",
           "<ol reversed=''><li>a</li><li hidden=''>x</li><li style='display: none'>y</li><li>b</li></ol>",
           "ol(li<2.>['a'] li<1.>['b'])"},
          {"a Roman numeral past 3999 is decimal", "<ol type='I' start='3999'><li>a</li><li>b</li></ol>",
           "ol(li<MMMCMXCIX.>['a'] li<4000.>['b'])"},
          {"menu and dir count their items as ul does", "<menu><li>a</li></menu><dir><li>b</li></dir>",
           "menu(li<•>['a']) dir(li<•>['b'])"},
          {"a nested list keeps its own count", "<ol start='7'><li><ol start='3'><li>a</li></ol></li><li>b</li></ol>",
           "ol(li<7.>(ol(li<3.>['a'])) li<8.>['b'])"},
          {"type a", "<ol type='a'><li>a</li><li>b</li></ol>", "ol(li<a.>['a'] li<b.>['b'])"},
          {"type A", "<ol type='A' start='27'><li>a</li></ol>", "ol(li<AA.>['a'])"},
          {"type i", "<ol type='i' start='4'><li>a</li></ol>", "ol(li<iv.>['a'])"},
          {"type I", "<ol type='I'><li>a</li></ol>", "ol(li<I.>['a'])"},
          {"type 1 on an item", "<ol type='a'><li type='1'>a</li></ol>", "ol(li<1.>['a'])"},
          {"a Roman zero is decimal", "<ol type='i' start='0'><li>a</li></ol>", "ol(li<0.>['a'])"},
          {"type square on a list", "<ul type='SQUARE'><li>a</li></ul>", "ul(li<▪>['a'])"},
          {"a bullet type names no number", "<ol type='square'><li>a</li></ol>", "ol(li<1.>['a'])"},
      });
}

// The marker goes to the first line in normal flow: floats and empty divs are passed over, and the
// search goes down into nested blocks. So deep has its marker at the paragraph first, not at the
// floated b.
TEST(Lists, AnItemHasOneMarkerAtItsFirstLine) {
  const auto chapter = build_chapter(
      "<ul><li id='own'>a</li><li id='empty'/>"
      "<li id='deep'><p style='float:right'>b</p><div/><div><p id='first'>c</p></div><p>d</p></li>"
      "<li id='floats'><p style='float:left'>e</p><div/><div><p style='float:right'>f</p></div></li>"
      "<li id='rule'><hr/></li><li id='sized'><div style='height:30px'/></li>"
      "<li id='padded'><div><div style='padding-top:10px'/></div></li></ul>");
  const auto first_flow = [&](const char* id) { return chapter.list_markers.at(node_with_id(chapter, id)).first_flow; };
  // An item without a line of its own, not even inside a float, ends in an empty one that brings its marker.
  const auto own_empty_line = [&](const char* id) -> std::optional<layout::FormattingNodeId> {
    // An item such as own, whose text is in the item itself, has no children and gives nothing
    // here.
    const layout::FormattingNode& item = chapter.tree.node(node_with_id(chapter, id));
    if (item.children.empty()) return std::nullopt;
    const layout::FormattingNodeId last = item.children.back();
    if (!chapter.tree.node(last).is<layout::InlineFlow>() || !chapter.tree.flow_text(last).text.empty()) {
      return std::nullopt;
    }
    return last;
  };
  // Dereferences the optional, so own_empty_line must have been checked for this item before the
  // call.
  const auto beside_boxes = [&](const char* id) {
    return chapter.tree.node(*own_empty_line(id)).as<layout::InlineFlow>()->marker_only;
  };
  EXPECT_EQ(chapter.list_markers.size(), 7U);
  EXPECT_EQ(first_flow("own"), node_with_id(chapter, "own"));
  // Stops the test if a line is missing, because beside_boxes would read an empty optional further
  // down.
  ASSERT_TRUE(own_empty_line("empty") && own_empty_line("floats"));
  EXPECT_EQ(first_flow("empty"), own_empty_line("empty"));
  EXPECT_EQ(first_flow("deep"), node_with_id(chapter, "first"));
  EXPECT_EQ(first_flow("floats"), own_empty_line("floats"));
  EXPECT_FALSE(beside_boxes("empty") || beside_boxes("floats"));
  // In one of a rule or a sized box, that line stands beside them at the item's top.
  for (const char* id : {"rule", "sized", "padded"}) {
    // The item padded counts as holding a box although it has no text and no height set, since its
    // 10px of padding take up room.
    ASSERT_TRUE(own_empty_line(id)) << id;
    EXPECT_EQ(first_flow(id), own_empty_line(id)) << id;
    EXPECT_TRUE(beside_boxes(id)) << id;
  }
}

// Letters count in base 26 without a zero: 702 = 26 * 26 + 26 is zz, and 703 starts three letters.
// Roman numerals run from 1 to 3999, and outside that range the number is written in decimal. The
// bullets ignore the ordinal and have no full stop.
TEST(Lists, MarkerTexts) {
  using enum style::ListStyleType;
  const struct {
    style::ListStyleType type;
    std::uint32_t ordinal;
    std::string_view text;
  } cases[] = {{Circle, 2, "◦"},
               {Square, 2, "▪"},
               {Decimal, 10, "10."},
               {LowerRoman, 4, "iv."},
               {UpperRoman, 1994, "MCMXCIV."},
               {UpperRoman, 3999, "MMMCMXCIX."},
               {UpperRoman, 4000, "4000."},
               {LowerRoman, 12345, "12345."},
               {LowerRoman, 0, "0."},
               {UpperAlpha, 26, "Z."},
               {LowerAlpha, 27, "aa."},
               {LowerAlpha, 702, "zz."},
               {LowerAlpha, 703, "aaa."}};
  for (const auto& [type, ordinal, text] : cases) EXPECT_EQ(list_marker_text(type, ordinal), text);
}

// A number after * is a column span and one after ^ a row span. Stray text gets an anonymous cell
// and, among rows, an anonymous row as well; neighbours share it, so nothing is lost. Captions
// leave the table and stand before it, or after it where caption-side says bottom or block-end.
TEST(Tables, HoldRowsOfCellsAndLoseNothing) {
  // A row span is cut to the rows left in its group: 3 becomes 2 in the thead. The tbody with
  // display: contents is no group, so its two rows count with the bare ones around it, and 9
  // becomes 4. An element displayed as a table but without rows or cells, like the h1, is a plain
  // block.
  expect_trees(
      ".t { display: table } .c { display: table-cell } .keep { page-break-before: avoid }",
      {
          {"groups in document order",
           "<table> <col/><colgroup><col/></colgroup><tfoot><tr><td>a</td></tr></tfoot> "
           "<tbody><tr><th colspan='3'>b</th> <td hidden=''/></tr><tr hidden=''/></tbody></table>",
           "table(tr(td(['a'])) tr(th*3(['b'])))"},
          {"a row with a style we cannot express", "<table><tr class='keep'><td>a</td></tr></table>",
           "table(tr(td(['a'])))"},
          {"no rows", "<h1 class='t'>a</h1><figure class='t'><p class='c'>b</p></figure>", "h1['a'] figure(p['b'])"},
          {"runs among rows", "<table>a<p>b</p><tr><td>c</td></tr> <a/> <tbody><td>d</td></tbody></table>",
           "table(((['a'] p['b'])) tr(td(['c'])) (td(['d'])))"},
          {"cells without a row share one", "<table><td>a</td>b<td>c</td><tr><td>d</td></tr><td>e</td></table>",
           "table((td(['a']) (['b']) td(['c'])) tr(td(['d'])) (td(['e'])))"},
          {"spans rows within their group",
           "<table><thead><tr><th rowspan='3'>a</th><th colspan='2' rowspan='2'/></tr><tr/></thead>"
           "<tr><td rowspan='9'/></tr><tbody style='display:contents'><tr><td "
           "rowspan='2'/></tr><tr/></tbody><tr/></table>",
           "table(tr(th^2(['a']) th*2^2()) tr() tr(td^4()) tr(td^2()) tr() tr())"},
          {"runs among cells", "<table><tr>a <b>b</b><p>c</p><a/><td>d</td></tr></table>",
           "table(tr((['a ' 'b']) p(['c']) td(['d'])))"},
          {"a caption goes first", "<table><tr><td>a</td></tr><caption>b</caption></table>",
           "caption['b'] table(tr(td(['a'])))"},
          {"a caption that held blocks", "<table>z<caption>a<p>b</p>c<p>d</p>e</caption><tr/></table>",
           "caption(['a'] p['b'] ['c'] p['d'] ['e']) table(((['z'])) tr())"},
          {"a hidden one", "<table><caption hidden=''>a<p>b</p></caption><tr/></table>", "table(tr())"},
          {"a caption by display", "<div class='t'><p style='display:table-caption'>a</p><tr/></div>",
           "p['a'] div(tr())"},
          {"a caption at the bottom goes last",
           "<table><caption style='caption-side:bottom'>b</caption><caption>c</caption><tr><td>a</td></tr></table>",
           "caption['c'] table(tr(td(['a']))) caption['b']"},
          {"as at the block end", "<table><caption style='caption-side:block-end'>b</caption><tr/></table>",
           "table(tr()) caption['b']"},
          {"and inherited from the table", "<table style='caption-side:bottom'><caption>b</caption><tr/></table>",
           "table(tr()) caption['b']"},
          {"by display too", "<div class='t'><p style='display:table-caption;caption-side:bottom'>a</p><tr/></div>",
           "div(tr()) p['a']"},
      });
}

// The element "t", or the anonymous table that it holds.
style::Direction table_direction(const ChapterFormattingTree& chapter) {
  const FormattingNode& node = chapter.tree.node(node_with_id(chapter, "t"));
  const FormattingNode& table = node.is<Table>() ? node : chapter.tree.node(node.children.at(0));
  // Records a failure but goes on, so the next line has to test the kind again before it reads the
  // table. The Ltr returned then may equal what a case expects, but the test has failed already.
  EXPECT_TRUE(table.is<Table>());
  return table.is<Table>() ? table.as<Table>()->direction : style::Direction::Ltr;
}

// The table's own computed direction decides, so one set on an ancestor is inherited and a dir on
// the table wins over it. Without a table element, the anonymous one takes the direction of the
// block that holds the rows.
TEST(Tables, RunInTheDirectionOfTheirElement) {
  using enum style::Direction;
  const struct {
    std::string_view why, body;
    style::Direction direction;
  } cases[] = {
      {"plain", "<table id='t'><tr><td>a</td></tr></table>", Ltr},
      {"dir on the table", "<table id='t' dir='rtl'><tr><td>a</td></tr></table>", Rtl},
      {"dir on an ancestor", "<div dir='rtl'><table id='t'><tr><td>a</td></tr></table></div>", Rtl},
      {"direction in CSS", "<table id='t' style='direction: rtl'><tr><td>a</td></tr></table>", Rtl},
      {"ltr in a right-to-left block", "<div dir='rtl'><table id='t' dir='ltr'><tr><td>a</td></tr></table></div>", Ltr},
      {"a row's own is not the table's", "<table id='t'><tr dir='rtl'><td>a</td></tr></table>", Ltr},
      {"rows without a table", "<div id='t' dir='rtl'><tr><td>a</td></tr></div>", Rtl},
  };
  for (const auto& [why, body, direction] : cases) EXPECT_EQ(table_direction(build_chapter(body)), direction) << why;
}

// Margins that touch move to the outermost box and become 0 on the inner one. The result is the
// largest positive margin plus the most negative one: 20 and 30 give 30, 20 and -10 give 10. An
// empty block lets its own two margins meet, so 10, 15 and the 5 of the next paragraph give 15.
TEST(Margins, FoldThroughTheirParents) {
  // The top and bottom margins of "outer", then of "inner".
  const struct {
    std::string_view why, outer, content;
    // A top border holds back the top side alone, {0, 7, 7, 0}, and a height the bottom side
    // alone, {7, 0, 0, 7}; a new formatting context holds back both.
    std::array<float, 4> margins;
  } cases[] = {
      {"the larger wins", "margin:20px", "<p id='inner' style='margin:30px 0 5px'>a</p>", {30, 20, 0, 0}},
      {"a negative subtracts", "margin:20px", "<p id='inner' style='margin:-10px'>a</p>", {10, 10, 0, 0}},
      {"from any depth", "", "<div><p id='inner' style='margin:7px'>a</p></div>", {7, 7, 0, 0}},
      {"a border stops it", "border-top:1px solid", "<p id='inner' style='margin:7px'>a</p>", {0, 7, 7, 0}},
      {"a height stops it", "height:9px", "<p id='inner' style='margin:7px'>a</p>", {7, 0, 0, 7}},
      {"a formatting context", "overflow:hidden", "<p id='inner' style='margin:7px'>a</p>", {0, 0, 7, 7}},
      {"a percentage", "margin:5%", "<p id='inner' style='margin:7px'>a</p>", {0, 0, 7, 7}},
      {"through an empty block",
       "",
       "<p id='inner' style='margin:10px 0 15px'/><p style='margin:5px'>a</p>",
       {15, 5, 0, 0}},
      {"not through one that clears",
       "",
       "<p style='float:left'>a</p><p id='inner' style='clear:left;margin:7px'/>b",
       {0, 0, 7, 7}},
      {"not past a last float", "", "<p id='inner' style='margin:7px'>a</p><p style='float:left'>b</p>", {7, 0, 0, 7}},
  };
  for (const auto& [why, outer, content, margins] : cases) {
    // The text before outer keeps its top margin from meeting the body's.
    const auto chapter =
        build_chapter("a<div id='outer' style='" + std::string(outer) + "'>" + std::string(content) + "</div>");
    const auto& parent = box_style(chapter, "outer").margin;
    const auto& child = box_style(chapter, "inner").margin;
    // The 5% of the parent has a length of 0 here; it cannot be combined with pixels, so the child
    // keeps its 7.
    EXPECT_EQ((std::array{parent.top.value->length(), parent.bottom.value->length(), child.top.value->length(),
                          child.bottom.value->length()}),
              margins)
        << why;
  }
}

// The body's margins move into its padding where the two can be added. At the top, 8px and the
// paragraph's 12px collapse to 12. At the bottom, 1px of padding keeps the paragraph's margin out,
// and the -3px adds nothing, since padding cannot be negative. On the right, 25% joins a padding
// of 0.
TEST(Margins, OfTheBodyBecomePadding) {
  using style::LengthPercentage;
  const auto chapter =
      build_chapter("<p>a</p>", "body { margin: 8px 25% -3px 4px; padding: 0 0 1px 50% } p { margin: 12px }");
  const style::LayoutStyle& root = box_style(chapter, chapter.tree.root());
  EXPECT_EQ(root.padding.map([](const auto& side) { return side.value; }),
            (style::PhysicalSides{LengthPercentage::px(12), LengthPercentage::fraction(0.25), LengthPercentage::px(1),
                                  LengthPercentage::fraction(0.5)}));
  // On the left, 4px cannot be added to a padding of 50%, so it stays a margin.
  EXPECT_EQ(root.margin.map([](const auto& side) { return side.as_length(); }),
            (style::PhysicalSides<std::optional<float>>{0, 0, 0, 4}));

  // A float ahead of the paragraph leaves the margin where it is: as padding of the body it would
  // push the float down too.
  const auto floated = build_chapter("<p style='float:left'>a</p><p id='x'>b</p>", "p { margin: 12px }");
  EXPECT_EQ(box_style(floated, "x").margin.top.as_length(), 12);
}

// Contains leaves room for further messages from the same markup, but the whole text of this one
// has to match, including values printed in their debug form.
TEST(Degradations, NameWhatIsNotHonoured) {
  // An inset of 0 is reported as well, since it is not auto. The right-to-left paragraph gets its
  // message through the vertical writing mode; in horizontal lines, as in the next test, there is
  // none.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"<p style='position:absolute;display:flex'/>", "<p> laid out as plain block flow: absolute position"},
      {"<p style='position:relative;top:0'/>",
       "<p> laid out as plain block flow: relative position with a non-auto inset"},
      {"<p style='display:inline-block'/>",
       "<p> laid out as plain block flow: display LayoutDisplay { outside: Inline, inside: FlowRoot, is_list_item: "
       "false }"},
      {"<hr style='width:max-content'/>", "<hr> laid out as plain block flow: block width MaxContent"},
      {"<b style='background:currentcolor'/>", "b inline decoration ignored: inline background CurrentColor"},
      {"<b style='padding-left:10%'/>", "b inline decoration ignored: inline percentage padding-left"},
      {"<b style='vertical-align:3px'/>",
       "b inline decoration ignored: vertical-align Offset(Length(CssPx(FiniteF32(3.0))))"},
      {"<p dir='rtl' style='writing-mode: vertical-lr'>a</p>",
       "text run inline decoration ignored: bidi/writing-mode (Rtl, Isolate, VerticalLr)"},
      {"<p style='white-space:pre-line'>a</p>",
       "preserved white space approximated (spaces kept, hard breaks wrap): PreserveBreaks"},
      {"<ruby><rt>a</rt></ruby>", "ruby annotation without a base dropped"},
      {"<ruby>a<rt><b>b</b></rt></ruby>", "ruby annotation markup flattened to text"},
      {"<img src='pic.png' style='float:left'/>",
       "floated image laid out in-flow (line-box wrapping is unimplemented)"},
      {"<img src='b.png'/>", "image dimensions unavailable, placeholder rendered: b.png"},
  };
  for (const auto& [body, message] : cases) EXPECT_THAT(build_chapter(body).degradations, Contains(message));
}

TEST(Degradations, LeaveOutWhatIsHonoured) {
  EXPECT_THAT(build_chapter("<p dir='rtl'>a <bdo dir='ltr'>b</bdo> <span style='unicode-bidi: embed'>c</span></p>")
                  .degradations,
              IsEmpty());
  // A list longer than a record holds keeps its first items, and the element its style.
  std::string many_shadows = "<p style='text-shadow: 1px 1px";
  // One shadow in the opening string and 256 from the loop make 257. The style attribute is still
  // open here and is closed where the paragraph's text is appended.
  for (int shadow = 1; shadow < 257; ++shadow) many_shadows += ", 1px 1px";
  EXPECT_THAT(build_chapter(many_shadows + "'>a</p>").degradations, IsEmpty());
}

// Two i elements and a b give two messages, in the order in which the elements first appear: the
// second i adds nothing.
TEST(Degradations, ComeOnceEachInOrder) {
  EXPECT_THAT(build_chapter("<h1>a</h1><ul><li><a href='u'>b<sup>c</sup></a></li></ul>").degradations, IsEmpty());
  EXPECT_THAT(
      build_chapter("<i/><b/><i/>", "i, b { box-shadow: 1px 1px }").degradations,
      ElementsAre("i inline decoration ignored: inline box-shadow", "b inline decoration ignored: inline box-shadow"));
}

}  // namespace
}  // namespace vesk::layout
