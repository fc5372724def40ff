// A chapter that is not well-formed XML is read as HTML reads it, and shows its words.
#include <fmt/core.h>

#include "api/session.h"
#include "support/repeat.h"

namespace vesk::host {
namespace {

// Soup as hand-made and tool-made books have it: no namespace declared, and nothing closed that HTML closes itself.
Bytes soup_book(std::string_view body, std::string_view css = {}) {
  return plain_book()
      .resource("soup.css", "text/css", css)
      .raw_chapter("a.xhtml", fmt::format("<!DOCTYPEhtml><html><head><link rel=stylesheet href=plain.css>"
                                          "<link rel=stylesheet href=soup.css><body>{}",
                                          body))
      .build();
}

TEST(TagSoup, KeepsWhatLooksLikeATagButIsNoneAsText) {
  const Session session(soup_book("<p>Live Systems <live@lists.example.org><p>if a < b, I <3 books</p>"));
  EXPECT_EQ(text_of(session.first()), "Live Systems <live@lists.example.org>\nif a < b, I <3 books");
}

// Nested, they would step to the right; and 200 deep, the chapter would be too deep to show.
TEST(TagSoup, ClosesWhatHtmlClosesItself) {
  std::string body;
  for (int item = 0; item < 200; ++item) body += fmt::format("<p><a href=#p{0} id=p{0}>{0}</a>", item);
  const Session session(soup_book(body, "p { margin-left: 20px }"));
  const Artifact& first = session.first();
  ASSERT_FALSE(first.pages.empty());
  EXPECT_EQ(first.pages.front().text, "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11");
  ASSERT_EQ(first.pages.front().hits.size(), 12U);
  for (const Hit& hit : first.pages.front().hits) EXPECT_EQ(hit.rect.x, first.pages.front().hits.front().rect.x);
}

// A link or a bold left open at the end of a paragraph goes on in the next, until its end tag.
TEST(TagSoup, GoesOnWithFormattingLeftOpen) {
  const Session session(soup_book("<p>See <a href=#end>the end<p>of the book</a>, and</br>then<p id=end>End"));
  const Page& page = session.first().pages.at(0);
  EXPECT_EQ(page.text, "See the end\nof the book, and\nthen\nEnd");
  std::string linked;
  for (const Hit& hit : page.hits) {
    if (hit.href == "#end") linked += hit.text + "|";
  }
  EXPECT_EQ(linked, "the |end|of |the |book|");
}

TEST(TagSoup, FindsANoteWhoseTagHoldsAComment) {
  const Session session(soup_book(
      "<p>See<a epub:type=noteref href=#n1>1</a>.<aside id=n1 epub:ty<!-- cut -->pe=footnote><p>The note.</aside>"
      "<p>After"));
  const Page& page = session.first().pages.at(0);
  EXPECT_EQ(page.text, "See1.\nAfter");
  std::vector<std::optional<std::string>> notes;
  for (const Hit& hit : page.hits) {
    if (hit.href) notes.push_back(hit.footnote_key);
  }
  EXPECT_THAT(notes, ::testing::ElementsAre("a.xhtml#n1"));
}

}  // namespace
}  // namespace vesk::host
