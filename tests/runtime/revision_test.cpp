/*
 * Tests revisions, the layouts that a RuntimeDocument builds of its whole book or of one chapter,
 * from their creation to their release. A build gives a handle, and the RevisionStore checks its
 * id, version and chapter at each use. Chapters are laid out when a page is asked for, shared
 * between revisions in the same layout, dropped when others are needed and laid out again the
 * same. The last tests cover resources, the grouping of pages into spreads and the frame painted
 * for a spread.
 */
#include <algorithm>
#include <sstream>
#include <tuple>

#include <fmt/core.h>

#include "runtime/edition.h"
#include "runtime/pages/frame.h"
#include "runtime/resources.h"
#include "support/display_dump.h"

namespace vesk::runtime {
namespace {

using enum RuntimeRevisionErrorKind;
using ::testing::ElementsAre;
using ::testing::StartsWith;

// Chapters "0.xhtml", "1.xhtml" and so on, with that many pages each.
std::shared_ptr<RuntimeDocument> book_of_pages(const std::vector<int>& page_counts) {
  // The content box is 120 high, so a line of 100 leaves no room for a second and each numbered
  // line becomes a page.
  testing::BookBuilder book = plain_book("p { line-height: 100px }");
  for (std::size_t i = 0; i < page_counts.size(); ++i) {
    book.chapter(fmt::format("{}.xhtml", i), numbered_lines(page_counts[i]));
  }
  return open_book(book.build());
}

LayoutConfig two_pages(bool first_page_alone) {
  LayoutConfig layout = small_page();
  // Two pages of 240 and the gap of 20.
  layout.viewport_width = 500;
  layout.spread_gap = 20;
  layout.spread_mode = SpreadMode::Double;
  layout.first_page_alone = first_page_alone;
  return layout;
}

// Asking for a page lays its chapter out if need be. The reference to the page ends here, so the
// weak pointer shows whether the document itself still holds the chapter.
std::weak_ptr<MaterializedChapter> fragments_of(const Edition& edition, std::size_t page) {
  return must(edition.layout().page(page)).chapter;
}

TEST(Revision, EveryBuildThatStartsTakesAnId) {
  const auto document = book_of_pages({2, 3});
  LayoutConfig cramped = small_page();
  // Together with the right margin of 20 this uses up the page width of 240. The build starts and
  // fails, and takes the first id with it.
  cramped.margin_left = 220;
  const auto failed = document->create_revision(cramped);
  EXPECT_EQ(error_of(failed), "fragment pagination failed: page content box is empty");
  EXPECT_EQ(failed.error().kind, OperationFailed);
  // The locator is refused before a build starts, so no id is used and the next revision is rev-2.
  EXPECT_EQ(error_of(document->create_chapter_local_revision({small_page(), {.href = "0.xhtml"}, 1})),
            "targetChapterIndex 1 does not match locator chapter 0");

  const auto whole = must(document->create_revision(two_pages(true)));
  // The chapter of two pages gives [0] and [1], as the first page stands alone, and the chapter of
  // three gives [2 3] and [4], which makes four spreads.
  EXPECT_EQ(std::tuple(whole.handle.id, whole.page_count, whole.spread_count), std::tuple("rev-2", 5, 4));

  const auto [local, resolution] =
      must(document->create_chapter_local_revision({two_pages(true), {.href = "../1.xhtml", .progression = 0.5}, 1}));
  // Alone, the three pages make [0 1] and [2]. Progression 0.5 over them is 0.5 * 2, page 1, in
  // spread 0.
  EXPECT_EQ(std::tuple(local.handle.id, local.page_count, local.spread_count), std::tuple("rev-3", 3, 2));
  EXPECT_EQ(resolution.locator.href, "1.xhtml");
  EXPECT_EQ(resolution.position, (PagePosition{1, 0})) << "a chapter's first page never stands alone";
  // The local revision was asked for with the first page alone, yet has the key of a layout
  // without it, because that setting does not apply to a single chapter.
  EXPECT_EQ(local.layout_key, must(document->create_revision(two_pages(false))).layout_key);
  EXPECT_NE(local.layout_key, whole.layout_key);
}

TEST(Revision, ARefusedChapterFailsTheBookAndSoDoesOneBeyondRepair) {
  const auto document = open_book(
      plain_book()
          .chapter("a.xhtml", "<p>1</p>")
          .raw_chapter("b.xhtml", testing::xhtml_document("", R"(<link rel="alternate stylesheet" href="plain.css"/>)"))
          .raw_chapter("c.xhtml", "")
          .build());
  // The book and the chapter report the same refusal, and the chapter's puts the stage of its
  // build in front.
  const std::string refusal = R"(style resolution failed for chapter "b.xhtml": )";
  const auto book = document->create_revision(small_page());
  EXPECT_THAT(error_of(book), StartsWith(refusal));
  const auto chapter = document->create_chapter_local_revision({small_page(), {.href = "b.xhtml"}, 1});
  EXPECT_THAT(error_of(chapter), StartsWith("chapter style resolution: " + refusal));
  // Which the reader answers as a refusal of its request alone.
  EXPECT_EQ(std::tuple(book.error().kind, chapter.error().kind), std::tuple(ChapterRefused, ChapterRefused));
  // The document outlives the failed builds and still lays out its other chapters.
  EXPECT_THAT(Edition::of_chapter(document, 0).page_texts(), ElementsAre("1"));
  // Never a blank page in its place.
  const auto unreadable = document->create_chapter_local_revision({small_page(), {.href = "c.xhtml"}, 2});
  EXPECT_THAT(error_of(unreadable), StartsWith(R"(chapter source load: chapter "c.xhtml" cannot be read: )"));
  EXPECT_EQ(unreadable.error().kind, ChapterRefused);
}

TEST(Revision, HandlesAreCheckedAtEveryUse) {
  const auto document = book_of_pages({1, 1});
  // The Edition is gone after this line while its revision lives on, as the releases at the end
  // show.
  const RuntimeRevisionHandle whole = Edition::of_book(document).handle();
  const RuntimeRevisionHandle local = Edition::of_chapter(document, 1).handle();
  // A handle is an id, a version and, for a chapter's revision, the index of that chapter. Without
  // the index a local id is looked up among the whole books and not found, and with it a whole
  // book's id is not found among the chapters.
  const struct {
    RuntimeRevisionHandle handle;
    RuntimeRevisionErrorKind kind;
    std::string message;
  } cases[] = {
      {{"rev-3"}, RevisionNotFound, "unknown revision: rev-3"},
      {{local.id}, RevisionNotFound, "unknown revision: rev-2"},
      {{whole.id, 0, 1}, RevisionNotFound, "unknown chapter-local revision: rev-1"},
      {{whole.id, 1}, StaleVersion, "stale revision version for rev-1: expected 0, got 1"},
      {{local.id, 1, 1}, StaleVersion, "stale chapter-local revision version: expected 0, got 1"},
      {{local.id, 0, 0}, CoordinateMismatch, "chapter-local handle coordinate does not own the revision"},
  };
  RevisionStore& store = document->revisions();
  for (const auto& [handle, kind, message] : cases) {
    const auto released = store.release_revision(handle);
    // Stops here on a mismatch, since the next line reads an error that a successful release would
    // not have. That the genuine handles can still be released below shows that these refusals
    // changed nothing.
    ASSERT_EQ(error_of(released), message);
    EXPECT_EQ(released.error().kind, kind) << message;
  }
  EXPECT_EQ(error_of(document->resolve_chapter_local_source_locator(local, {.href = "0.xhtml"})),
            "targetChapterIndex 1 does not match locator chapter 0");
  EXPECT_TRUE(store.release_revision(whole));
  EXPECT_TRUE(store.release_revision_immediately(local));
  EXPECT_FALSE(store.validate_revision_handle(whole));
  EXPECT_FALSE(store.validate_revision_handle(local));
}

TEST(Revision, IsTornDownInStepsAndAtTheLatestWithItsDocument) {
  auto document = book_of_pages(std::vector(100, 1));
  // Lays out the first and the last chapter, releases the revision and returns weak pointers to
  // both. It uses the document by reference, so it cannot be called after the reset below.
  const auto release_book = [&] {
    const Edition book = Edition::of_book(document);
    std::pair ends(fragments_of(book, 0), fragments_of(book, 99));
    EXPECT_TRUE(document->revisions().release_revision(book.handle()));
    return ends;
  };
  const auto [first, last] = release_book();
  EXPECT_FALSE(last.expired()) << "a hundred chapters take more than one call";
  // In a layout of its own, so that it takes none of the book's pages.
  LayoutConfig taller = small_page();
  taller.page_height += 10;
  Edition::of_chapter(document, 0, taller);
  // Building another revision has carried the rest of the work forward until nothing of the
  // released one was left.
  EXPECT_TRUE(first.expired() && last.expired());

  const auto queued = release_book().second;
  const auto live = fragments_of(Edition::of_chapter(document, 1), 0);
  const auto still_queued = release_book().second;
  // One revision is in use and another is only partly torn down, so the reset has to deal with
  // both states.
  EXPECT_FALSE(live.expired() || still_queued.expired());
  document.reset();
  EXPECT_TRUE(queued.expired() && live.expired() && still_queued.expired());
}

TEST(Revision, AnEvictedChapterComesBackIdentical) {
  const Edition book = Edition::of_book(book_of_pages({70, 70, 70}));
  const std::string painted = book.painted(69);
  const auto targets = book.artifact(69).targets();
  const auto first = fragments_of(book, 0);
  const auto second = fragments_of(book, 70);
  EXPECT_FALSE(first.expired()) << "two chapters stay, whatever their size";

  // Page 150 is in the third chapter, which has not been laid out yet. The anchor and the search
  // must manage without doing so, or the first chapter would be evicted to make room.
  EXPECT_EQ(book.page_of(book.reading_anchor(150)), 150u);
  EXPECT_EQ(book.search({"70"}).size(), 3u);
  EXPECT_FALSE(first.expired()) << "locators and search lay nothing out";

  // Page 140 opens the third chapter. The first was used longest ago and goes, while the second
  // stays.
  fragments_of(book, 140);
  EXPECT_TRUE(first.expired());
  EXPECT_FALSE(second.expired());
  // Page 69 is in the evicted chapter, so this lays it out afresh.
  EXPECT_EQ(book.painted(69), painted);
  EXPECT_EQ(book.artifact(69).targets(), targets);
  EXPECT_EQ(error_of(book.layout().page(210)), "unknown page index: 210");
}

// The address is meant for comparison alone, as nothing here keeps the chapter alive.
const layout::ChapterRecords* records_of(const Edition& edition, std::size_t page) {
  return &must(edition.layout().page(page)).chapter->records();
}

TEST(Revision, TakesTheChaptersThatAnotherRevisionInTheSameLayoutHolds) {
  const auto document = book_of_pages({3, 5});
  const Edition chapter = Edition::of_chapter(document, 1, two_pages(false));
  const Edition book = Edition::of_book(document, two_pages(true));
  // Page 3 of the book is the first of the second chapter, after the three pages of the first.
  EXPECT_EQ(records_of(book, 3), records_of(chapter, 0)) << "a first page alone changes the spreads, not the pages";
  EXPECT_EQ(records_of(Edition::of_chapter(document, 0, two_pages(false)), 0), records_of(book, 0));
  // The second document has no other revision to take chapters from, so this compares a shared
  // layout with one made from scratch.
  EXPECT_EQ(book.painted(4), Edition::of_book(book_of_pages({3, 5}), two_pages(true)).painted(4));

  LayoutConfig narrower = two_pages(true);
  narrower.page_width -= 10;
  EXPECT_NE(records_of(Edition::of_book(document, narrower), 3), records_of(chapter, 0));
}

// A page can hold as much as its chapter, so two revisions that show it alike hold it once.
TEST(Revision, SharesThePagesThatAnotherRevisionInTheSameLayoutMade) {
  const auto document = book_of_pages({3, 5});
  const Edition chapter = Edition::of_chapter(document, 1, two_pages(false));
  const Edition book = Edition::of_book(document, two_pages(false));
  const auto page_of = [](const Edition& edition, std::size_t page) { return must(edition.layout().page(page)); };
  const FragmentPageRef in_chapter = page_of(chapter, 0);
  const FragmentPageRef in_book = page_of(book, 3);
  EXPECT_EQ(in_book.chapter.get(), in_chapter.chapter.get());
  EXPECT_EQ(in_book.page_artifact.get(), in_chapter.page_artifact.get());
  EXPECT_EQ(must(in_book.commands_for(2)).get(), must(in_chapter.commands_for(2)).get()) << "painted once";

  // Setting the first page alone gives the layout another key. The records beneath can still be
  // shared, as the test above shows, but the chapter with its pages is held separately.
  const Edition alone = Edition::of_book(document, two_pages(true));
  EXPECT_NE(page_of(alone, 3).chapter.get(), in_chapter.chapter.get()) << "the layouts differ, if not in their pages";
  EXPECT_EQ(page_of(alone, 3).artifact().text_fingerprint(), in_chapter.artifact().text_fingerprint());
}

// Paragraphs of one to four lines, which break across pages, and a float beside every seventh.
std::string paragraphs_and_floats(int count) {
  std::string body;
  for (int paragraph = 0; paragraph < count; ++paragraph) {
    if (paragraph % 7 == 0) body += fmt::format(R"(<div style="float: left; width: 60px">f{}</div>)", paragraph);
    body += "<p>";
    // One, four, seven or ten words, by the remainder of the paragraph's number. Each word carries
    // both numbers and occurs once, so a lost or repeated one shows up.
    for (int word = 0; word <= paragraph % 4 * 3; ++word) body += fmt::format("w{}x{} ", paragraph, word);
    body += "</p>";
  }
  return body;
}

// The words of a page as painted, or as its text reads, in order of their spelling.
std::vector<std::string> sorted_words(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) words.push_back(word);
  // Floats may be painted in another order than the text reads, so words are compared sorted.
  std::ranges::sort(words);
  return words;
}

std::vector<std::string> painted_words(std::string_view painted) {
  std::string shown;
  for (std::size_t at = painted.find("text \""); at != std::string_view::npos; at = painted.find("text \"", at)) {
    // Skips the six characters of the marker, up to the first character of the run. The run ends
    // at the next quote, so the words must not contain any.
    at += 6;
    const std::size_t end = painted.find('"', at);
    shown.append(painted.substr(at, end - at)).push_back(' ');
  }
  return sorted_words(shown);
}

TEST(Revision, ALongChapterLaysEachPageOutAgainAsItWasFirstLaidOut) {
  const Edition chapter =
      Edition::of_chapter(open_book(plain_book().chapter("a.xhtml", paragraphs_and_floats(300)).build()), 0);
  const std::size_t count = chapter.layout().page_count();
  // Without more pages than the chapter keeps, going back would find every page still there and
  // test nothing.
  ASSERT_GT(count, PaginatedChapter::kMostKeptPages);
  std::vector<std::string> painted;
  for (std::size_t page = 0; page < count; ++page) {
    painted.push_back(chapter.painted(page));
    EXPECT_EQ(painted_words(painted.back()), sorted_words(chapter.text(page).text)) << "page " << page;
  }
  // The decrement happens in the condition, so the unsigned index runs from count - 1 down to 0.
  for (std::size_t page = count; page-- > 0;) EXPECT_EQ(chapter.painted(page), painted[page]) << "page " << page;
}

TEST(Revision, ServesResourcesByKind) {
  const auto document = open_book(testing::BookBuilder()
                                      .stylesheet("css/a.css", "p {}")
                                      .image("img/pic.png", 40, 20)
                                      .chapter("a.xhtml", "")
                                      .build());
  auto& publication = document->publication();
  using enum RuntimeResourceKind;
  const std::string png = testing::png_image(40, 20);
  EXPECT_EQ(resource_byte_length(publication, Image, "img/pic.png"), png.size());
  // Relative paths and bare file names are accepted, and the answer gives the full path in the
  // archive.
  const RuntimeResource image = must(get_resource(publication, Image, "../img/pic.png"));
  EXPECT_EQ(std::tuple(image.href, image.media_type, *image.bytes, image.pixel_size.value().width),
            std::tuple("img/pic.png", "image/png", to_bytes(png), 40));
  const RuntimeResource sheet = must(get_resource(publication, Stylesheet, "a.css"));
  EXPECT_EQ(std::tuple(sheet.href, sheet.media_type, *sheet.bytes),
            std::tuple("css/a.css", "text/css", to_bytes("p {}")));
  // The file exists but is not a font, and the kind has to match as well as the path.
  EXPECT_EQ(error_of(get_resource(publication, Font, "img/pic.png")), "resource not found: Font img/pic.png");
  EXPECT_EQ(resource_byte_length(publication, Font, "img/pic.png"), std::nullopt);
}

TEST(Spreads, AChapterAlwaysBeginsOne) {
  // With {3, 3} page 2 stays alone because page 3 begins a chapter. With {2, 1, 2} page 0 is alone
  // by the setting and page 1 by the next chapter, while 3 and 4 share a spread: the setting
  // affects the book's first page and not that of each chapter.
  const struct {
    LayoutConfig layout;
    std::vector<std::size_t> chapters;
    std::string_view spreads;
  } cases[] = {
      {small_page(), {3}, "[0][1][2]"},
      {two_pages(false), {5}, "[01][23][4]"},
      {two_pages(true), {5}, "[0][12][34]"},
      {two_pages(true), {1}, "[0]"},
      {two_pages(false), {3, 3}, "[01][2][34][5]"},
      {two_pages(true), {2, 1, 2}, "[0][1][2][34]"},
  };
  for (const auto& [layout, chapters, spreads] : cases) {
    SpreadSlots slots;
    for (const std::size_t pages : chapters) slots.add_chapter(pages, layout);
    std::string shown;
    for (std::size_t spread = 0; spread < slots.count(); ++spread) {
      shown += '[';
      for (std::size_t page = slots.spread_pages(spread).first; slots.spread_pages(spread).contains(page); ++page) {
        shown += std::to_string(page);
        EXPECT_EQ(slots.spread_index_for_page(page), spread) << spreads;
      }
      shown += ']';
    }
    EXPECT_EQ(shown, spreads);
    // Page 9 is beyond each of these books, and such a page is answered with spread 0.
    EXPECT_EQ(slots.spread_index_for_page(9), 0u);
  }
}

TEST(Frame, SetsPagesOnPapersThatMeetInTheGap) {
  const Edition book = Edition::of_book(
      plain_book("body { background-color: #ff0; background-image: url(pic.png) } p { line-height: 100px }")
          .image("pic.png", 40, 20)
          .chapter("a.xhtml", numbered_lines(3)),
      two_pages(false));
  const auto frame = [&](std::size_t spread) {
    return testing::dump(must(compose_frame(book.layout(), spread, 1)).commands);
  };
  const auto page = [](int offset, std::string_view paper, int number) {
    // The second page starts at 240 + 20 = 260. Each paper takes half of the gap, so the left one
    // spans 0 to 250 and the right one begins 10 before its page, at 250, where they meet. A page
    // alone in its spread keeps its own width of 240.
    return fmt::format(R"(
save
translate({},0)
fill {} #ffff00
block 20,20 200x120 #ffff00 image=pic.png
save
clip 0,20 240x120
text "{}" 20,22 10x20
restore
restore)",
                       offset, paper, number);
  };
  const std::string viewport = "fill 0,0 500x160 #ffffff";
  EXPECT_EQ(frame(0), viewport + page(0, "0,0 250x160", 1) + page(260, "-10,0 250x160", 2));
  EXPECT_EQ(frame(1), viewport + page(0, "0,0 240x160", 3));
  EXPECT_EQ(error_of(compose_frame(book.layout(), 2, 1)), "unknown spread index: 2");
}

// The fills and boxes of a frame, after the viewport's.
std::vector<std::string> backgrounds_of(const PageArtifactFrame& frame) {
  std::vector<std::string> found;
  std::istringstream lines(testing::dump(frame.commands));
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("fill ") || line.starts_with("block ")) found.push_back(line);
  }
  // The first match is the fill of the viewport, which precedes the pages. This counts on its
  // being there, so a frame without it must not be passed in.
  found.erase(found.begin());
  return found;
}

// The paper of each chapter's pages is filled as its canvas is, in a layout of the whole book and of the chapter alone,
// and a body under a root with a background paints its own on its box.
TEST(Frame, FillsEachChaptersPaperWithItsOwnCanvas) {
  // Stylesheets add up from chapter to chapter, so c.css has to undo what b.css set on the root.
  // With no background left there, the body's blue fills the paper and the body paints no box of
  // its own, hence the single line for the third chapter.
  const auto document = open_book(
      plain_book()
          .stylesheet("a.css", "html { background: #ff0 } body { background: red }")
          .chapter("a.xhtml", "<p>1</p>")
          .stylesheet("b.css", "html { background: #0f0; writing-mode: vertical-rl } body { background: #00f }")
          .chapter("b.xhtml", "<p>2</p>")
          .stylesheet("c.css", "html { background: none; writing-mode: horizontal-tb }")
          .chapter("c.xhtml", "<p>3</p>")
          .build());
  const std::vector<std::string> expected[] = {
      {"fill 0,0 240x160 #ffff00", "block 20,20 200x30 #ff0000"},
      {"fill 0,0 240x160 #00ff00", "block 190,20 30x120 #0000ff"},
      {"fill 0,0 240x160 #0000ff"},
  };
  const Edition whole = Edition::of_book(document);
  for (std::size_t chapter = 0; chapter < std::size(expected); ++chapter) {
    // Each chapter has one page and begins a spread, so in the whole book its index is also that
    // of its spread.
    EXPECT_EQ(backgrounds_of(must(compose_frame(whole.layout(), chapter, 1))), expected[chapter]) << chapter;
    const Edition alone = Edition::of_chapter(document, chapter);
    EXPECT_EQ(backgrounds_of(must(compose_frame(alone.layout(), 0, 1))), expected[chapter]) << chapter;
  }
}

}  // namespace
}  // namespace vesk::runtime
