// A chapter that is not well-formed XML is read as HTML reads it, and shows its words.
#include <algorithm>

#include <fmt/core.h>

#include "api/session.h"
#include "host/client/display_list.h"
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

std::vector<Text> texts_of(const Artifact& artifact) {
  std::vector<Text> texts;
  for (const Primitive& primitive : ok(decode_display_list(artifact.display_list)).primitives) {
    if (const auto* text = std::get_if<Text>(&primitive)) texts.push_back(*text);
  }
  return texts;
}

const Text& text_record(const std::vector<Text>& texts, std::string_view text) {
  const auto found = std::ranges::find(texts, text, &Text::text);
  if (found == texts.end()) throw std::runtime_error(fmt::format("no text record of {}", text));
  return *found;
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

// A block opened inside a bold that ends first is moved out of it, and its words stay bold up to the bold's end tag:
// what follows that is plain, but still in the block.
TEST(TagSoup, MovesABlockOutOfTheFormattingAroundIt) {
  const Session session(soup_book("<b>bold<p>moved</b>plain</p><i>a<div>b</i>c"));
  const std::vector<Text> texts = texts_of(session.first());
  const struct {
    std::string_view word;
    double weight;
    std::string_view same_line_as;
  } words[] = {{"bold", 700, "bold"}, {"moved", 700, "moved"}, {"plain", 400, "moved"}, {"c", 400, "b"}};
  for (const auto& [word, weight, same_line_as] : words) {
    EXPECT_EQ(text_record(texts, word).font_weight, weight) << word;
    EXPECT_EQ(text_record(texts, word).rect.y, text_record(texts, same_line_as).rect.y) << word;
  }
  EXPECT_GT(text_record(texts, "moved").rect.y, text_record(texts, "bold").rect.y);
  EXPECT_EQ(text_record(texts, "b").slant, Slant::Italic);
  EXPECT_EQ(text_record(texts, "c").slant, Slant::Upright);
}

// A chapter that HTML's rules read matches type selectors without regard to case, as an HTML document does; a
// well-formed XHTML chapter, with the same sheet, keeps XML's case.
TEST(TagSoup, MatchesTypeSelectorsInAnyCase) {
  const std::string_view css = "H1 { font-weight: 400 } P.k { font-style: italic } Div P { font-weight: 700 }";
  const std::string_view body = "<h1>Title</h1><p class=k>styled</p><div><p>bold</p></div>";
  const std::string_view links = "<link rel=stylesheet href=plain.css><link rel=stylesheet href=case.css>";
  Session session(
      plain_book()
          .stylesheet("case.css", css)
          .chapter("a.xhtml", R"(<h1>Title</h1><p class="k">styled</p><div><p>bold</p></div>)")
          .raw_chapter("b.xhtml", fmt::format("<html><head>{}<body>{}", links, body))
          .raw_chapter("c.xhtml", fmt::format("<html><head>{}</head><body>{}</body></html>",
                                              R"(<link rel="stylesheet" href="plain.css"/>)"
                                              R"(<link rel="stylesheet" href="case.css"/>)",
                                              R"(<h1>Title</h1><p class="k">styled</p><div><p>bold</p></div>)")));
  const struct {
    std::string_view href;
    double title_weight;
    Slant styled;
    double bold_weight;
  } cases[] = {
      {"a.xhtml", 700, Slant::Upright, 400},
      {"b.xhtml", 400, Slant::Italic, 700},
      {"c.xhtml", 400, Slant::Italic, 700},
  };
  for (const auto& [href, title_weight, styled, bold_weight] : cases) {
    const std::vector<Text> texts = texts_of(ok(session.request({std::string(href)})));
    EXPECT_EQ(text_record(texts, "Title").font_weight, title_weight) << href;
    EXPECT_EQ(text_record(texts, "styled").slant, styled) << href;
    EXPECT_EQ(text_record(texts, "bold").font_weight, bold_weight) << href;
  }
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

// Chapters in UTF-16 and in what they declare are decoded, a byte that is not UTF-8 costs one character, and only an
// encoding that nothing can decode refuses its chapter, by name.
TEST(TagSoup, ReadsAChapterInTheEncodingItIsIn) {
  using enum testing::BookBuilder::Encoding;
  testing::BookBuilder book = plain_book();
  book.encoded_chapter("a.xhtml", "<p>café “q” — 5 €</p>", Windows1252)
      .encoded_chapter("b.xhtml", "<p>ünï 😀</p>", Utf16LittleEndian)
      .encoded_chapter("c.xhtml", "<p>ünï 😀</p>", Utf16BigEndian)
      .raw_chapter("d.xhtml", testing::xhtml_document("<p>caf\xE9</p>"))
      .raw_chapter("e.xhtml", R"(<?xml version="1.0" encoding="x-none"?><html><body><p>caf)"
                              "\xE9</p></body></html>");
  Session session(book);
  EXPECT_EQ(text_of(session.first()), "café “q” — 5 €");
  EXPECT_EQ(text_of(ok(session.request({"b.xhtml"}))), "ünï 😀");
  EXPECT_EQ(text_of(ok(session.request({"c.xhtml"}))), "ünï 😀");
  EXPECT_EQ(text_of(ok(session.request({"d.xhtml"}))), "caf\uFFFD");
  const Error refused = error_of(session.request({"e.xhtml"}));
  EXPECT_EQ(refused.status, VESK_ENGINE_ERROR);
  EXPECT_THAT(refused.message, ::testing::HasSubstr("e.xhtml"));
  EXPECT_THAT(refused.message, ::testing::HasSubstr(R"("x-none")"));
  EXPECT_EQ(text_of(ok(session.request({"a.xhtml"}))), "café “q” — 5 €");
}

// HTML in no namespace, in HTML 4's, or with no root of its own is HTML: a heading is larger, a cell stands beside the
// one before it, and after the body's end tag the text goes on.
TEST(TagSoup, ReadsHtmlInNoNamespaceAsHtml) {
  const std::string_view body = "<h1>T</h1><p>T<table><tr><td>a<td>b</table><ul><li>i</ul>";
  for (const std::string& text : {
           fmt::format("<html><body>{}</body></html>", body),
           fmt::format(R"(<html xmlns="http://www.w3.org/TR/REC-html40"><body>{}</body></html>)", body),
           std::string(body),
       }) {
    const Session session(plain_book().raw_chapter("a.xhtml", text));
    const Page& page = session.first().pages.at(0);
    ASSERT_EQ(page.hits.size(), 5U) << text;
    EXPECT_GT(page.hits[0].rect.width, 1.5 * page.hits[1].rect.width) << text;
    EXPECT_EQ(page.hits[2].rect.y, page.hits[3].rect.y) << text;
    EXPECT_GT(page.hits[3].rect.x, page.hits[2].rect.x) << text;
    std::vector<SemanticRole> roles;
    for (const SemanticNode& node : page.semantic_nodes) roles.push_back(node.role);
    EXPECT_THAT(roles, ::testing::Contains(SemanticRole::Heading)) << text;
    EXPECT_THAT(roles, ::testing::Contains(SemanticRole::List)) << text;
  }
}

TEST(TagSoup, KeepsWhatFollowsTheEndOfTheBody) {
  const struct {
    std::string_view text, shown;
  } cases[] = {
      {R"(<html xmlns="http://www.w3.org/1999/xhtml"><body><p>a</p></body><p>b</p></html>)", "a\nb"},
      {"<html><body><p>a</p></body></html><p>b</p>", "a\nb"},
      {"<html><body><p>a</p></body></html><html><body><p>b</p></body></html>", "a\nb"},
      {"Stray words<html><body><p>a</p></body></html>", "Stray words\na"},
  };
  for (const auto& [text, shown] : cases) {
    EXPECT_EQ(text_of(Session(plain_book().raw_chapter("a.xhtml", text)).first()), shown) << text;
  }
}

// A chapter without its root, head or body shows what HTML puts in the body, whatever comes first, and the text that
// a root holds around its head.
TEST(TagSoup, ImpliesTheRootHeadAndBody) {
  const struct {
    std::string_view text, shown;
  } cases[] = {
      {"<title>Chapter 1</title><h1>Chapter 1</h1><p>It was a dark night.<p>More text.",
       "Chapter 1\nIt was a dark night.\nMore text."},
      {"<!-- a comment --><h1>T</h1><p>x", "T\nx"},
      {"<!DOCTYPE html><h1>T</h1><p>x", "T\nx"},
      {"<?xml version='1.0' encoding='utf-8'?><h1>T</h1><p>x", "T\nx"},
      {"<head><title>t</title><link rel=stylesheet href=plain.css></head><p>a<p>b", "a\nb"},
      {"<style>p { margin: 0 }</style><p>a<p>b", "a\nb"},
      {"<script>var a = 1 < 2;</script><p>a<p>b", "a\nb"},
      {"<noscript><p>n</p></noscript><p>a", "n\na"},
      {"<html>between<head><title>t</title></head>after head<body><p>x body</p></body>after body</html>",
       "betweenafter head\nx body\nafter body"},
      {"<html>between<head><title>t</title></head>after head<body><p>x body</body>after body</html>",
       "betweenafter head\nx body\nafter body"},
  };
  for (const auto& [text, shown] : cases) {
    EXPECT_EQ(text_of(Session(plain_book().raw_chapter("a.xhtml", text)).first()), shown) << text;
  }
  // The heading holds its own words alone.
  const Session session(
      plain_book().raw_chapter("a.xhtml", "<h1>T</h1><p><b>b</b><table><tr><td>a<td>b</table><ul><li>i</ul>"));
  const Page& page = session.first().pages.at(0);
  ASSERT_EQ(page.hits.size(), 5U);
  EXPECT_GT(page.hits[0].rect.height, 1.5 * page.hits[1].rect.height);
  for (std::size_t hit = 2; hit < page.hits.size(); ++hit)
    EXPECT_EQ(page.hits[hit].rect.height, page.hits[1].rect.height);
}

}  // namespace
}  // namespace vesk::host
