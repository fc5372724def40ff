// A spine that names one file more than once, as tool-made books list the sections of a file as items of their own.
#include <algorithm>
#include <tuple>

#include <fmt/core.h>
#include <fmt/ranges.h>

#include "api/session.h"
#include "host/client/calls.h"

namespace vesk::host {
namespace {

using ::testing::ElementsAre;
using enum Direction;

// c2.xhtml comes again as two further items, "c2.xhtml#x" and "c2.xhtml#gone", which the book lists among its
// contents. Neither is the file's own href, and the second names an id that the file lacks.
testing::BookBuilder sections_as_items() {
  testing::BookBuilder book = plain_book();
  book.chapter("c1.xhtml", pages({"one"}))
      .chapter("c2.xhtml", pages({"two", R"(<span id="x">two-x</span>)"}))
      .manifest_item("c2.xhtml#x", "application/xhtml+xml")
      .itemref("r1")
      .manifest_item("c2.xhtml#gone", "application/xhtml+xml")
      .itemref("r2")
      .chapter("c3.xhtml", pages({"three"}))
      .contents(R"(<li><a href="c1.xhtml">One</a></li><li><a href="c2.xhtml#x">Two, x</a></li>)"
                R"(<li><a href="c3.xhtml">Three</a></li>)");
  return book;
}

struct Shown {
  std::string text;
  Navigation previous, next;
  std::optional<std::uint32_t> book_page_count;
  bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& shown, std::ostream* out) {
  *out << ::testing::PrintToString(std::tuple(shown.text, shown.previous, shown.next, shown.book_page_count));
}

// From the visible spread to that end of the book, in reading order. Gives up well after the book should have ended.
std::vector<Shown> page_through(BookReader& reader, Direction direction) {
  std::vector<Shown> shown;
  do {
    const Artifact& at = reader.visible();
    shown.push_back({text_of(at), at.previous, at.next, at.book_page_count});
  } while (shown.size() < 20 && ok(reader.turn(direction)));
  if (direction == Previous) std::ranges::reverse(shown);
  return shown;
}

TEST(Spine, AFileNamedAgainWithAFragmentIsReadOnceToTheEnd) {
  using enum Navigation;
  for (const bool whole_book : {false, true}) {
    SCOPED_TRACE(fmt::format("whole book: {}", whole_book));
    BookReader reader = ok(BookReader::open(sections_as_items().build(), serif_face(), small_page()));
    if (whole_book) {
      EXPECT_TRUE(ok(reader.lay_out_whole_book()));
    }
    const std::optional<std::uint32_t> count = whole_book ? std::optional(4) : std::nullopt;
    const Navigation into_next = whole_book ? SameRevision : OtherChapter;
    const std::vector<Shown> expected = {{"one", Terminal, into_next, count},
                                         {"two", into_next, SameRevision, count},
                                         {"two-x", SameRevision, into_next, count},
                                         {"three", into_next, Terminal, count}};
    EXPECT_EQ(page_through(reader, Next), expected);
    EXPECT_EQ(page_through(reader, Previous), expected);
  }
}

// Turning from chapter to chapter reads each file that a linear item names once, from its start, where the first
// such item stands, and so shows what the whole book shows.
TEST(Spine, EachFileIsReadOnceFromItsStartInBothLayouts) {
  const std::string two = pages({"two", R"(<span id="b">two-b</span>)"});
  testing::BookBuilder named_again_in_the_reading_order = plain_book();
  named_again_in_the_reading_order.chapter("c1.xhtml", pages({"one"}))
      .chapter("c2.xhtml", two)
      .non_linear()
      .manifest_item("c2.xhtml#b", "application/xhtml+xml")
      .itemref("r1")
      .chapter("c3.xhtml", pages({"three"}));
  testing::BookBuilder first_named_with_a_fragment = plain_book();
  first_named_with_a_fragment.chapter("c1.xhtml", pages({"one"}))
      .manifest_item("c2.xhtml#b", "application/xhtml+xml")
      .itemref("r1")
      .chapter("c2.xhtml", two)
      .chapter("c3.xhtml", pages({"three"}));

  for (const auto& [why, book] : {std::pair("named again in the reading order", named_again_in_the_reading_order),
                                  std::pair("first named with a fragment", first_named_with_a_fragment)}) {
    for (const bool whole_book : {false, true}) {
      SCOPED_TRACE(fmt::format("{}, whole book: {}", why, whole_book));
      BookReader reader = ok(BookReader::open(book.build(), serif_face(), small_page()));
      if (whole_book) {
        EXPECT_TRUE(ok(reader.lay_out_whole_book()));
      }
      std::vector<std::pair<std::string, std::string>> forward, back;
      do {
        forward.emplace_back(text_of(reader.visible()), reader.visible().locator.href);
      } while (forward.size() < 10 && ok(reader.turn(Next)));
      do {
        back.emplace_back(text_of(reader.visible()), reader.visible().locator.href);
      } while (back.size() < 10 && ok(reader.turn(Previous)));
      std::ranges::reverse(back);
      const std::vector<std::pair<std::string, std::string>> expected = {
          {"one", "c1.xhtml"}, {"two", "c2.xhtml"}, {"two-b", "c2.xhtml"}, {"three", "c3.xhtml"}};
      EXPECT_EQ(forward, expected);
      EXPECT_EQ(back, expected);
    }
  }
}

// A file that the spine names first outside the reading order and then in it comes where the reading order has it.
TEST(Spine, TheWholeBookKeepsTheOrderOfTurningFromChapterToChapter) {
  testing::BookBuilder named_late = plain_book();
  named_late.chapter("c1.xhtml", pages({"one"})).non_linear().chapter("c2.xhtml", pages({"two"})).itemref("c0");
  testing::BookBuilder named_late_with_a_fragment = plain_book();
  named_late_with_a_fragment.chapter("c1.xhtml", pages({"one"}))
      .non_linear()
      .manifest_item("c2.xhtml#x", "application/xhtml+xml")
      .itemref("r1")
      .non_linear()
      .chapter("c3.xhtml", pages({"three"}))
      .chapter("c2.xhtml", pages({"two", R"(<span id="x">two-x</span>)"}))
      .itemref("c0");
  const std::pair<testing::BookBuilder, std::vector<std::string>> cases[] = {
      {named_late, {"two", "one"}},
      {named_late_with_a_fragment, {"three", "two", "two-x", "one"}},
  };
  for (const auto& [book, expected] : cases) {
    for (const bool whole_book : {false, true}) {
      SCOPED_TRACE(fmt::format("{}, whole book: {}", fmt::join(expected, " "), whole_book));
      BookReader reader = ok(BookReader::open(book.build(), serif_face(), small_page()));
      if (whole_book) {
        EXPECT_TRUE(ok(reader.lay_out_whole_book()));
      }
      std::vector<std::string> forward;
      do {
        forward.push_back(text_of(reader.visible()));
      } while (forward.size() < 10 && ok(reader.turn(Next)));
      EXPECT_EQ(forward, expected);
    }
  }
}

TEST(Spine, ItemsThatRepeatAFileKeepTheirPlaceInThePublicationRecord) {
  const Session session(sections_as_items());
  const Publication publication = ok(read_publication(session.id()));
  std::vector<std::tuple<std::uint32_t, std::optional<std::uint32_t>, std::string, std::string>> spine;
  for (const SpineItem& item : publication.spine)
    spine.emplace_back(item.index, item.linear_index, item.idref, item.href);
  EXPECT_THAT(spine, ElementsAre(std::tuple(0, 0, "c0", "c1.xhtml"), std::tuple(1, 1, "c1", "c2.xhtml"),
                                 std::tuple(2, 2, "r1", "c2.xhtml#x"), std::tuple(3, 3, "r2", "c2.xhtml#gone"),
                                 std::tuple(4, 4, "c2", "c3.xhtml")));

  // The contents lead into the file where it first comes.
  ASSERT_EQ(publication.toc.size(), 3U);
  const auto* into_two = std::get_if<InternalTarget>(&publication.toc[1].target);
  ASSERT_NE(into_two, nullptr);
  EXPECT_EQ(std::tuple(into_two->spine_index, into_two->locator), std::tuple(1, Locator{"c2.xhtml", "x"}));
}

TEST(Spine, TheHrefOfARepeatingItemLeadsIntoItsFile) {
  Session session(sections_as_items());
  const struct {
    Locator asked;
    std::string_view text;
    Locator answered;
  } cases[] = {
      {{"c2.xhtml#x"}, "two-x", {"c2.xhtml", "x"}},
      // The id is missing, so the item leads to the start of the file.
      {{"c2.xhtml#gone"}, "two", {"c2.xhtml"}},
  };
  for (const auto& [asked, text, answered] : cases) {
    const Artifact artifact = ok(session.request(asked));
    EXPECT_EQ(std::tuple(text_of(artifact), artifact.locator, artifact.next),
              std::tuple(text, answered, text == "two" ? Navigation::SameRevision : Navigation::OtherChapter));
    EXPECT_EQ(text_of(ok(session.turn(artifact))), text == "two" ? "two-x" : "three");
  }
}

}  // namespace
}  // namespace vesk::host
