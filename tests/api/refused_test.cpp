// A chapter whose style sheets strict styling refuses: it costs the request that meets it, and never the session.
#include <fmt/core.h>

#include "api/session.h"
#include "host/client/display_list.h"
#include "support/corpus.h"

namespace vesk::host {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using enum Direction;

// a.xhtml, then r.xhtml, which links its sheet for one medium only, then c.xhtml.
testing::BookBuilder around_refused_chapter() {
  testing::BookBuilder book = plain_book();
  book.chapter("a.xhtml", pages({"a0", "a1"}))
      .raw_chapter("r.xhtml", testing::xhtml_document(pages({"r0"}), R"(<link rel="stylesheet" href="plain.css" )"
                                                                     R"(type="text/css" media="screen"/>)"))
      .chapter("c.xhtml", pages({"c0", "c1"}));
  return book;
}

// What opening the book at the refused chapter answers, which every other way of meeting it answers too.
Error refusal_of(const Bytes& epub) {
  return error_of(open(epub, {SessionId(), 1, small_page(), {"r.xhtml"}}, serif_face()));
}

TEST(RefusedChapter, CostsTheRequestThatMeetsItAndNeverTheSession) {
  const Bytes epub = around_refused_chapter().build();
  const Error refused = refusal_of(epub);
  ASSERT_EQ(refused.status, VESK_ENGINE_ERROR);
  EXPECT_THAT(refused.message, HasSubstr(R"(chapter style resolution: style resolution failed for chapter "r.xhtml")"));
  EXPECT_THAT(refused.message, HasSubstr(R"(the style sheet "plain.css" is not applied, because its link media )"
                                         R"(applicability is not modeled: screen)"));

  Layout larger = small_spread();
  larger.render_ratio = 2;
  std::vector<Meeting> ways = ways_to_meet("r.xhtml", larger);
  ways.push_back({"asking for a place in it",
                  {"c.xhtml"},
                  [](Session& s, const Artifact&) { return s.request({"r.xhtml#gone", {}, {}, {}, 0.5}); },
                  Next,
                  "c1"});
  for (const auto& [why, opened_at, meet, away, away_text] : ways) {
    SCOPED_TRACE(why);
    Session session(epub, small_page(), opened_at);
    const Artifact& visible = session.first();
    ok(session.adopt({}, visible));
    EXPECT_EQ(error_of(meet(session, visible)), refused);
    // Again, since nothing has changed.
    EXPECT_EQ(error_of(meet(session, visible)), refused);

    const Artifact turned = ok(session.turn(visible, away));
    EXPECT_EQ(text_of(turned), away_text);
    EXPECT_EQ(ok(decode_display_list(turned.display_list)).scale, 1);
    EXPECT_EQ(ok(search({session.id(), visible.id, {std::string(away_text)}})).results.size(), 1U);
    EXPECT_EQ(ok(read_publication(session.id())).spine.size(), 3U);
    ok(session.adopt(visible.id, turned));
  }
}

TEST(RefusedChapter, LeavesTheBackgroundWithoutABookAndTheSessionPaging) {
  Session session(around_refused_chapter());
  const Artifact& visible = session.first();
  ok(session.adopt({}, visible));
  Result<BackgroundAdvance> step = session.advance(visible);
  for (int footnotes = 0; footnotes < 10 && step; ++footnotes) {
    EXPECT_FALSE(step->candidate);
    step = session.advance(visible);
  }
  // It says why, and does not try again.
  const Error why = error_of(step);
  EXPECT_EQ(why.status, VESK_ENGINE_ERROR);
  EXPECT_THAT(why.message, HasSubstr("there is no layout of the whole book"));
  EXPECT_THAT(why.message, HasSubstr(R"(chapter "r.xhtml")"));
  EXPECT_EQ(error_of(session.advance(visible)), why);

  const Artifact turned = ok(session.turn(visible));
  EXPECT_EQ(std::tuple(text_of(turned), turned.book_page_count), std::tuple("a1", std::nullopt));
  EXPECT_EQ(error_of(session.turn(turned)), refusal_of(around_refused_chapter().build()));
  EXPECT_EQ(text_of(ok(session.request({"c.xhtml"}))), "c0");
}

TEST(RefusedChapter, TheExampleHostPagesPastItBothWaysAndSaysWhichItWas) {
  BookReader reader = ok(BookReader::open(around_refused_chapter().build(), serif_face(), small_page()));
  EXPECT_FALSE(ok(reader.lay_out_whole_book()));
  std::vector<std::string> forward = {text_of(reader.visible())};
  while (forward.size() < 10 && ok(reader.turn(Next))) forward.push_back(text_of(reader.visible()));
  EXPECT_THAT(forward, ElementsAre("a0", "a1", "c0", "c1"));
  std::vector<std::string> back = {text_of(reader.visible())};
  while (back.size() < 10 && ok(reader.turn(Previous))) back.push_back(text_of(reader.visible()));
  EXPECT_THAT(back, ElementsAre("c1", "c0", "a1", "a0"));

  const Error refused = refusal_of(around_refused_chapter().build());
  EXPECT_THAT(reader.refused(), ElementsAre(RefusedChapter{"r.xhtml", refused.message}));
}

TEST(RefusedChapter, OpeningAtTheStartPassesOverTheFirstChapters) {
  testing::BookBuilder book = plain_book();
  const std::string screen_only = R"(<link rel="stylesheet" href="plain.css" type="text/css" media="screen"/>)";
  book.raw_chapter("r.xhtml", testing::xhtml_document(pages({"r0"}), screen_only))
      .raw_chapter("s.xhtml", testing::xhtml_document(pages({"s0"}), screen_only))
      .chapter("a.xhtml", pages({"a0", "a1"}))
      .chapter("c.xhtml", pages({"c0", "c1"}));
  const Bytes epub = book.build();
  Session session(epub);
  EXPECT_EQ(text_of(session.first()), "a0");
  EXPECT_EQ(session.first().previous, Navigation::OtherChapter);
  // A chapter asked for by name is refused still.
  const Error refused = error_of(open(epub, {SessionId(), 1, small_page(), {"s.xhtml"}}, serif_face()));
  EXPECT_EQ(refused.status, VESK_ENGINE_ERROR);
  EXPECT_THAT(refused.message, HasSubstr(R"("s.xhtml")"));

  BookReader reader = ok(BookReader::open(epub, serif_face(), small_page()));
  EXPECT_THAT(reader.refused(), ElementsAre(::testing::Field(&RefusedChapter::href, "r.xhtml"),
                                            RefusedChapter{"s.xhtml", refused.message}));
  EXPECT_FALSE(ok(reader.lay_out_whole_book()));
  std::vector<std::string> forward = {text_of(reader.visible())};
  while (forward.size() < 10 && ok(reader.turn(Next))) forward.push_back(text_of(reader.visible()));
  EXPECT_THAT(forward, ElementsAre("a0", "a1", "c0", "c1"));
  std::vector<std::string> back = {text_of(reader.visible())};
  while (back.size() < 10 && ok(reader.turn(Previous))) back.push_back(text_of(reader.visible()));
  EXPECT_THAT(back, ElementsAre("c1", "c0", "a1", "a0"));
  EXPECT_EQ(reader.refused().size(), 2U);

  // When no chapter can be shown, the first refusal stands.
  testing::BookBuilder none = plain_book();
  none.raw_chapter("r.xhtml", testing::xhtml_document(pages({"r0"}), screen_only));
  const Error nothing = error_of(open(none.build(), {SessionId(), 1, small_page(), {}}, serif_face()));
  EXPECT_EQ(nothing.status, VESK_ENGINE_ERROR);
  EXPECT_THAT(nothing.message, HasSubstr(R"("r.xhtml")"));
}

TEST(RefusedChapter, IsAlsoOneWhoseFileTheArchiveLacks) {
  testing::BookBuilder book = plain_book();
  book.chapter("a.xhtml", pages({"a0"}))
      .manifest_item("gone.xhtml", "application/xhtml+xml")
      .itemref("r1")
      .chapter("c.xhtml", pages({"c0"}));
  BookReader reader = ok(BookReader::open(book.build(), serif_face(), small_page()));
  EXPECT_FALSE(ok(reader.lay_out_whole_book()));
  EXPECT_TRUE(ok(reader.turn(Next)));
  EXPECT_EQ(text_of(reader.visible()), "c0");
  EXPECT_TRUE(ok(reader.turn(Previous)));
  EXPECT_EQ(text_of(reader.visible()), "a0");
  ASSERT_EQ(reader.refused().size(), 1U);
  EXPECT_EQ(reader.refused()[0].href, "gone.xhtml");
  const std::string missing = reader.refused()[0].message;
  EXPECT_THAT(missing, HasSubstr("chapter source load: "));

  // One message however it is met.
  Session session(book);
  ok(session.adopt({}, session.first()));
  for (const Locator& place : {Locator{"gone.xhtml"}, Locator{"gone.xhtml#x"}, Locator{"gone.xhtml", "x"}}) {
    EXPECT_EQ(error_of(session.request(place)), (Error{VESK_ENGINE_ERROR, missing})) << place.href;
  }
  EXPECT_THAT(error_of(session.advance(session.first())).message, ::testing::EndsWith(": " + missing));
}

// Books whose first files are missing, each with chapters that can be shown after them. Whichever way it is opened,
// only a missing chapter answers that it cannot be read, and the start of the book is the first chapter that can be
// shown.
TEST(RefusedChapter, MissingFirstFilesCostOnlyThemselves) {
  const auto missing = [](std::string_view href) {
    return fmt::format(R"(chapter source load: Failed to read EPUB entry "OEBPS/{}": {})", href,
                       "specified file not found in archive");
  };
  // The ids of manifest items are r0 (the style sheet), r1, ...
  const auto gone = [](testing::BookBuilder& book, std::string_view href,
                       std::string_view id) -> testing::BookBuilder& {
    return book.manifest_item(href, "application/xhtml+xml").itemref(id);
  };
  struct Case {
    std::string why;
    testing::BookBuilder book;
    std::vector<std::string> missing;                        // their hrefs
    std::vector<std::pair<std::string, std::string>> shown;  // the href and text of each other chapter
    bool in_reading_order = true;                            // so that turning meets the missing ones
  };
  const std::pair<std::string, std::string> two = {"c2.xhtml", "two"}, three = {"c3.xhtml", "three"};
  std::vector<Case> cases;
  {
    Case& c = cases.emplace_back(Case{"the first file", plain_book(), {"c1.xhtml"}, {two, three}});
    gone(c.book, "c1.xhtml", "r1").chapter("c2.xhtml", pages({"two"})).chapter("c3.xhtml", pages({"three"}));
  }
  {
    Case& c = cases.emplace_back(Case{"a non-linear first file", plain_book(), {"c1.xhtml"}, {two, three}, false});
    gone(c.book, "c1.xhtml", "r1")
        .non_linear()
        .chapter("c2.xhtml", pages({"two"}))
        .chapter("c3.xhtml", pages({"three"}));
  }
  {
    Case& c = cases.emplace_back(Case{"the first two files", plain_book(), {"c1.xhtml", "c2.xhtml"}, {three}});
    gone(gone(c.book, "c1.xhtml", "r1"), "c2.xhtml", "r2").chapter("c3.xhtml", pages({"three"}));
  }
  {
    // The archive holds the file, but not where the manifest says.
    Case& c = cases.emplace_back(Case{"a first href that names no file", plain_book(), {"C1.xhtml"}, {two, three}});
    gone(c.book, "C1.xhtml", "r1")
        .file("OEBPS/c1.xhtml", testing::xhtml_document(pages({"one"})))
        .chapter("c2.xhtml", pages({"two"}))
        .chapter("c3.xhtml", pages({"three"}));
  }

  for (const auto& [why, book, missing_hrefs, shown, in_reading_order] : cases) {
    SCOPED_TRACE(why);
    const Bytes epub = book.build();
    EXPECT_EQ(text_of(Session(epub).first()), shown.front().second) << "opened at the start";
    for (const std::string& href : missing_hrefs) {
      EXPECT_EQ(error_of(open(epub, {SessionId(), 1, small_page(), {href}}, serif_face())),
                (Error{VESK_ENGINE_ERROR, missing(href)}))
          << href;
    }
    std::vector<std::string> texts;
    for (const auto& [href, text] : shown) {
      EXPECT_EQ(text_of(Session(epub, small_page(), {href}).first()), text) << href;
      texts.push_back(text);
    }

    BookReader reader = ok(BookReader::open(epub, serif_face(), small_page()));
    std::vector<std::string> forward = {text_of(reader.visible())};
    while (forward.size() < 10 && ok(reader.turn(Next))) forward.push_back(text_of(reader.visible()));
    EXPECT_EQ(forward, texts);
    std::vector<std::string> refused;
    for (const RefusedChapter& chapter : reader.refused()) refused.push_back(chapter.href);
    EXPECT_EQ(refused, in_reading_order ? missing_hrefs : std::vector<std::string>());
    EXPECT_EQ(ok(read_publication(reader.session_id())).spine.size(), 3U);
  }
}

// A spine item that names no manifest item is left out of the spine; the book opens without it.
TEST(RefusedChapter, ASpineItemThatNamesNothingIsLeftOut) {
  testing::BookBuilder book = plain_book();
  book.itemref("ghost")
      .chapter("c1.xhtml", pages({"one"}))
      .itemref("ghost")
      .chapter("c2.xhtml", pages({"two"}))
      .itemref("spectre");
  const Bytes epub = book.build();
  BookReader reader = ok(BookReader::open(epub, serif_face(), small_page()));
  std::vector<std::string> forward = {text_of(reader.visible())};
  while (forward.size() < 10 && ok(reader.turn(Next))) forward.push_back(text_of(reader.visible()));
  EXPECT_THAT(forward, ElementsAre("one", "two"));
  EXPECT_TRUE(ok(reader.lay_out_whole_book()));
  EXPECT_THAT(reader.refused(), ::testing::IsEmpty());

  const Publication publication = ok(read_publication(reader.session_id()));
  std::vector<std::tuple<std::uint32_t, std::string, std::string>> spine;
  for (const SpineItem& item : publication.spine) spine.emplace_back(item.index, item.idref, item.href);
  EXPECT_THAT(spine, ElementsAre(std::tuple(0, "c0", "c1.xhtml"), std::tuple(1, "c1", "c2.xhtml")));
  EXPECT_EQ(text_of(Session(epub, small_page(), {"c2.xhtml"}).first()), "two");

  // With nothing left to read, the book is refused, and says why.
  testing::BookBuilder nothing = plain_book();
  nothing.manifest_item("c1.xhtml", "application/xhtml+xml").itemref("ghost");
  EXPECT_EQ(error_of(open(nothing.build(), {SessionId(), 1, small_page(), {}}, serif_face())),
            (Error{VESK_ENGINE_ERROR, "spine idref is missing from manifest: ghost"}));
}

// A sheet whose comments are in Shift_JIS, as older Japanese books write them, is read with U+FFFD for what UTF-8 does
// not allow, and its rules hold; one that names its encoding is read in it. A sheet that the book truly lacks still
// refuses its chapter.
TEST(RefusedChapter, ASheetInAnotherEncodingIsNotTakenForAMissingOne) {
  const auto chapter = [](std::string_view sheet) {
    return testing::xhtml_document(pages({R"(read <span class="gone">not </span><span class="説">this </span>me)"}),
                                   fmt::format(R"(<link rel="stylesheet" type="text/css" href="plain.css"/>)"
                                               R"(<link rel="stylesheet" type="text/css" href="{}"/>)",
                                               sheet));
  };
  testing::BookBuilder book = plain_book();
  // "説明ソ" in Shift_JIS, whose last byte is a backslash, and then "説".
  book.chapter("a.xhtml", pages({"a0"}))
      .resource("readme.css", "text/css", "/* \x90\xE0\x96\xBE\x83\x5C */\n.gone { display: none }\n")
      .resource("marked.css", "text/css", "@charset \"Shift_JIS\";\n.\x90\xE0 { display: none }\n")
      .raw_chapter("readme.xhtml", chapter("readme.css"))
      .raw_chapter("marked.xhtml", chapter("marked.css"))
      .raw_chapter("absent.xhtml", chapter("absent.css"));
  const Bytes epub = book.build();

  EXPECT_EQ(text_of(Session(epub, small_page(), {"readme.xhtml"}).first()), "read this me");
  EXPECT_EQ(text_of(Session(epub, small_page(), {"marked.xhtml"}).first()), "read not me");
  const Error absent = error_of(open(epub, {SessionId(), 1, small_page(), {"absent.xhtml"}}, serif_face()));
  EXPECT_EQ(absent.status, VESK_ENGINE_ERROR);
  EXPECT_THAT(absent.message, HasSubstr(R"(the style sheet "absent.css" is not in the book)"));

  BookReader reader = ok(BookReader::open(epub, serif_face(), small_page()));
  std::vector<std::string> forward = {text_of(reader.visible())};
  while (forward.size() < 10 && ok(reader.turn(Next))) forward.push_back(text_of(reader.visible()));
  EXPECT_THAT(forward, ElementsAre("a0", "read this me", "read not me"));
  EXPECT_THAT(reader.refused(), ElementsAre(RefusedChapter{"absent.xhtml", absent.message}));
}

// A sheet that names no encoding and is not UTF-8 is read in the encoding of the chapter that links it, and so may mean
// one thing to one chapter and another to the next.
TEST(RefusedChapter, ASheetThatNamesNoEncodingIsReadInItsChapters) {
  const std::string body = pages({R"(read <span class="é">not </span>me)"});
  testing::BookBuilder book = plain_book();
  book.stylesheet("latin.css", "/* \xE9t\xE9 */ .\xE9 { display: none }")
      .encoded_chapter("windows.xhtml", body, testing::BookBuilder::Encoding::Windows1252)
      .chapter("utf8.xhtml", body);
  BookReader reader = ok(BookReader::open(book.build(), serif_face(), small_page()));
  std::vector<std::string> forward = {text_of(reader.visible())};
  while (forward.size() < 10 && ok(reader.turn(Next))) forward.push_back(text_of(reader.visible()));
  EXPECT_THAT(forward, ElementsAre("read me", "read not me"));
  EXPECT_THAT(reader.refused(), ::testing::IsEmpty());
}

// An entry that would inflate more than 200 times is refused before anything is read, and with it the whole book,
// though no chapter names it.
TEST(RefusedChapter, AnEntryCompressedBeyondTheLimitRefusesTheWholeBook) {
  for (const std::size_t size : {200'000U, 200'001U}) {
    std::vector<testing::ZipEntry> entries = plain_book().chapter("a.xhtml", pages({"a0"})).entries();
    entries.push_back({.name = "OEBPS/unused.bin",
                       .content = std::string(size, '\0'),
                       .packing = testing::ZipEntry::Packing::Deflated,
                       .stated_compressed_size = 1000});
    const Result<Artifact> opened = open(testing::make_zip(entries), {SessionId(), 1, small_page(), {}}, serif_face());
    if (size == 200'000) {
      EXPECT_EQ(text_of(ok(opened)), "a0");
    } else {
      EXPECT_EQ(
          error_of(opened),
          (Error{VESK_ENGINE_ERROR, R"(EPUB entry "OEBPS/unused.bin" compression ratio exceeds the safety limit)"}));
    }
  }
}

// Real books that strict styling refuses in part are read to their end, all but what is refused.
TEST(RefusedChapter, RealBooksPageToTheirEnd) {
  VESK_SKIP_WITHOUT_BOOKS();
  for (const char* name : {"refused/long-chapter-childrens-literature.epub"}) {
    SCOPED_TRACE(name);
    BookReader reader = ok(BookReader::open(testing::read_book(name), serif_face(), small_page()));
    EXPECT_FALSE(ok(reader.lay_out_whole_book()));
    std::size_t spreads = 1;
    while (spreads < 100'000 && ok(reader.turn(Next))) ++spreads;
    EXPECT_EQ(reader.visible().next, Navigation::Terminal);
    EXPECT_GT(spreads, 10U);
    EXPECT_EQ(reader.refused().size(), 1U);
  }
}

}  // namespace
}  // namespace vesk::host
