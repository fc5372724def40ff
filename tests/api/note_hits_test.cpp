// What a page's hit areas say of the notes they lead to does not depend on whether the page comes from the layout of
// its chapter or of the whole book.
#include <algorithm>
#include <map>
#include <tuple>

#include "api/session.h"
#include "support/corpus.h"
#include "support/test_fonts.h"

namespace vesk::host {
namespace {

using NoteHit = std::tuple<std::string, std::optional<std::string>, std::optional<std::string>, FootnoteSource>;

// The text, href and note of every link, from the visible spread to the end of the book.
std::vector<NoteHit> hits_to_the_end(BookReader& reader) {
  std::vector<NoteHit> hits;
  do {
    for (const Page& page : reader.visible().pages) {
      for (const Hit& hit : page.hits) {
        if (!hit.href) continue;
        hits.emplace_back(hit.text, hit.href, hit.footnote_key,
                          hit.footnote_key ? hit.footnote_source : FootnoteSource::Revision);
      }
    }
  } while (ok(reader.turn(Direction::Next)));
  return hits;
}

TEST(NoteHits, AreAlikeInTheLayoutOfAChapterAndOfTheBook) {
  const std::string_view body =
      R"(<p><a epub:type="noteref" href="n.xhtml#n1">1</a><a epub:type="noteref" href="n.xhtml#gone">2</a>)"
      R"(<a href="n.xhtml#n1">3</a></p>)";
  const std::string_view notes = R"(<aside epub:type="footnote" id="n1"><p>One</p></aside><p>End</p>)";
  testing::BookBuilder plain = plain_book();
  plain.chapter("a.xhtml", body).chapter("n.xhtml", notes);
  // The spine names the file of the notes first with a fragment, which names the file alone all the same.
  testing::BookBuilder named_with_a_fragment = plain_book();
  named_with_a_fragment.chapter("a.xhtml", body)
      .manifest_item("n.xhtml#top", "application/xhtml+xml")
      .itemref("r1")
      .chapter("n.xhtml", notes);

  for (const testing::BookBuilder& book : {plain, named_with_a_fragment}) {
    BookReader reader = ok(BookReader::open(book.build(), serif_face(), small_page()));
    const std::vector<NoteHit> by_chapters = hits_to_the_end(reader);
    ok(reader.go_to({}));
    ASSERT_TRUE(ok(reader.lay_out_whole_book()));
    EXPECT_EQ(hits_to_the_end(reader), by_chapters);
    const std::vector<NoteHit> expected = {{"1", "n.xhtml#n1", "n.xhtml#n1", FootnoteSource::Revision},
                                           {"2", "n.xhtml#gone", "n.xhtml#gone", FootnoteSource::EntryTable},
                                           {"3", "n.xhtml#n1", "n.xhtml#n1", FootnoteSource::Revision}};
    EXPECT_EQ(by_chapters, expected);
  }
}

// Links, notes and the contents find a file whether they escape the characters of its name or not, and whether its
// manifest item does.
TEST(NoteHits, LeadToFilesNamedWithEscapesOrWithout) {
  const std::string_view body =
      R"(<p><a epub:type="noteref" href="my%20notes.xhtml#n1">1</a><a epub:type="noteref" href="my notes.xhtml#n2">2</a>)"
      R"(<a href="my%20notes.xhtml#n%31">3</a></p>)";
  const std::string notes =
      testing::xhtml_document(R"(<aside epub:type="footnote" id="n1"><p>One</p></aside>)"
                              R"(<aside epub:type="footnote" id="n2"><p>Two</p></aside><p>End</p>)");
  for (const std::string_view manifest_href : {"my%20notes.xhtml", "my notes.xhtml"}) {
    testing::BookBuilder book = plain_book();
    book.chapter("a.xhtml", body)
        .manifest_item(manifest_href, "application/xhtml+xml")
        .file("OEBPS/my notes.xhtml", notes)
        .itemref("r1")
        .contents(R"(<li><a href="my notes.xhtml#n1">One</a></li><li><a href="my%20notes.xhtml">Notes</a></li>)");
    BookReader reader = ok(BookReader::open(book.build(), serif_face(), small_page()));
    const std::vector<NoteHit> hits = hits_to_the_end(reader);
    ASSERT_GE(hits.size(), 3U) << manifest_href;
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_TRUE(std::get<2>(hits[i]).has_value()) << manifest_href << " " << std::get<0>(hits[i]);
      EXPECT_EQ(std::get<3>(hits[i]), FootnoteSource::Revision) << manifest_href << " " << std::get<0>(hits[i]);
    }
    EXPECT_EQ(std::get<2>(hits[0]), std::get<2>(hits[2])) << manifest_href;

    const Publication publication = ok(read_publication(reader.session_id()));
    ASSERT_EQ(publication.toc.size(), 2U) << manifest_href;
    for (const TocEntry& entry : publication.toc) {
      const auto* target = std::get_if<InternalTarget>(&entry.target);
      ASSERT_NE(target, nullptr) << manifest_href << " " << entry.label;
      EXPECT_EQ(target->spine_index, 1U) << manifest_href << " " << entry.label;
    }
  }
}

class RealBookNotes : public ::testing::TestWithParam<std::string> {};

TEST_P(RealBookNotes, AreAlikeInTheLayoutOfAChapterAndOfTheBook) {
  VESK_SKIP_WITHOUT_BOOKS();
  if (testing::kSanitized) GTEST_SKIP() << "too slow under the sanitizers";
  const Bytes epub = testing::read_book(GetParam());
  static const PinnedFace faces[] = {
      PinnedFace(*testing::font_bytes(testing::TestFont::Tinos)),
      PinnedFace(*testing::font_bytes(testing::TestFont::NotoSerifCjk), FontRole::Serif, "ja"),
      PinnedFace(*testing::font_bytes(testing::TestFont::NotoNaskhArabic), FontRole::Serif, "ar"),
  };
  const Layout phone{.viewport_width = 390, .viewport_height = 844, .margin_right = 24, .margin_left = 24};
  BookReader reader = ok(BookReader::open(epub, faces, phone));
  const std::vector<NoteHit> by_chapters = hits_to_the_end(reader);
  ok(reader.go_to({}));
  ASSERT_TRUE(ok(reader.lay_out_whole_book()));
  const std::vector<NoteHit> whole = hits_to_the_end(reader);
  // The whole book also has the spine items that are not linear, which paging by chapters passes over; a link of
  // those is matched by its text and href.
  std::map<std::pair<std::string, std::optional<std::string>>, NoteHit> by_link;
  for (const NoteHit& hit : by_chapters) by_link.try_emplace({std::get<0>(hit), std::get<1>(hit)}, hit);
  std::size_t compared = 0, differing = 0;
  std::optional<NoteHit> first_difference;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    const NoteHit& hit = whole[i];
    const NoteHit* seen = nullptr;
    if (whole.size() == by_chapters.size()) {
      seen = &by_chapters[i];
    } else if (const auto found = by_link.find({std::get<0>(hit), std::get<1>(hit)}); found != by_link.end()) {
      seen = &found->second;
    }
    if (seen == nullptr) continue;
    ++compared;
    if (*seen != hit && differing++ == 0) first_difference = hit;
  }
  EXPECT_EQ(differing, 0U) << "of " << compared << ", first " << ::testing::PrintToString(first_difference);
}

INSTANTIATE_TEST_SUITE_P(Corpus, RealBookNotes, ::testing::ValuesIn(testing::book_names_or_placeholder()),
                         testing::book_test_name);

}  // namespace
}  // namespace vesk::host
