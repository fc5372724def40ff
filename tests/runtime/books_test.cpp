/*
 * Lays out real books as a whole and again chapter by chapter, and checks that both read the same.
 * Pages picked at even steps are then followed in a circle: from a page to its reading anchor and
 * back, from a page to the same place at a larger font size, and from words on a page through
 * search to their rectangles. The test runs once for each book name, and its helpers report
 * through googletest's assertions.
 */
#include <algorithm>

#include "base/ascii.h"
#include "runtime/edition.h"
#include "support/corpus.h"

namespace vesk::runtime {
namespace {

// The step between pages is count / 20 + 1, which gives at most 20 of them: 100 pages are taken in
// steps of 6, which makes 17.
constexpr std::size_t kSamples = 20;

// Keeps the margins of 20 from the small page, so the content box is 350 by 660 px.
LayoutConfig phone(double font_size) {
  LayoutConfig layout = small_page();
  layout.page_width = layout.viewport_width = 390;
  layout.page_height = layout.viewport_height = 700;
  layout.root_font_size = font_size;
  return layout;
}

// Each chapter is laid out in another document, which shares none of the book's pages.
void expect_chapters_to_match(const std::shared_ptr<RuntimeDocument>& document, const Edition& book) {
  for (const FragmentBackendChapter& record : book.layout().chapters()) {
    SCOPED_TRACE(record.inputs.id);
    const Edition chapter = Edition::of_chapter(document, record.chapter_index, book.layout().config());
    // The page loop relies on equal counts. A failed ASSERT leaves this helper but not the test
    // that called it.
    ASSERT_EQ(chapter.layout().page_count(), record.pages.count);
    for (std::size_t page = 0; page < record.pages.count; ++page) {
      // The chapter's own revision counts its pages from 0, while in the book they start at
      // record.pages.first.
      ASSERT_EQ(chapter.text(page).text, record.text_of(record.pages.first + page).text);
      ASSERT_EQ(chapter.text(page).runs, record.text_of(record.pages.first + page).unpack().runs);
    }
    if (record.chapter_index < 3) {
      EXPECT_EQ(chapter.painted(record.pages.count - 1), book.painted(record.pages.end() - 1));
      EXPECT_EQ(chapter.artifact(0).targets(), book.artifact(record.pages.first).targets());
    }
    // Has to be the last use of the chapter's edition, which looks its revision up by this handle.
    EXPECT_TRUE(document->revisions().release_revision(chapter.handle()));
  }
}

// Some words from the middle of the page, which all come from one text node.
std::string phrase_of(const SearchPageText& page) {
  std::string phrase;
  const auto runs = std::span(page.runs).subspan(page.runs.size() / 2);
  for (const FragmentRunRecord& run : runs.first(std::min<std::size_t>(runs.size(), 12))) {
    // A page with a forced break gives an empty phrase, as does one without runs.
    if (run.source != runs.front().source || !page.forced_breaks.empty()) break;
    phrase += page.text_of(run);
  }
  return std::string(trim_ascii_whitespace(phrase));
}

void expect_hit_to_lead_back(const Edition& edition, std::size_t page) {
  const std::string phrase = phrase_of(edition.text(page));
  // A page that yields no phrase passes unchecked.
  if (phrase.empty()) return;
  SCOPED_TRACE(phrase);
  const auto hits = edition.search({.query = phrase, .case_sensitive = true});
  // The same words may stand on other pages too, so the hit wanted is the one on this page.
  const auto hit = std::ranges::find(hits, page, &RuntimeSearchResult::page_index);
  ASSERT_NE(hit, hits.end());
  ASSERT_TRUE(hit->locator);
  EXPECT_EQ(edition.page_of(*hit->locator), page);
  const auto range = edition.exact_range(hit->locator->source_range.value(), hit->locator->href);
  ASSERT_TRUE(range);
  EXPECT_EQ(range->text, phrase);
  // The rectangles are reached in two ways, through the source range and through the hit's offsets
  // in the page's text, and must agree.
  EXPECT_EQ(rects_of(*range), rects_of(edition.artifact(page).text_range_geometry(hit->start, hit->end)));
}

void expect_position_to_carry_over(const Edition& from, std::size_t page, const Edition& to) {
  const RuntimeSourceLocator anchor = from.reading_anchor(page);
  // value() throws if the anchor has no page in the other edition, so even an anchor without a
  // source point is checked this far.
  const std::size_t found = to.page_of(anchor).value();
  if (!anchor.source_point) return;
  const auto& [path, offset] = *anchor.source_point;
  const auto shows_point = [&](const SearchPageText& text) {
    return std::ranges::any_of(text.runs_of(path), [&](std::size_t run) {
      return std::ranges::any_of(text.segments_of(text.runs[run]), [&](const RunSegment& segment) {
        // The end is exclusive: a segment from 5 of length 4 holds offset 8 but not 9.
        return offset - segment.source_offset < segment.length;
      });
    });
  };
  EXPECT_TRUE(shows_point(from.text(page)));
  EXPECT_TRUE(shows_point(to.text(found)));
}

class RealBook : public ::testing::TestWithParam<std::string> {};

TEST_P(RealBook, ReadsTheSameInEveryKindOfRevision) {
  VESK_SKIP_WITHOUT_BOOKS();
  const auto document = open_book(testing::read_book(GetParam()));
  const Edition book = Edition::of_book(document, phone(16));
  expect_chapters_to_match(open_book(testing::read_book(GetParam())), book);

  const std::size_t page_count = book.layout().page_count();
  // Adding 1 keeps the step from being 0 in a book of fewer than 50 pages, where the loop would
  // not end.
  for (std::size_t page = 0; page < page_count; page += page_count / 50 + 1) {
    EXPECT_EQ(book.page_of(book.reading_anchor(page)), page);
  }

  const FragmentBackendChapter& middle = *book.layout().chapter_of_page(page_count / 2);
  const Edition larger = Edition::of_chapter(document, middle.chapter_index, phone(23));
  for (std::size_t page = 0; page < middle.pages.count; page += middle.pages.count / kSamples + 1) {
    SCOPED_TRACE(page);
    expect_position_to_carry_over(book, middle.pages.first + page, larger);
    // The two layouts may differ in their number of pages, so the index is held within the larger
    // type's last page.
    expect_hit_to_lead_back(larger, std::min(page, larger.layout().page_count() - 1));
  }
}

std::vector<std::string> books_or_placeholder() {
  const std::vector<std::string> names = testing::book_names();
  // googletest reports a suite without parameters as a failure, so one name is supplied when there
  // are no books.
  return names.empty() ? std::vector<std::string>{"none"} : names;
}

std::string name_of(const ::testing::TestParamInfo<std::string>& book) {
  // Test names may hold letters, digits and underscores, so "a-b.epub" becomes "a_b". A name
  // without a dot is kept whole, since substr takes npos as the end. Two books whose names become
  // equal would clash.
  std::string name = book.param.substr(0, book.param.rfind('.'));
  std::ranges::replace_if(name, [](char c) { return !is_ascii_alphanumeric(c); }, '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, RealBook, ::testing::ValuesIn(books_or_placeholder()), name_of);

}  // namespace
}  // namespace vesk::runtime
