/*
 * Tests how a footnote gets from markup to the reader: its nodes become plain text and filtered
 * HTML, the href of a reference becomes a key, and the notes that are referred to leave their
 * chapter's flow. A key is the chapter's archive path, a '#' and the id. The first tests parse a
 * bare body. The later ones build a book in memory and prepare it, which also brings the index
 * handed in up to date.
 */
#include <fmt/core.h>
#include <gmock/gmock.h>

#include "publication/loaded_document.h"
#include "runtime/footnotes/discovery.h"
#include "runtime/footnotes/footnote_html.h"
#include "runtime/footnotes/footnote_index.h"
#include "runtime/footnotes/footnote_text.h"
#include "runtime/prepared_document.h"
#include "support/book_builder.h"
#include "support/corpus.h"

namespace vesk::runtime {
namespace {

using publication::LoadedEpubDocument;
using testing::BookBuilder;
using ::testing::ElementsAre;
using ::testing::FieldsAre;
using ::testing::Pointee;

LoadedEpubDocument open(Bytes book) {
  return publication::open_document_with_chapter_loading_owned(std::move(book)).value();
}

std::vector<publication::DocumentNode> parse_body(std::string_view body) {
  return publication::parse_xhtml_with_source(testing::xhtml_document(body)).value().nodes;
}

// The link text is a single asterisk, so the asterisks in a chapter's flow count its references.
std::string reference(std::string_view href) { return fmt::format("<a epub:type='noteref' href='{}'>*</a>", href); }

std::string note(std::string_view id, std::string_view content, std::string_view type = "footnote") {
  return fmt::format("<aside epub:type='{}' id='{}'>{}</aside>", type, id, content);
}

// A block boundary or a rule reads as one space and runs of white space collapse, while inline
// tags part nothing, so again<b>st</b> reads as against. A br gives a line feed, and an image adds
// nothing, not even its alt text.
TEST(FootnoteContent, PlainText) {
  const struct {
    std::string_view body, text;
  } cases[] = {
      {"", ""},
      {" <p> Hello </p> <p>world</p><p>again</p> ", "Hello world again"},
      {"Hello<i> world </i>again<b>st</b>", "Hello world against"},
      {"a<p>b</p>c<p>d</p> <i> e</i>", "a b c d e"},
      {"a <hr/>b<hr/>c", "a b c"},
      {"a<br/>b<img src='x' alt='picture'/>", "a\nb"},
  };
  for (const auto& [body, text] : cases) EXPECT_EQ(collect_text(parse_body(body)), text) << body;
}

// Expected attributes stand in alphabetical order, whatever their order in the source. A value
// that does not suit its attribute costs the attribute and not the element: width='10px' goes
// while height='5' stays, and scope='row' survives on a th but not on a td.
TEST(FootnoteContent, SanitisedHtml) {
  const struct {
    std::string_view body, html;
  } cases[] = {
      {"&lt;b&gt; &amp; \"q\"", "&lt;b&gt; &amp; \"q\""},
      {"<aside><SPAN class='c' style='s' onclick='f()' TITLE='\"&lt;>&amp;'>x</SPAN></aside><hr/>",
       R"(<span title="&quot;&lt;>&amp;">x</span><hr></hr>)"},
      {"<script>f()</script><SCRIPT>g()</SCRIPT><IMG src='x' onerror='f()'/><iframe src='x'/>", "g()"},
      {"<p xml:lang='fr' id=' i' dir=' RTL ' epub:type='t' href='x'/><p dir='up'/>",
       R"(<p dir="RTL" id=" i" xml:lang="fr"></p><p></p>)"},
      {"<ol reversed='' start='-1'><li value=' 7'/><li value='1234567'/></ol>",
       R"(<ol reversed="reversed"><li value="7"></li><li></li></ol>)"},
      {"<th scope='Row' colspan='2'/><td scope='row'/>", R"(<th colspan="2" scope="Row"></th><td></td>)"},
      {"<img src='a.png' alt='' width='10px' height='5'/><img src='mailto:a'/>",
       R"(<img alt="" height="5" src="a.png"><img>)"},
      {"<q cite='javascript:f()'/><a xmlns:o='O' href='a' o:href='javascript:f()'/>", "<q></q><a></a>"},
  };
  for (const auto& [body, html] : cases) EXPECT_EQ(serialize_html(parse_body(body), ""), html) << body;
}

TEST(FootnoteContent, LinksKeepOnlyHarmlessUrls) {
  // The note's chapter lies two folders down in the archive.
  const auto link = [](std::string_view href) {
    return serialize_html(parse_body(fmt::format("<a href=' {} '/>", href)), "OEBPS/text/");
  };
  // From OEBPS/text/ a path may climb two folders net. ./x/../../../c.xhtml goes from depth 2 to 3
  // and then up three times to 0, which is still the archive's root. An encoded slash counts as a
  // slash, and dots after a ? or # do not count.
  for (const auto href : {"#back", "c.xhtml#a:b", "HTTPS://a/", "mailto:a@b", "tel:1", "../../c.xhtml",
                          "./x/../../../c.xhtml", "a/..%2F..%2F..%2Fc.xhtml", "c.xhtml?../../..#../.."}) {
    EXPECT_EQ(link(href), fmt::format(R"(<a href="{}"></a>)", href));
  }
  // x/../../../../c.xhtml goes from depth 2 to 3 and up four times to -1, above the root. An
  // encoded dot counts as a dot, and a tab inside a scheme does not hide it. The element stays and
  // loses its href.
  for (const auto href :
       {"", "JavaScript:f()", "java&#9;script:f()", "&#x2003;javascript:f()", "data:text/html,x", "//host", "/\\host",
        "/etc/passwd", "../../../etc/passwd", "x/../../../../c.xhtml", "../.%2E/%2e%2E/c.xhtml", "./.././../../c"}) {
    EXPECT_EQ(link(href), "<a></a>") << href;
  }
  EXPECT_EQ(serialize_html(parse_body("<img src='../x.png'/><q cite='../x'/>"), ""), "<img><q></q>");
}

TEST(FootnoteDiscovery, ResolvesReferences) {
  const auto document = open(BookBuilder()
                                 .chapter("t/1.xhtml", "")
                                 .chapter("t/two%20b.xhtml", "")
                                 .chapter("a/n.xhtml", "")
                                 .chapter("b/n.xhtml", "")
                                 .build());
  // Each href is resolved as seen from t/1.xhtml. The fragment is what follows the first '#',
  // trimmed and percent-decoded, so '# fn%31 ' gives fn1, while the incomplete escape %3 stays.
  // The path in the key has the book's spelling, not the link's. n.xhtml exists in folders a and b
  // but not in t, and gives no key.
  const struct {
    std::string_view href;
    std::optional<std::string> key;
  } cases[] = {
      {"#fn1", "t/1.xhtml#fn1"},
      {"# fn%31 ", "t/1.xhtml#fn1"},
      {"#fn%3", "t/1.xhtml#fn%3"},
      {"?q#a#b", "t/1.xhtml#a#b"},
      {"two b.xhtml#n", "t/two%20b.xhtml#n"},
      {"../b/n.xhtml#n", "b/n.xhtml#n"},
      {"n.xhtml#n", {}},
      {"missing.xhtml#n", {}},
      {"1.xhtml", {}},
      {"1.xhtml# ", {}},
  };
  for (const auto& [href, key] : cases) EXPECT_EQ(resolve_noteref_target(href, "t/1.xhtml", document), key) << href;
}

TEST(PreparedDocument, LiftsOnlyReferencedBlocks) {
  auto document = open(
      BookBuilder()
          .chapter("c", reference("#a") + reference("#inner") + reference("#twice") + reference("#span") +
                            reference("#plain") + "<a epub:type='NOTEREF' href='#lone'/><div><p>before</p>" +
                            note("a", "<p>A</p>" + note("inner", "B"), "x rearnote footnote") + "<p>after</p></div>" +
                            note("twice", "first") + note("twice", "second") + note("lone", "lone") +
                            "<span epub:type='footnote' id='span'>span</span><p id='plain'>plain</p>")
          .chapter("d", "<p>untouched</p>")
          .build());
  PublicationFootnoteIndex index;
  const auto prepared = prepare_loaded_document(document, index).value();

  // Five asterisks are the five references, as the NOTEREF link has no text. Both notes with the
  // id twice have left the flow, although one of them is served.
  EXPECT_EQ(collect_text(prepared.chapters[0].flow()), "***** before after lone span plain");
  // Node 6 is the div. With the note gone its last paragraph has moved from child 2 to child 1,
  // yet its source path must still say 6, 2.
  EXPECT_THAT(prepared.chapters[0].flow()[6].element()->children.at(1).element()->source_path.path(),
              ElementsAre(6, 2));
  EXPECT_EQ(prepared.chapters[1].flow().data(), prepared.chapters[1].source->parse->nodes.data());

  EXPECT_THAT(prepared.footnotes.footnote("c#a"), Pointee(FieldsAre(FootnoteKind::Rearnote, "A B", "<p>A</p>B")));
  EXPECT_THAT(prepared.footnotes.footnote("c#twice"), Pointee(FieldsAre(FootnoteKind::Footnote, "second", "second")));
  // "NOTEREF" makes no reference; the other keys are references of the first chapter that lead to no lifted note.
  for (const auto& [key, referred_to] :
       {std::pair{"c#inner", true}, {"c#lone", false}, {"c#span", true}, {"c#plain", true}}) {
    EXPECT_FALSE(prepared.footnotes.contains_footnote(key)) << key;
    EXPECT_EQ(prepared.footnotes.is_unresolved_target(key, 0), referred_to) << key;
    // A target is unresolved with respect to the chapter that refers to it, and the second chapter
    // refers to nothing.
    EXPECT_FALSE(prepared.footnotes.is_unresolved_target(key, 1)) << key;
  }
}

TEST(PreparedDocument, AChapterKnowsTheNotesThatItRefersTo) {
  auto document =
      open(BookBuilder()
               .chapter("notes", "<b>in need of repair</i>" + note("1", "one", "endnote") + note("2", "two"))
               .chapter("a", reference("notes#1") + reference("notes#lost"))
               .chapter("b", reference("notes#2"))
               .raw_chapter("beyond", "<a epub:type='noteref'")
               .build());
  PublicationFootnoteIndex index;
  const FootnoteView seen = prepare_loaded_chapter(document, index, 1).value().footnotes;
  EXPECT_THAT(seen.footnote("notes#1"), Pointee(FieldsAre(FootnoteKind::Endnote, "one", "one")));
  EXPECT_FALSE(seen.is_unresolved_target("notes#1", 1));
  EXPECT_TRUE(seen.is_unresolved_target("notes#lost", 1));
  // The note exists, but the reference to it is in chapter b, so the view of chapter a neither
  // holds it nor reports it as lost.
  EXPECT_FALSE(seen.contains_footnote("notes#2"));
  EXPECT_FALSE(seen.is_unresolved_target("notes#2", 1));

  const auto notes = prepare_loaded_chapter(document, index, 0).value();
  EXPECT_EQ(collect_text(notes.chapters.at(0).flow()), "in need of repair");
}

TEST(FootnoteIndex, TakesAStepToScanEachChapterAndOneForEachThatHoldsNotes) {
  // Each spine entry takes one step, and each chapter in which a referenced note is found takes
  // one more: three chapters with notes in two take 3 + 2 = 5. A chapter listed twice is scanned
  // for both entries, but its notes are collected once, which makes 2 + 1 = 3.
  const struct {
    std::string_view why;
    BookBuilder book;
    int steps;
  } cases[] = {
      {"no chapters", BookBuilder(), 1},
      {"no references", BookBuilder().chapter("a", "").chapter("b", note("1", "")).chapter("c", ""), 3},
      {"two notes in one chapter",
       BookBuilder().chapter("a", note("1", "") + note("2", "")).chapter("b", reference("a#1") + reference("a#2")), 3},
      {"notes in two",
       BookBuilder()
           .chapter("a", reference("c#1") + reference("#1") + note("1", ""))
           .chapter("b", "")
           .chapter("c", note("1", "")),
       5},
      {"one chapter twice", BookBuilder().chapter("a", reference("#1") + note("1", "")).itemref("c0"), 3},
      {"a missing chapter", BookBuilder().chapter("a", reference("b#1")).manifest_item("b", "text/html").itemref("r0"),
       2},
  };
  for (const auto& [why, book, steps] : cases) {
    auto document = open(book.build());
    PublicationFootnoteIndex index;
    // The call that reports the end counts as a step too, so an empty book takes one.
    int taken = 1;
    while (!index.advance_once(document)) ++taken;
    EXPECT_EQ(taken, steps) << why;
    EXPECT_TRUE(index.advance_once(document)) << why;
  }
}

TEST(FootnoteIndex, FindsTheNotesOfRealBooks) {
  VESK_SKIP_WITHOUT_BOOKS();
  const struct {
    std::string_view book;
    std::size_t targets;
    std::ptrdiff_t notes;
  } cases[] = {
      {"fonts-verse-waste-land.epub", 50, 50},
      {"drama-hamlet.epub", 2, 2},
      {"endnotes-wealth-of-nations.epub", 1647, 0},
  };
  for (const auto& [book, targets, notes] : cases) {
    auto document = open(testing::read_book(book));
    PublicationFootnoteIndex index;
    const FootnoteView view = prepare_loaded_document(document, index).value().footnotes;
    EXPECT_EQ(index.targets().size(), targets) << book;
    EXPECT_EQ(std::ranges::count_if(index.targets(), [&](auto& key) { return view.contains_footnote(key); }), notes)
        << book;
  }
}

}  // namespace
}  // namespace vesk::runtime
