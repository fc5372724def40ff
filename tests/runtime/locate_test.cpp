/*
 * Tests the way between places in the source and pages in both directions. Locators are checked
 * against their chapter and mapped to a page, pages give reading anchors that lead back to them,
 * and source ranges become text and rectangles. A source point is a path of child indexes down to
 * a text node and an offset in UTF-16 units. The small page used here holds four lines of ten
 * ideographs, or of twenty digits, and most of the expected numbers follow from that.
 */
#include <cmath>

#include <fmt/core.h>

#include "runtime/edition.h"
#include "support/repeat.h"

namespace vesk::runtime {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

RuntimeSourceLocator at_point(publication::SourcePath path, std::uint64_t offset) {
  return {.href = "a.xhtml", .source_point = {{std::move(path), offset}}};
}

TEST(Locator, IsCanonicalisedAndCheckedAgainstItsChapter) {
  const auto document = open_book(plain_book()
                                      .chapter("cover.xhtml", "")
                                      .non_linear()
                                      .chapter("text/a.xhtml", R"(<p id="a b">𠮟1</p><p id="a%2">2</p><p id="%FF"/>)")
                                      .build());
  // Starts in the second paragraph and ends in the first.
  const RuntimeSourceRange backwards{{{1, 0}, 0}, {{0, 0}, 2}};
  // The first character is a surrogate pair, so the first text has 3 units: offset 3 is its end
  // and 4 lies outside. Path [0] names the paragraph and not its text, and fails even at 0. The
  // row with a point, a backward range and a progression of 2 also fixes which complaint comes
  // first.
  const struct {
    RuntimeSourceLocator locator;
    std::string_view outcome;
  } cases[] = {
      {{.href = ""}, "text/a.xhtml#"},
      {{.href = "../text/%61.xhtml#a%20b", .anchor_id = "a b"}, "text/a.xhtml#a b"},
      {{.href = "a.xhtml#", .anchor_id = "a b", .progression = -0.0}, "text/a.xhtml#a b"},
      {{.href = "a.xhtml#a%2"}, "text/a.xhtml#a%2"},
      {{.href = "a.xhtml#%FF"}, "text/a.xhtml#%FF"},
      {at_point({0, 0}, 3), "text/a.xhtml#"},
      {at_point({0, 0}, 4), "source point is outside the parsed chapter: [0, 0]:4"},
      {at_point({0}, 0), "source point is outside the parsed chapter: [0]:0"},
      {{.source_range = backwards}, "sourceRange end precedes its start"},
      {{.source_point = backwards.start, .source_range = backwards, .progression = 2},
       "sourcePoint and sourceRange are mutually exclusive"},
      {{.progression = 1.0000001}, "progression must be a finite value in [0, 1]"},
      {{.progression = NAN}, "progression must be a finite value in [0, 1]"},
      {{.href = "#a b"}, "source locator href not found: #a b"},
      {{.href = "b.xhtml#x"}, "source locator href not found: b.xhtml#x"},
      {{.href = "a.xhtml#x", .anchor_id = "y"}, "anchorId does not match the legacy href fragment"},
      {{.href = "a.xhtml#x"}, "anchor not found in source: x"},
  };
  for (const auto& [locator, outcome] : cases) {
    const auto valid = document->sources().validate_source_locator(locator);
    EXPECT_EQ(valid ? valid->locator.href + '#' + valid->locator.anchor_id.value_or("") : error_of(valid), outcome);
  }
}

TEST(Locator, FindsThePageOfAProgressionOrAPoint) {
  const auto document =
      open_book(plain_book()
                    .chapter("first.xhtml", "<p>1</p>")
                    .chapter("a.xhtml", fmt::format(R"(<p hidden="">0</p><p> {}</p>)", testing::repeat("一", 200)))
                    .build());
  const Edition book = Edition::of_book(document);
  // One page for the first chapter and 200 / 40 = 5 for the second. The rows below depend on these
  // page breaks.
  ASSERT_EQ(book.layout().page_count(), 6u);
  // Over five pages a progression is scaled by 4 and rounded: 0.124 gives 0.496 and the first
  // page, 0.125 gives 0.5 and the second. In the text, offset 0 is the collapsed space, so offset
  // 40 is the fortieth ideograph, the last of its page, and 41 begins the next. In the last row
  // the range decides and not the progression.
  const struct {
    RuntimeSourceLocator locator;
    std::optional<std::size_t> page;
  } cases[] = {
      {{.href = "a.xhtml"}, 1},
      {{.href = "a.xhtml", .progression = 0.124}, 1},
      {{.href = "a.xhtml", .progression = 0.125}, 2},
      {{.href = "a.xhtml", .progression = 1}, 5},
      {at_point({1, 0}, 0), 1},
      {at_point({1, 0}, 40), 1},
      {at_point({1, 0}, 41), 2},
      {at_point({1, 0}, 201), 5},
      {at_point({0, 0}, 0), std::nullopt},
      {{.href = "a.xhtml", .source_range = {{{{1, 0}, 81}, {{1, 0}, 201}}}, .progression = 0}, 3},
  };
  for (const auto& [locator, page] : cases) EXPECT_EQ(book.page_of(locator), page) << &locator - &cases[0].locator;
  EXPECT_EQ(Edition::of_chapter(document, 0).page_of({.href = "a.xhtml"}), std::nullopt);
}

TEST(Locator, EveryIdHasAPage) {
  // Four lines fill a page, so this text pushes whatever follows to the top of the next one, and
  // three lines leave room for one more.
  const std::string page = numbered_lines(4);
  const std::string three_lines = numbered_lines(3);
  const struct {
    std::string_view why;
    std::string body;
    std::size_t page;
  } cases[] = {
      {"a box that is split", page + R"(<div id="x">)" + page + page + "</div>", 1},
      {"an inline element", page + R"(<p>1<br/>2<br/>3<br/>4<br/>5<b id="x">6</b><br/>7</p>)", 2},
      {"an empty anchor goes with the next text", page + three_lines + R"(<p>4<a id="x"/></p>)" + page + page, 2},
      {"text that is not shown is passed over", page + R"(<p hidden="" id="x">0</p>)" + page + page, 1},
      {"no text follows", page + page + R"(<p>1<a id="x"/></p>)", 2},
      {"an image", page + three_lines + R"(<p><img id="x" src="pic.png"/></p>)" + page, 1},
      {"a rule", page + three_lines + R"(<hr id="x"/>)" + page, 1},
      {"an empty box", three_lines + R"(<div id="x"/><p>1<br/>2</p>)", 0},
      {"a heading that moved on", three_lines + R"(<section id="x"><h1>1<br/>2</h1></section>)", 1},
  };
  for (const auto& [why, body, expected] : cases) {
    // The chapter before has the same id.
    const Edition book = Edition::of_book(
        plain_book().chapter("first.xhtml", R"(<p id="x">1</p>)").chapter("a.xhtml", body).image("pic.png", 40, 20));
    // The first chapter has page 0 to itself, hence the 1.
    EXPECT_EQ(book.page_of({.href = "a.xhtml#x"}), 1 + expected) << why;
    EXPECT_EQ(book.page_of({.href = "first.xhtml#x"}), 0u) << why;
  }
}

TEST(ReadingAnchor, ShowsTheSameWordsAtAnotherSize) {
  std::string words;
  // Every seventh word is in an element of its own and is followed by white space that collapses,
  // so offsets in the source and in the page's text drift apart.
  for (int word = 1000; word < 1100; ++word)
    words += word % 7 ? fmt::format("{} ", word) : fmt::format("<i>{}</i>\n  ", word);
  const auto document = open_book(plain_book().chapter("a.xhtml", "<p>" + words + "</p>").build());
  LayoutConfig larger = small_page();
  larger.root_font_size = 27;
  const Edition before = Edition::of_book(document);
  const Edition after = Edition::of_chapter(document, 0, larger);
  ASSERT_GT(after.layout().page_count(), before.layout().page_count());
  for (std::size_t page = 0; page < before.layout().page_count(); ++page) {
    const RuntimeSourceLocator anchor = before.reading_anchor(page);
    EXPECT_EQ(before.page_of(anchor), page);
    // Each word has four digits, so the first four characters of a page are its first word.
    EXPECT_THAT(after.text(after.page_of(anchor).value()).text, HasSubstr(before.text(page).text.substr(0, 4)));
  }
}

TEST(ReadingAnchor, IsTheFirstTextOfThePageOrElseItsPlaceInTheChapter) {
  const std::string plate = R"(<p><img src="pic.png" style="height: 110px; width: 20px"/></p>)";
  const Edition book = Edition::of_book(
      plain_book().chapter("a.xhtml", numbered_lines(5) + plate + plate).image("pic.png", 40, 20).itemref("c0"));
  // The spine names the chapter twice, and the book has its pages once.
  ASSERT_EQ(book.layout().page_count(), 4u);
  // Four of the five digits in the chapter come before this page, and 4 / 5 is 0.8.
  EXPECT_EQ(book.reading_anchor(1),
            (RuntimeSourceLocator{.href = "a.xhtml", .source_point = {{{4, 0}, 0}}, .progression = 0.8}));
  // A page without text has no source point to offer. Its place is its index over the last index,
  // 2 / 3, which leads back to page 2.
  EXPECT_EQ(book.reading_anchor(2), (RuntimeSourceLocator{.href = "a.xhtml", .progression = 2.0 / 3}));
  EXPECT_EQ(book.search({"5"}).size(), 1u);
  EXPECT_EQ(book.source_text(book.search({"5"}).at(0).locator.value()), "5");
  EXPECT_EQ(error_of(get_page_reading_anchor(book.document().sources(), book.layout(), 4)), "unknown page index: 4");
}

TEST(ExactRange, ReadsAsThePagesDo) {
  // A line takes twenty digits, so the wrap falls after the second space, and offsets 17 to 22
  // cover two digits, that space and two more digits. Paragraphs are parted by an empty line, but
  // a new page within a paragraph by a single line feed. White space between elements is a node
  // too, which makes the section's second paragraph child 2.
  const struct {
    std::string_view why;
    std::string body;
    RuntimeSourceRange range;
    std::string_view text;
  } cases[] = {
      {"a wrap", "<p>111111111 222222222 333333333</p>", {{{0, 0}, 17}, {{0, 0}, 22}}, "22 33"},
      {"elements", "<p>12 <b>34</b>56</p>", {{{0, 0}, 1}, {{0, 2}, 1}}, "2 345"},
      {"a forced break", "<p>12<br/>34</p>", {{{0, 0}, 0}, {{0, 2}, 2}}, "12\n34"},
      {"preserved space", "<pre>1  2\n\n3</pre>", {{{0, 0}, 0}, {{0, 0}, 7}}, "1  2\n3"},
      {"collapsed space", R"(<pre style="white-space: normal">1    2</pre>)", {{{0, 0}, 5}, {{0, 0}, 6}}, "2"},
      {"paragraphs", "<p>12</p><p>34</p>", {{{0, 0}, 1}, {{1, 0}, 1}}, "2\n\n3"},
      {"paragraphs of a section",
       "<section><p>12</p>\n <p>34</p></section>",
       {{{0, 0, 0}, 1}, {{0, 2, 0}, 1}},
       "2\n\n3"},
      {"a new page",
       "<p>" + testing::repeat("一", 40) + testing::repeat("二", 20) + "</p>",
       {{{0, 0}, 39}, {{0, 0}, 41}},
       "一\n二"},
      {"nothing", "<p>12</p>", {{{0, 0}, 1}, {{0, 0}, 1}}, ""},
  };
  for (const auto& [why, body, range, text] : cases) {
    const auto found = Edition::of_body(body).exact_range(range);
    EXPECT_EQ(found ? found->text : "not found", text) << why;
  }
}

TEST(ExactRange, HasARectangleForEachPiece) {
  const Edition book = Edition::of_body(numbered_lines(3) + "<p>一二三</p><p>四五</p>");
  // The range starts in the fourth line of the first page and ends on the second. Blocks are
  // numbered afresh on each page, so the second piece is in block 0 although its paragraph is the
  // fifth.
  const RuntimeExactSourceRange range = book.exact_range({{{3, 0}, 1}, {{4, 0}, 1}}).value();
  using ::testing::FieldsAre;
  EXPECT_THAT(range.rects, ElementsAre(FieldsAre(0, FieldsAre(Rect{20, 90, 40, 30}, RunKey{3, 0, 0}, 1, 3)),
                                       FieldsAre(1, FieldsAre(Rect{0, 0, 20, 30}, RunKey{0, 0, 0}, 0, 1))));
}

TEST(ExactRange, NeverLandsOnOtherWords) {
  const auto document = open_book(
      plain_book().chapter("a.xhtml", R"(<p>𠮟1<b hidden="">2</b>3</p>)").chapter("b.xhtml", "<p>1</p>").build());
  const Edition book = Edition::of_book(document);
  const auto failure = [](const auto& found) { return found ? std::nullopt : std::optional(found.error()); };
  using enum ExactRangeFailure;
  // A range that runs across hidden text is refused as a whole, and one that ends inside hidden
  // text is refused for another reason.
  EXPECT_EQ(failure(book.exact_range({{{0, 0}, 0}, {{0, 2}, 1}})), Unresolved);
  EXPECT_EQ(failure(book.exact_range({{{0, 0}, 0}, {{0, 1, 0}, 1}})), Unavailable);
  EXPECT_EQ(failure(Edition::of_chapter(document, 1).exact_range({{{0, 0}, 0}, {{0, 0}, 2}})), Unavailable);
  // Offset 1 falls between the two halves of the surrogate pair.
  EXPECT_EQ(error_of(prepare_exact_source_range(document->sources(), "a.xhtml", {{{0, 0}, 0}, {{0, 0}, 1}})),
            "invalid UTF-16 range");
}

}  // namespace
}  // namespace vesk::runtime
