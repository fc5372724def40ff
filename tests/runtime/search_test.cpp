/*
 * Searches small editions built from inline HTML and checks what a hit carries: its place on the
 * page, a locator into the source, its context, and its page and spread. The first test turns page
 * addresses into plain offsets, so that a row can state a hit as two numbers. Later ones send the
 * locator back through the edition and compare the text and rectangles it yields with the hit
 * itself.
 */
#include <algorithm>

#include "runtime/edition.h"
#include "support/repeat.h"

namespace vesk::runtime {
namespace {

using ::testing::ElementsAre;

// In the text of the first page.
std::uint32_t offset_of(const Edition& book, PageAddress address) {
  // The key must belong to a run of page 0, as the run that is found is read at once. A run that
  // starts at 10 and an address offset of 3 give 13.
  return std::ranges::find(book.text(0).runs, address.key, &FragmentRunRecord::key)->start + address.offset;
}

// Offsets count UTF-16 units of the page's text, in which a wrap takes a unit of its own. In "𠮟𠮟1"
// the second character starts at 2 and the hit ends at 5. In the phrase that wraps, the last 2
// stands at 18, and three characters of query reach to 22 rather than 21.
TEST(Search, Matches) {
  const struct {
    std::string_view why, body;
    RuntimeSearchRequest request;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> hits;
  } cases[] = {
      {"no query", "a", {""}, {}},
      {"hits do not overlap", "aaaaa", {"aa"}, {{0, 2}, {2, 4}}},
      {"a limit", "aaa", {.query = "a", .limit = 2}, {{0, 1}, {1, 2}}},
      {"a limit of none", "aaa", {.query = "a", .limit = 0}, {}},
      {"case is ignored", "Éa éA", {"ÉA"}, {{0, 2}, {3, 5}}},
      {"case counts", "Éa éA", {.query = "éA", .case_sensitive = true}, {{3, 5}}},
      {"a part of a folded character", "xİx", {"i"}, {{1, 2}}},
      {"final sigma", "ΟΣ ος οσ", {"ΟΣ"}, {{0, 2}, {3, 5}, {6, 8}}},
      {"whole words", "abab ab _ab 1ab abë", {.query = "ab", .whole_word = true}, {{5, 7}, {16, 18}}},
      {"surrogate pairs", "𠮟𠮟1", {"𠮟1"}, {{2, 5}}},
      {"a phrase that wraps", "111111111 222222222 333", {"2 3"}, {{18, 22}}},
      {"a word that wraps", "一二三四五六七八九十百千", {"十百"}, {{9, 12}}},
      {"just after a wrap", "一二三四五六七八九十百千", {"百"}, {{11, 12}}},
      {"a wrap ends no word",
       "<p style='word-break: break-all'>111111111111111111112</p>",
       {.query = "2", .whole_word = true},
       {}},
      {"a forced break", "<p>一<br/>二</p>", {"一二"}, {}},
      {"another paragraph", "<p>一</p><p>二</p>", {"一二"}, {}},
      {"a line feed between runs", "<p>一</p><p>二</p>", {"一\n二"}, {{0, 3}}},
      {"an end between runs", "<p>一</p><p>二</p>", {"一\n"}, {}},
  };
  for (const auto& [why, body, request, hits] : cases) {
    const Edition book = Edition::of_body(body);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> found;
    for (const RuntimeSearchResult& hit : book.search(request)) {
      found.emplace_back(offset_of(book, hit.start), offset_of(book, hit.end));
    }
    EXPECT_EQ(found, hits) << why;
  }
}

TEST(Search, ALocatorLeadsBackToTheTextAndRectanglesOfItsHit) {
  const std::pair<std::string_view, std::string> cases[] = {
      {"<p>one two\n   three four</p>", "two three fo"},
      {"<p style='text-align: justify'>111111111 222222222 333</p>", "22 33"},
      {"<p>一二三四五六七八九十百千</p>", "九十百"},
      {"<p>one 一 two مرحبا بكم three</p>", "one 一 two مرحبا بكم t"},
      {"<pre>one   two</pre>", "e   t"},
      {"<pre style='white-space: pre-wrap'>\n111111111  222222222 333</pre>", "2 3"},
      {"<p><ruby>漢字<rt>かんじ</rt></ruby></p>", "漢字"},
  };
  for (const auto& [body, query] : cases) {
    SCOPED_TRACE(body);
    const Edition book = Edition::of_body(body);
    const RuntimeSearchResult hit = book.search({query}).at(0);
    ASSERT_TRUE(hit.locator);
    const auto range = book.exact_range(hit.locator->source_range.value());
    ASSERT_TRUE(range);
    EXPECT_EQ(range->text, query);
    // The left side comes back from the source range, the right side straight from the hit's page
    // addresses, so they agree only if the way through the source loses nothing.
    EXPECT_EQ(rects_of(*range), rects_of(book.artifact(0).text_range_geometry(hit.start, hit.end)));
  }
}

TEST(Search, AHitOverSeveralTextNodesIsLocatedWhole) {
  const Edition book = Edition::of_body(R"(<p>12<b>345</b>678<img src="missing.png" alt="grey"/></p>)");
  EXPECT_EQ(book.source_text(book.search({"234567"}).at(0).locator.value()), "234567");
  EXPECT_EQ(book.source_text(book.search({"4567"}).at(0).locator.value()), "4567");
  EXPECT_EQ(book.search({"grey"}).at(0).locator, std::nullopt) << "the source has no such text node";

  const Edition words = Edition::of_body("<p>alpha beta<b>n1</b> gamma</p>");
  const RuntimeSourceLocator across = words.search({"betan1"}).at(0).locator.value();
  // "alpha " is six units long, so the hit starts at offset 6 of the paragraph's first text node.
  // It ends after the two units of "n1", the first child of the bold, which is itself the
  // paragraph's child 1.
  EXPECT_EQ(across.source_range, (RuntimeSourceRange{{{0, 0}, 6}, {{0, 1, 0}, 2}}));
  EXPECT_EQ(words.source_text(words.search({"n1 gam"}).at(0).locator.value()), "n1 gam");
  const Edition spaced = Edition::of_body("<p>one\n   <b>two</b></p>");
  EXPECT_EQ(spaced.source_text(spaced.search({"e two"}).at(0).locator.value()), "e two");
}

TEST(Search, GivesThirtyUnitsOfContextOnEachSide) {
  const auto context = [](const std::string& text) {
    return Edition::of_body("<pre>" + text + "</pre>").search({"x"}).at(0).context;
  };
  const std::string thirty = testing::repeat("1", 30);
  EXPECT_EQ(context(thirty + "x" + thirty), thirty + "x" + thirty);
  EXPECT_EQ(context("0" + thirty + "x" + thirty + "0"), "..." + thirty + "x" + thirty + "...");
  const std::string almost = thirty.substr(1);
  // A pair and 29 digits make 31 units before the "x". A cut at 30 would split the leading pair,
  // so it is left out whole and 29 digits remain.
  EXPECT_EQ(context("𠮟" + almost + "x" + almost + "𠮟"), "..." + almost + "x" + almost + "𠮟...");
}

TEST(Search, GoesThroughTheBookInOrder) {
  LayoutConfig layout = small_page();
  layout.spread_mode = SpreadMode::Double;
  const Edition book = Edition::of_book(
      plain_book().chapter("a.xhtml", numbered_lines(10)).chapter("b.xhtml", numbered_lines(12)), layout);
  std::vector<std::tuple<std::string, int, int>> places;
  // One limit covers the whole book: two hits in the first chapter leave two for the second. Page
  // and spread numbers run on across chapters, and pages 2 and 3 fall in different spreads.
  for (const RuntimeSearchResult& hit : book.search({.query = "1", .limit = 4})) {
    places.emplace_back(hit.locator.value().href, hit.page_index, hit.spread_index);
  }
  using ::testing::FieldsAre;
  EXPECT_THAT(places, ElementsAre(FieldsAre("a.xhtml", 0, 0), FieldsAre("a.xhtml", 2, 1), FieldsAre("b.xhtml", 3, 2),
                                  FieldsAre("b.xhtml", 5, 3)));
}

}  // namespace
}  // namespace vesk::runtime
