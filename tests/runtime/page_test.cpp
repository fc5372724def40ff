/*
 * Tests what a laid-out page offers besides its picture: its text, the runs with their addresses,
 * the semantic nodes, the geometry of ranges and the targets under a pointer. An address is a
 * block, a line and a run, to which a range adds an offset. Most tests lay out a short body on the
 * small page, whose lines are 200 wide and 30 high. Geometry counts from the corner of the content
 * box, while paint commands include the margins.
 */
#include <map>

#include <fmt/core.h>

#include "runtime/edition.h"

namespace vesk::runtime {
namespace {

using ::testing::ElementsAre;
using ::testing::FieldsAre;
using ::testing::IsEmpty;

constexpr std::string_view kTwoLines = "<p>一二三四五六七八九十百千</p>";

TEST(PageText, HasALineFeedBeforeEachFurtherLineOfText) {
  const Edition book = Edition::of_body(R"(<p>𠮟二三四五六七八九十百<br/>千</p><p><img src="pic.png"/></p><p>1</p>)");
  EXPECT_THAT(book.page_texts(), ElementsAre("𠮟二三四五六七八九十\n百\n千", "1"));
  // Length counts UTF-16 units: the first character takes 2, the other eleven 1 each, and the two
  // line feeds make 15.
  EXPECT_EQ(book.text(0).length, 15u);
  // Breaks are byte offsets of their line feeds. The first line has one character of 4 bytes and
  // nine of 3, which is 31. That line feed and one more character of 3 bytes put the next at 35.
  EXPECT_THAT(book.text(0).soft_wraps, ElementsAre(31));
  EXPECT_THAT(book.text(0).forced_breaks, ElementsAre(35));
  EXPECT_EQ(book.artifact(0).text_fingerprint(), to_hex(sha256(as_bytes("𠮟二三四五六七八九十\n百\n千"))));
  // The runs are hashed without the line feeds, so the two fingerprints differ on a page with
  // several lines.
  EXPECT_EQ(book.artifact(0).runs_fingerprint(), to_hex(sha256(as_bytes("𠮟二三四五六七八九十百千"))));
}

TEST(PageText, AnAddressNamesOneRunAndAddressesAscend) {
  const Edition book =
      Edition::of_body("<p>0</p><p>1<b>2</b><i>3<br/>4</i><i>5</i>6</p>", "i { display: inline-block }");
  std::string keys;
  for (const PageArtifactTarget& run : book.artifact(0).targets()) {
    keys += fmt::format("{}={}.{}.{} ", run.text, run.key.block, run.key.line, run.key.run);
  }
  EXPECT_EQ(keys, "0=0.0.0 1=1.0.0 2=1.0.1 3=1.1.0 4=1.2.0 5=1.3.0 6=1.4.4 ");
}

TEST(PageArtifact, SemanticNodesReadAsTheirTextDoes) {
  const Edition book =
      Edition::of_body("<h1><b>H</b>ello</h1><blockquote><p>1<br/>2</p></blockquote><ul><li>3</li></ul>");
  using enum SemanticRole;
  const std::nullopt_t none = std::nullopt;
  // Parents come before their children, and each repeats the text of what it contains, with a line
  // break read as a space. The level is set for the heading and empty for the others.
  EXPECT_THAT(book.artifact(0).semantic_nodes(),
              ElementsAre(FieldsAre(Heading, 1, "Hello", Rect{0, 0, 200, 30}),
                          FieldsAre(BlockQuotation, none, "1 2", Rect{0, 30, 200, 60}),
                          FieldsAre(Paragraph, none, "1 2", Rect{0, 30, 200, 60}),
                          FieldsAre(List, none, "3", Rect{0, 90, 200, 30}),
                          FieldsAre(ListItem, none, "3", Rect{40, 90, 160, 30})));
  EXPECT_THAT(Edition::of_body("<table><tr><td> </td></tr></table>").artifact(0).semantic_nodes()[0],
              FieldsAre(Table, none, none, ::testing::_));
}

TEST(PageArtifact, CutsARangeOutOfItsRuns) {
  const Edition book = Edition::of_body(kTwoLines);
  const auto between = [&](PageAddress start, PageAddress end) {
    return rects_of(book.artifact(0).text_range_geometry(start, end));
  };
  // From the ninth of ten ideographs, 8 * 20 = 160, to the end of the line, and then one ideograph
  // of the next.
  EXPECT_THAT(between({{0, 0, 0}, 8}, {{0, 1, 0}, 1}), ElementsAre(Rect{160, 0, 40, 30}, Rect{0, 30, 20, 30}));
  // An end beyond the run stops at its last character. The empty and the backward range below give
  // no rectangles.
  EXPECT_THAT(between({{0, 1, 0}, 1}, {{0, 1, 0}, 99}), ElementsAre(Rect{20, 30, 20, 30}));
  EXPECT_THAT(between({{0, 0, 0}, 3}, {{0, 0, 0}, 3}), IsEmpty());
  EXPECT_THAT(between({{0, 1, 0}, 0}, {{0, 0, 0}, 3}), IsEmpty());
}

TEST(PageArtifact, RightToLeftTextBeginsOnTheRight) {
  const Edition book = Edition::of_body("<p>אבגד</p>");
  const PageArtifact& page = book.artifact(0);
  const Rect word = page.targets().at(0).rect;
  const Rect first_letter = page.cut_run(0, *page.text().runs().begin(), 0, 1).rect;
  EXPECT_DOUBLE_EQ(first_letter.right(), word.right());
  EXPECT_DOUBLE_EQ(first_letter.width, word.width / 4);
}

// A column holds six ideographs, and the first stands at the right edge.
TEST(VerticalPage, RangesAndElementsLieInTheColumns) {
  const Edition book = Edition::of_body(R"(<p>一二三四五六七八</p><a href="x:y"><div>九</div></a>)", kVertical);
  const PageArtifact& page = book.artifact(0);
  // The first column spans x from 170 to 200 and the second from 140 to 170. Offset 3 lies 3 * 20
  // = 60 down, the three ideographs left in the column take 60 more, and the seventh stands at the
  // top of the next.
  const auto four_to_seven = ElementsAre(Rect{170, 60, 30, 60}, Rect{140, 0, 30, 20});
  EXPECT_THAT(rects_of(page.text_range_geometry({{0, 0, 0}, 3}, {{0, 1, 0}, 1})), four_to_seven);
  EXPECT_THAT(rects_of(book.exact_range({{{0, 0}, 3}, {{0, 0}, 7}}).value()), four_to_seven);
  EXPECT_EQ(page.semantic_nodes()[0].rect, (Rect{140, 0, 60, 120}));
  EXPECT_EQ(page.targets().back().href, "x:y");
  // The block in the link makes the whole column its target, 120 high, and not just the 20 of its
  // one ideograph.
  EXPECT_EQ(page.targets().back().rect, (Rect{110, 0, 30, 120}));
}

// The page is written as the chapter's first paragraph is, which only its formatting tree shows. Every box on it is
// turned with it, whatever the body's writing mode or the box's own.
TEST(VerticalPage, TurnsEveryBoxOnItWhenOnlyTheFirstParagraphIsVertical) {
  const Edition book = Edition::of_body(
      R"(<div style="writing-mode: vertical-rl"><p>一二</p>)"
      R"(<div style="writing-mode: horizontal-tb; width: 100px; height: 30px; background-color: #ff0"/></div>)");
  std::vector<Rect> boxes;
  for (const render::DisplayCommand& command : *must(must(book.layout().page(0)).commands_for(1))) {
    if (const auto* block = std::get_if<render::command::Block>(&command)) boxes.push_back(block->rect);
  }
  ASSERT_EQ(boxes.size(), 1U);
  EXPECT_EQ(boxes[0].width, 100);
  EXPECT_EQ(boxes[0].height, 30);
  EXPECT_EQ(book.artifact(0).targets().at(0).rect.width, 30) << "the column of the first paragraph";
}

TEST(VerticalPage, HitAreasLieWhereTextAndImagesArePainted) {
  const Edition book = Edition::of_body(
      R"(<p>一<i>二三</i>四</p><div>五<ruby>漢<rt>かん</rt></ruby></div><p>七<img src="pic.png"/>八</p>)",
      fmt::format("{} i {{ display: inline-block }} div {{ margin-top: 10px; border: 4px solid }}", kVertical));
  // Painted rectangles are found again by the text of their run or the href of their image, so no
  // two runs in this body may read the same.
  std::map<std::string, Rect> painted;
  const auto commands = must(must(book.layout().page(0)).commands_for(1));
  for (const render::DisplayCommand& command : *commands) {
    if (const auto* text = std::get_if<render::command::DecoratedText>(&command))
      painted[text->run.text] = text->run.rect;
    if (const auto* image = std::get_if<render::command::Image>(&command)) painted[image->href] = image->destination;
  }
  const std::vector<PageArtifactTarget> targets = book.artifact(0).targets();
  // Seven runs of text and the image. The ruby annotation is painted but is no target of its own.
  ASSERT_EQ(targets.size(), 8u);
  for (const PageArtifactTarget& target : targets) {
    SCOPED_TRACE(target.text);
    // The shift by the two margins of 20 brings the target into the coordinates of the paint
    // commands. Along the column both must then agree, while across it the target may be wider
    // than the ink.
    const Rect hit = target.rect.translated({20, 20});
    const Rect ink = painted.at(target.image_src.value_or(target.text));
    constexpr double kRounding = 1e-3;
    EXPECT_NEAR(hit.y, ink.y, kRounding);
    EXPECT_NEAR(hit.height, ink.height, kRounding);
    EXPECT_LE(hit.x, ink.x + kRounding);
    EXPECT_GE(hit.right(), ink.right() - kRounding);
  }
  EXPECT_EQ(targets.back().rect.width, 40);
}

std::vector<std::string> described_targets(const Edition& edition) {
  // Indexed by the value of the kind, so the names must stand in the order of its enumerators.
  constexpr std::string_view kKinds[] = {"text", "link", "image", "note", "missing note"};
  std::vector<std::string> all;
  for (const RuntimePageTarget& hit : must(edition.document().page_targets(edition.revision(), 0))) {
    std::string text = fmt::format("{} {}", kKinds[std::to_underlying(hit.kind)], hit.target.text);
    if (hit.destination)
      text += fmt::format(" to {}#{}", hit.destination->href, hit.destination->anchor_id.value_or(""));
    if (hit.label) text += " titled " + *hit.label;
    if (hit.footnote_key) text += " keyed " + *hit.footnote_key;
    all.push_back(text);
  }
  return all;
}

TEST(PageTargets, KnowWhereLinksLead) {
  // A link takes the title of the contents entry for its exact place, and failing that the first
  // entry for its chapter: #other is not listed and gets B, not Again. The web address and the
  // chapter that does not exist leave a link without a destination. An image inside a link is a
  // link with empty text, which is why two spaces follow the word in the last row.
  const Edition book = Edition::of_book(
      plain_book()
          .chapter("text/a.xhtml", R"(<p>0<a href="../text/b.xhtml#sec%202">1</a><a href="b.xhtml#other">2</a>)"
                                   R"(<a href="#top">3</a><a href="https://example.org/b.xhtml">4</a>)"
                                   R"(<a href="c.xhtml">5</a><img src="../pic.png" alt="Grey"/>)"
                                   R"(<a href="b.xhtml"><img src="../pic.png"/></a></p>)")
          .chapter("text/b.xhtml", "")
          .image("pic.png", 40, 20)
          .contents(R"(<li><a href="text/b.xhtml">B</a><ol><li><a href="text/b.xhtml#sec%202">Two</a></li></ol></li>)"
                    R"(<li><a href="text/b.xhtml">Again</a></li>)"));
  EXPECT_THAT(
      described_targets(book),
      ElementsAre("text 0", "link 1 to text/b.xhtml#sec 2 titled Two", "link 2 to text/b.xhtml#other titled B",
                  "link 3 to text/a.xhtml#top", "link 4", "link 5", "image Grey", "link  to text/b.xhtml# titled B"));
}

TEST(PageTargets, ANoteInAnotherChapterLeavesTheFlowAndIsServed) {
  const auto document =
      open_book(plain_book()
                    .chapter("a.xhtml", R"(<p><a epub:type="noteref" href="n.xhtml#n1">1</a>)"
                                        R"(<a epub:type="noteref" href="n.xhtml#gone">2</a></p>)")
                    .chapter("n.xhtml", R"x(<h1>Notes</h1><aside epub:type="footnote" id="n1"><p onclick="x()">See )x"
                                        R"x(<a href="javascript:x()">this</a></p></aside><p>End</p>)x")
                    .build());
  const Edition chapter = Edition::of_chapter(document, 0);
  const Edition book = Edition::of_book(document);
  const std::string note = "note 1 to n.xhtml#n1 keyed n.xhtml#n1";
  // The chapter alone must serve the note as the whole book does, although the chapter that holds
  // the note is not laid out with it.
  for (const Edition& edition : {chapter, book}) {
    EXPECT_THAT(described_targets(edition), ElementsAre(note, "missing note 2 to n.xhtml#gone keyed n.xhtml#gone"));
    EXPECT_THAT(edition.revision().footnotes().footnote("n.xhtml#n1"),
                ::testing::Pointee(FootnoteEntry{FootnoteKind::Footnote, "See this", "<p>See <a>this</a></p>"}));
    EXPECT_EQ(edition.revision().footnotes().footnote("n.xhtml#gone"), nullptr);
  }
  EXPECT_THAT(book.page_texts(), ElementsAre("12", "Notes\nEnd"));
  EXPECT_THAT(Edition::of_chapter(document, 1).page_texts(), ElementsAre("Notes\nEnd"));
  EXPECT_EQ(book.source_text(book.search({"End"}).at(0).locator.value()), "End") << "what follows keeps its path";
}

}  // namespace
}  // namespace vesk::runtime
