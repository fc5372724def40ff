/*
 * Builds small EPUB books in memory, opens them and checks what the document lists at once and
 * what it reads when asked. Opening lists chapters, style sheets, fonts and images; chapters, font
 * bytes and image sizes come later through calls that take a position in those lists. Damage is
 * made with wrong checksums, so that it shows at the moment a file is read in full. The last test
 * does the same with real books, where they are present.
 */
#include "publication/loaded_document.h"

#include <map>

#include <gmock/gmock.h>

#include "support/book_builder.h"
#include "support/corpus.h"

namespace vesk::publication {
namespace {

using testing::BookBuilder;
using ::testing::ElementsAre;
using ::testing::FieldsAre;
using ::testing::IsEmpty;
using ::testing::Pointee;
using ::testing::StartsWith;

LoadedEpubDocument open(const BookBuilder& book) {
  return open_document_with_chapter_loading_owned(book.build()).value();
}

// The book with a wrong checksum on every file whose name contains "damaged".
EpubResult<LoadedEpubDocument> open_damaged(const BookBuilder& book) {
  auto entries = book.entries();
  for (testing::ZipEntry& entry : entries) {
    // The content stays intact, so just a read that gets as far as comparing checksums fails.
    if (entry.name.contains("damaged")) entry.stated_crc = 1;
  }
  return open_document_with_chapter_loading_owned(testing::make_zip(entries));
}

TEST(Opening, ListsWhatTheArchiveHas) {
  // The files cover what opening has to sort out. A manifest item without a file, missing.otf, is
  // dropped, and so is the file whose path has "..". Images are found even when the manifest does
  // not name them.
  const auto document = open(BookBuilder()
                                 .stylesheet("a.css", "p{}")
                                 .resource("capitals.css", "text/CSS", "")
                                 .resource("latin1.css", "text/css", "\xE9")
                                 .chapter("one.xhtml", "")
                                 .chapter("text/two.xhtml", "")
                                 .non_linear()
                                 .resource("f.otf", "font/otf", "font")
                                 .manifest_item("missing.otf", "font/otf")
                                 .file("OEBPS/images/cover.JPG", "1")
                                 .file("OEBPS2/50%?#.png", "22")
                                 .file("OEBPS/../unsafe.png", "")
                                 .resource("mislabelled.gif", "text/plain", "333")
                                 .manifest_item("listed%20once.png", "image/x")
                                 .file("OEBPS/listed once.png", "4444"));
  EXPECT_THAT(document.chapters(),
              ElementsAre(FieldsAre("c0", "one.xhtml", true), FieldsAre("c1", "text/two.xhtml", false)));
  // The type "text/CSS" counts despite its capitals. A sheet that is not valid UTF-8 gets U+FFFD
  // in its text and keeps its raw bytes beside it; for the others that field is null.
  EXPECT_THAT(document.stylesheets(),
              ElementsAre(FieldsAre("a.css", Pointee(std::string("p{}")), nullptr),
                          FieldsAre("capitals.css", Pointee(std::string()), nullptr),
                          FieldsAre("latin1.css", Pointee(std::string("\uFFFD")), Pointee(std::string("\xE9")))));
  // The number is the file's length in bytes, known from opening, while the null shows that its
  // content has not been loaded.
  EXPECT_THAT(document.fonts(), ElementsAre(FieldsAre("f.otf", "font/otf", 4, nullptr)));
  // An image in the manifest keeps its href and is not listed again for its file. One outside the
  // package directory gets a "../" path with "%", "?" and "#" escaped. The extension decides the
  // type of mislabelled.gif against its stated text/plain.
  EXPECT_THAT(document.images(), ElementsAre(FieldsAre("listed%20once.png", "image/x", 4, nullptr),
                                             FieldsAre("images/cover.JPG", "image/jpeg", 1, nullptr),
                                             FieldsAre("../OEBPS2/50%25%3F%23.png", "image/png", 2, nullptr),
                                             FieldsAre("mislabelled.gif", "image/gif", 3, nullptr)));
  // The file name alone is enough to find text/two.xhtml, and the fragment is ignored.
  EXPECT_EQ(document.find_chapter("two.xhtml#x"), 1U);
}

TEST(Opening, LeavesOutWhatTheSpineCannotName) {
  // The spine reads ghost, c0, spectre, c0. Dropping the two unknown ids leaves positions 0 and 1,
  // both for the same chapter, so positions count the entries that remain and not those in the
  // package file.
  auto document = open(BookBuilder().itemref("ghost").chapter("a", "").itemref("spectre").itemref("c0"));
  EXPECT_THAT(document.chapters(), ElementsAre(FieldsAre("c0", "a", true), FieldsAre("c0", "a", true)));
  EXPECT_THAT(document.spine(), ElementsAre(FieldsAre("c0", true), FieldsAre("c0", true)));
  EXPECT_THAT(document.warnings(), ElementsAre("spine idref is missing from manifest: ghost",
                                               "spine idref is missing from manifest: spectre"));
  EXPECT_TRUE(document.parsed_chapter(1));
  EXPECT_THAT(open(BookBuilder().chapter("a", "")).warnings(), IsEmpty());

  // Nothing is left to read.
  EXPECT_EQ(open_damaged(BookBuilder().itemref("ghost").itemref("spectre")).error().message,
            "spine idref is missing from manifest: ghost");
}

TEST(Opening, ReadsNoChapter) {
  const std::string_view message = R"(Failed to read EPUB entry "OEBPS/damaged": invalid checksum)";
  // The damaged chapter is tried both first and second, so that opening may not depend on reading
  // even the first chapter.
  for (const bool first : {true, false}) {
    BookBuilder book;
    if (!first) book.chapter("a", "");
    // A manifest item does not enter the spine by itself, so r0 needs its own itemref. The order
    // is then damaged, absent, c, which the offsets 0, 1 and 2 below follow.
    book.chapter("damaged", "").manifest_item("absent", "application/xhtml+xml").itemref("r0").chapter("c", "");
    auto document = open_damaged(book).value();
    const std::size_t damaged = first ? 0 : 1;
    EXPECT_EQ(document.parsed_chapter(damaged).error().message, message);
    EXPECT_EQ(document.parsed_chapter(damaged + 1).error().message,
              R"(Failed to read EPUB entry "OEBPS/absent": specified file not found in archive)");
    // Two failures in a row do not keep a later chapter from being parsed.
    EXPECT_TRUE(document.parsed_chapter(damaged + 2));
  }
}

TEST(Loading, AChapterBeyondRepairIsEmpty) {
  // An empty file is not XHTML, but parsing it still succeeds: the result has no nodes and no
  // source, and the reason is in its warnings. A caller must check the source before using it.
  const auto parse = open(BookBuilder().raw_chapter("a", "")).parsed_chapter(0).value()->parse;
  EXPECT_THAT(parse->nodes, IsEmpty());
  EXPECT_EQ(parse->source, nullptr);
  EXPECT_THAT(parse->warnings, ElementsAre(StartsWith("Invalid XHTML: ")));
}

TEST(Loading, ADamagedResourceFailsOnlyWhenItIsRead) {
  auto document = open_damaged(BookBuilder()
                                   .chapter("a", "")
                                   .resource("damaged.otf", "font/otf", "x")
                                   .resource("sound.otf", "font/otf", "abc")
                                   .image("damaged.png", 1, 1)
                                   .image("sound.png", 3, 2))
                      .value();
  // This call reports nothing when a font fails. The damaged one is left with null bytes, and the
  // one after it is loaded all the same.
  document.ensure_all_fonts_loaded();

  EXPECT_EQ(document.fonts()[0].bytes, nullptr);
  EXPECT_THAT(document.fonts()[1].bytes, Pointee(to_bytes("abc")));
  // The hash is the first 16 hex digits of the SHA-256 of "abc".
  EXPECT_EQ(document.font_content_hash(1), "ba7816bf8f01cfea");
  EXPECT_EQ(document.ensure_image_dimensions_loaded(0), (ImageDimensions{1, 1}))
      << "the damage is not where the size is";
  EXPECT_EQ(document.ensure_image_dimensions_loaded(1), (ImageDimensions{3, 2}));

  // Asking for the damaged files by themselves gives the error that loading all fonts kept quiet,
  // and it does so for an image whose size was measured without trouble.
  EXPECT_THAT(document.read_font_bytes(0).error().message, StartsWith("Failed to read EPUB entry"));
  EXPECT_THAT(document.read_image_bytes(0).error().message, StartsWith("Failed to read EPUB entry"));
  EXPECT_EQ(as_text(*document.read_image_bytes(1).value()), testing::png_image(3, 2));
}

TEST(Loading, AnImageIsFoundFromItsChaptersDirectory) {
  auto document = open(BookBuilder()
                           .chapter("a/c.xhtml",
                                    "<img src='img/1.png'/><img src='2.png'/><img src='../only.png'/>"
                                    "<img src='wrong/only.png'/><img src='none.png'/>")
                           .image("a/img/1.png", 1, 1)
                           .image("b/img/1.png", 2, 2)
                           .image("2.png", 3, 3)
                           .image("a/2.png", 4, 4)
                           .image("only.png", 5, 5));
  std::vector<std::string> sources;
  const auto chapter = document.parsed_chapter(0).value();
  // The chapter has nothing but images, so each node can be taken as one.
  for (const DocumentNode& node : chapter->parse->nodes) sources.push_back(node.image()->src);
  // The chapter lies in "a", so "2.png" becomes "a/2.png" although a "2.png" exists at the top
  // too. The last three keep what the chapter wrote: "wrong/only.png" is not matched to "only.png"
  // by its name alone, and "none.png" has no file at all.
  EXPECT_THAT(sources, ElementsAre("a/img/1.png", "a/2.png", "../only.png", "wrong/only.png", "none.png"));
}

TEST(Loading, ItemsThatNameOneFileShareIt) {
  // Each second item spells the same file another way: "./s" for "s", and "%66" for "f". The
  // chapter is simply named twice in the spine.
  auto document = open(BookBuilder()
                           .stylesheet("s", "p{}")
                           .manifest_item("./s", "text/css")
                           .resource("f", "font/ttf", "font")
                           .manifest_item("%66", "font/ttf")
                           .chapter("c", "<p/>")
                           .itemref("c0"));
  document.ensure_all_fonts_loaded();
  // These compare pointers, not contents, so equal copies would fail: the items must hold the same
  // object.
  EXPECT_EQ(document.stylesheets()[0].text, document.stylesheets()[1].text);
  EXPECT_EQ(document.fonts()[0].bytes, document.read_font_bytes(1).value());
  EXPECT_EQ(document.parsed_chapter(0).value()->parse, document.parsed_chapter(1).value()->parse);
}

TEST(Loading, ItemsThatNameOneFileLeadToTheFirstOfThem) {
  // The ids of chapter() are c0, c1 ...; those of manifest_item() r0, r1 ...
  const struct {
    std::string_view why;
    BookBuilder book;
    // For each spine position, the first position with the same file, whatever the fragment. In
    // "sections as items", a is 0, a#x leads back to 0, and b stays 2, as positions are not
    // renumbered. In "only sections", no item names the bare file, so a#x at 1 stands for a#y as
    // well.
    std::vector<std::size_t> chapters;
  } cases[] = {
      {"each file once", BookBuilder().chapter("a", "<p/>").chapter("b", "<p/>"), {0, 1}},
      {"a file again", BookBuilder().chapter("a", "<p/>").chapter("b", "<p/>").itemref("c0"), {0, 1, 0}},
      {"sections as items",
       BookBuilder().chapter("a", "<p/>").manifest_item("a#x", "application/xhtml+xml").itemref("r0").chapter("b", ""),
       {0, 0, 2}},
      {"only sections",
       BookBuilder()
           .chapter("b", "<p/>")
           .manifest_item("a#x", "application/xhtml+xml")
           .manifest_item("a#y", "application/xhtml+xml")
           .file("OEBPS/a", testing::xhtml_document("<p/>"))
           .itemref("r0")
           .itemref("r1"),
       {0, 1, 1}},
  };
  for (const auto& [why, book, chapters] : cases) {
    const LoadedEpubDocument document = open(book);
    std::vector<std::size_t> found;
    for (std::size_t position = 0; position < document.chapters().size(); ++position) {
      found.push_back(document.chapter_of_file(position));
    }
    EXPECT_EQ(found, chapters) << why;
  }
}

TEST(Loading, AScanParsesOnlyWhatItMustAndOnlyOnce) {
  auto document =
      open(BookBuilder().chapter("a", "<p epub:type='title'>note</p>").chapter("b", "<p epub:type='note'/>"));
  // The word is in this chapter's text but not in its epub:type, so finding the word alone must
  // not count as a match.
  EXPECT_EQ(document.chapter_source_with_epub_type(0, "note"), nullptr);
  const auto scanned = document.chapter_source_with_epub_type(1, "note");
  ASSERT_NE(scanned, nullptr);
  // The same pointer comes back, so the chapter that the scan parsed is used again and not parsed
  // a second time.
  EXPECT_EQ(document.parsed_chapter(1).value()->parse->source, scanned);
}

TEST(RealBooks, OpenAndParse) {
  VESK_SKIP_WITHOUT_BOOKS();
  // The copies that styling refuses differ only in their style sheets, so they open just the same.
  const std::map<std::string, std::size_t> spine_counts = {
      {"ar-diet.epub", 3},
      {"drama-hamlet.epub", 12},
      {"endnotes-wealth-of-nations.epub", 48},
      {"fixed-layout-page-blanche.epub", 10},
      {"fonts-verse-waste-land.epub", 1},
      {"ja-figures-jlreq.epub", 159},
      {"ja-vertical-kusamakura.epub", 16},
      {"long-chapter-childrens-literature.epub", 3},
      {"novel-moby-dick.epub", 145},
      {"tables-georgia.epub", 2},
      {"technical-debian-policy.epub", 25},
      {"zh-epub2-debmake.epub", 13},
      {"refused/fonts-verse-waste-land.epub", 1},
      {"refused/ja-vertical-kusamakura.epub", 16},
      {"refused/long-chapter-childrens-literature.epub", 3},
  };
  // A book added to the corpus without a count fails here instead of going untested.
  for (const std::string& name : testing::book_names()) EXPECT_TRUE(spine_counts.contains(name)) << name;
  for (const auto& [name, spine_count] : spine_counts) {
    SCOPED_TRACE(name);
    auto document = open_document_with_chapter_loading_owned(testing::read_book(name)).value();
    // The count is of spine entries, so a file named twice counts twice.
    EXPECT_EQ(document.chapters().size(), spine_count);
    EXPECT_NE(document.metadata().title, "");
    EXPECT_FALSE(document.toc().empty());
    for (std::size_t position = 0; position < document.chapters().size(); ++position) {
      const auto chapter = document.parsed_chapter(position).value();
      // A chapter without a source has a warning to say why, so at(0) finds one. It is evaluated
      // just when the check fails.
      EXPECT_NE(chapter->parse->source, nullptr) << chapter->href << ": " << chapter->parse->warnings.at(0);
    }
    for (std::size_t index = 0; index < document.images().size(); ++index) {
      const LoadedBinaryResource& image = document.images()[index];
      const auto measured = document.ensure_image_dimensions_loaded(index);
      // The next check dereferences the result, so a missing one has to end the test here, which
      // also leaves out the remaining books.
      ASSERT_TRUE(measured) << image.href;
      // In these books just the SVG images carry the separate natural size, and the check holds
      // both ways: an SVG without one fails, and so does another type with one.
      EXPECT_EQ(measured->natural.has_value(), image.media_type == "image/svg+xml") << image.href;
    }
  }
}

}  // namespace
}  // namespace vesk::publication
