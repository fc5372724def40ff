// What a host can learn about a book and about the artifacts that it holds.
#include <algorithm>

#include <fmt/core.h>

#include "api/session.h"
#include "host/client/display_list.h"
#include "support/repeat.h"
#include "support/test_fonts.h"

namespace vesk::host {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::IsEmpty;

// The archive would refuse files that compress as well as these tests' large ones.
Bytes uncompressed(const testing::BookBuilder& book) {
  // A book's entries are copied and repacked, so the builder that the caller holds keeps its own
  // packing.
  std::vector<testing::ZipEntry> entries = book.entries();
  for (testing::ZipEntry& entry : entries) entry.packing = testing::ZipEntry::Packing::Stored;
  return testing::make_zip(entries);
}

// Renders a table of contents as one line that a test can compare whole. An entry ends in "; " and
// its children follow it in brackets by recursion, so a nested list closes with "; ]". The
// structured binding names the four fields of TocEntry, so a field added there stops this from
// compiling until it is rendered too.
std::string describe(const std::vector<TocEntry>& entries) {
  std::string text;
  for (const auto& [id, label, target, children] : entries) {
    text += fmt::format("{} {} ", id, label);
    if (const auto* internal = std::get_if<InternalTarget>(&target)) {
      text += fmt::format("spine {} {}", internal->spine_index, ::testing::PrintToString(internal->locator));
    } else if (const auto* external = std::get_if<ExternalTarget>(&target)) {
      text += "external " + external->href;
    } else {
      // std::get throws if the target holds some further alternative, so a new kind of target
      // cannot pass here as an unresolved one.
      text += "unresolved " + std::get<UnresolvedTarget>(target).href;
    }
    text += children.empty() ? "; " : " [" + describe(children) + "]; ";
  }
  return text;
}

// Builds the expected message by hand from the few lambdas below rather than through the library's
// own reader, so an error that writer and reader shared would still show.
TEST(Publication, IsWrittenByteForByte) {
  const Session session(testing::BookBuilder()
                            .title("T")
                            .identifier("x")
                            .chapter("c1.xhtml", "")
                            .contents(R"(<li><a href="c1.xhtml">One</a></li>)"));
  // Writes the low byte first: the cast keeps the lowest eight bits and the shift brings down the
  // next. number(152, 4) gives the bytes 98 00 00 00 in hexadecimal.
  const auto number = [](std::uint64_t value, std::size_t size) {
    std::string bytes;
    for (; size > 0; --size, value >>= 8) bytes += static_cast<char>(value);
    return bytes;
  };
  const auto u32 = [&](std::uint64_t value) { return number(value, 4); };
  // The prefix counts bytes and no terminator follows, so "One" takes 4 + 3 = 7 bytes.
  const auto string = [&](const std::string& text) { return u32(text.size()) + text; };
  // The 8-byte size counts the body and not itself, so a record takes 8 bytes more than its body.
  const auto record = [&](const std::string& body) { return number(body.size(), 8) + body; };

  Buffer response;
  ASSERT_EQ(vesk_read_publication(session.id(), response.out(), Buffer().out()), VESK_OK);
  // The 152 counts the whole message, its own 20 bytes of header included: 8 of magic, 4 of u32
  // and 8 of length. After them come 4 + 8 bytes, the metadata record of 25, a count of 4, the
  // spine record of 35, a count of 4 and the contents record of 52, which make 132. A lone '\0' is
  // added as a char because a "\0" literal would append nothing.
  EXPECT_EQ(response.text(),
            "VESKPUB1" + u32(1) + number(152, 8) + u32(5) + number(session.id(), 8) +
                record(string("T") + string("en") + string("x") + '\0') + u32(1) +
                record(u32(0) + '\1' + u32(0) + string("c0") + string("c1.xhtml")) + u32(1) +
                record(u32(0) + string("One") + '\0' + u32(0) + record(string("c1.xhtml") + u32(0)) + u32(0)));
}

// The chapter twice.xhtml stands in the spine both first and last, through the extra itemref, and
// text/one.xhtml between them is left out of the linear order. The contents then link to a unique
// chapter, a web address, a document outside the spine and the repeated chapter.
TEST(Publication, ResolvesItsTableOfContentsAgainstTheSpine) {
  const Session session(testing::BookBuilder()
                            .creator("Ann")
                            .chapter("twice.xhtml", "")
                            .chapter("text/one.xhtml", "")
                            .non_linear()
                            .itemref("c0")
                            .contents(R"(<li><a href="text/one.xhtml#sec%201">One</a><ol>)"
                                      R"(<li><a href="https://example.org/">Web</a></li>)"
                                      R"(<li><a href="nav.xhtml">Contents</a></li></ol></li>)"
                                      R"(<li><a href="twice.xhtml#a">Twice</a></li>)"));
  const Publication publication = ok(read_publication(session.id()));
  EXPECT_EQ(publication.metadata.creator, "Ann");
  using ::testing::FieldsAre;
  // The second number counts linear items alone: the middle item has none, and the last, at spine
  // index 2, is the second linear one and gets 1.
  EXPECT_THAT(publication.spine,
              ElementsAre(FieldsAre(0U, 0U, "c0", "twice.xhtml"), FieldsAre(1U, std::nullopt, "c1", "text/one.xhtml"),
                          FieldsAre(2U, 1U, "c0", "twice.xhtml")));
  // Ids are given in reading order, a parent before its children. A resolved fragment is
  // percent-decoded, so "sec%201" becomes "sec 1". A link to twice.xhtml could mean either of two
  // spine items, so it stays unresolved and keeps its href with the fragment.
  EXPECT_EQ(describe(publication.toc),
            "0 One spine 1 text/one.xhtml #sec 1 [1 Web external https://example.org/; "
            "2 Contents unresolved nav.xhtml; ]; 3 Twice unresolved twice.xhtml#a; ");
}

// Depth 64 is the last that opens. One level more refuses the book itself rather than cutting the
// contents short.
TEST(Publication, ATableOfContentsThatIsTooDeepFailsTheOpening) {
  const auto open_with_depth = [](std::size_t depth) {
    const std::string items = testing::nest(R"(<li><a href="a.xhtml">A</a><ol>)", "", "</ol></li>", depth);
    return error_of(open(two_chapters().contents(items).build(), {SessionId(), 1}, serif_face()));
  };
  // error_of also answers for a success, with the status VESK_OK, so both depths can go through
  // the same lambda.
  EXPECT_EQ(open_with_depth(64).status, VESK_OK);
  EXPECT_EQ(open_with_depth(65), invalid("publication TOC depth exceeds protocol limits"));
}

TEST(Pages, LieInTheCoordinatesOfTheirSpread) {
  const std::string picture = R"(<p><img src="p.png" alt="Grey"/></p>)";
  const Session session(
      plain_book()
          .image("p.png", 50, 60)
          .chapter("a.xhtml", R"(<h2 class="page"><a href="a.xhtml#x">a&#x1F600;b</a></h2>)" + picture),
      small_spread());
  const Page& left = session.first().pages.at(0);
  // Text is measured in UTF-16 units: the emoji takes a surrogate pair, so "a", the emoji and "b"
  // come to 1 + 2 + 1 = 4. Code points would give 3 and UTF-8 bytes 6.
  EXPECT_EQ(left.text_length, 4U);
  EXPECT_EQ(left.text_runs.back().end, 4U);
  EXPECT_EQ(left.hits.at(0).href, "a.xhtml#x");
  // A plain link has an href but no footnote key, even when it points into its own chapter.
  EXPECT_EQ(left.hits.at(0).footnote_key, std::nullopt);
  const SemanticNode& heading = left.semantic_nodes.at(0);
  EXPECT_EQ(std::tuple(heading.role, heading.level, heading.text), std::tuple(SemanticRole::Heading, 2, left.text));
  EXPECT_EQ(heading.rect, (Rect{40, 30, 340, 240}));

  const Hit& image = session.first().pages.at(1).hits.at(0);
  EXPECT_EQ(std::tuple(image.page_index, image.image_source, image.image_alternative), std::tuple(1U, "p.png", "Grey"));
  // Content on the left page starts at x = 40, and on the right page 420 further on, at 460. The
  // vertical origin is shared, so y is 30 on both.
  EXPECT_EQ(image.rect, (Rect{400 + 20 + 40, 30, 50, 60}));
}

// A mark styled apart from its base is drawn in the base's text record, but it is still a character of its own element:
// in the page's text, and in a hit of its own beside the base's.
TEST(Pages, KeepTheTextAndHitOfAMarkThatIsDrawnWithItsBase) {
  const Session session(plain_book().chapter(
      "a.xhtml", R"(<p>cafe<a href="b.xhtml">&#x301;</a> <span dir="rtl">&#x5D1;<b>&#x5B7;</b>&#x5D9;</span></p>)"));
  const Page& page = session.first().pages.at(0);
  EXPECT_EQ(page.text, "cafe\u0301 \u05D1\u05B7\u05D9");

  // A text without a hit gives an empty Rect, so the width checks below fail for a missing hit as
  // well as for one without room.
  const auto hit = [&](std::string_view text) {
    const auto found = std::ranges::find(page.hits, text, &Hit::text);
    return found == page.hits.end() ? Rect{} : found->rect;
  };
  // An item starts on the 1/64 px grid.
  EXPECT_NEAR(hit("cafe").x + hit("cafe").width, hit("\u0301").x, 1.0 / 64);
  EXPECT_GT(hit("\u0301").width, 0);
  EXPECT_EQ(std::ranges::find(page.hits, "\u0301", &Hit::text)->href, "b.xhtml");
  // In right-to-left text the mark follows its base to the left, so here the right edge of the
  // mark meets the left edge of the base, the reverse of the Latin case above.
  EXPECT_NEAR(hit("\u05B7").x + hit("\u05B7").width, hit("\u05D1").x, 1.0 / 64);
  EXPECT_GT(hit("\u05B7").width, 0);

  std::vector<Text> records;
  for (const Primitive& primitive : ok(decode_display_list(session.first().display_list)).primitives) {
    if (const auto* text = std::get_if<Text>(&primitive)) records.push_back(*text);
  }
  // Four records for six hits' worth of styling changes would be wrong to read as lost text: each
  // mark sits in the record of its base, while the letter after the Hebrew mark starts a record of
  // its own.
  EXPECT_THAT(records, ElementsAre(Field(&Text::text, "cafe\u0301"), Field(&Text::text, " "),
                                   Field(&Text::text, "\u05D1\u05B7"), Field(&Text::text, "\u05D9")));
  // The matcher above reports a mismatch without ending the test, and the checks below index
  // records 0 and 2.
  if (records.size() < 3) return;
  // Each record that draws a mark covers the room of the mark's own hit too.
  EXPECT_NEAR(records[0].rect.x + records[0].rect.width, hit("\u0301").x + hit("\u0301").width, 1e-3);
  // The record's left edge is compared here, not its right as for the Latin one, because the mark
  // lies at the left end of right-to-left text.
  EXPECT_NEAR(records[2].rect.x, hit("\u05B7").x, 1e-3);
}

// The first artifact belongs to a layout of the first chapter, with two pages, and the book
// artifact to one of both chapters, with three. The same query is put to both, which also shows
// that the older artifact can still be searched after the newer one is made.
TEST(Search, CoversTheArtifactsRevisionUpToTheLimit) {
  Session session(plain_book().chapter("a.xhtml", pages({"Whale ho", "a whaler"})).chapter("b.xhtml", "the whale"),
                  small_spread());
  const Artifact book = session.show_whole_book();
  // Sums up a response as the pages searched, then page/spread for each hit, then "..." if the
  // results were cut off. "of 3: 0/0 1/0 ..." is three pages searched and two hits returned out of
  // more.
  const auto find = [&](const Artifact& artifact, const SearchQuery& query) {
    const SearchResponse response = ok(search({session.id(), artifact.id, query}));
    EXPECT_EQ(std::tuple(response.artifact_id, response.query), std::tuple(artifact.id, query.text));
    std::string found = fmt::format("of {}:", response.searched_page_count);
    for (const SearchResult& hit : response.results) found += fmt::format(" {}/{}", hit.page_index, hit.spread_index);
    return found + (response.truncated ? " ..." : "");
  };
  EXPECT_EQ(find(session.first(), {"whale"}), "of 2: 0/0 1/0");
  EXPECT_EQ(find(book, {"whale"}), "of 3: 0/0 1/0 2/1");
  // Case drops "Whale ho" on page 0, and the whole-word query after it drops "a whaler" on page 1.
  EXPECT_EQ(find(book, {.text = "whale", .case_sensitive = true}), "of 3: 1/0 2/1");
  EXPECT_EQ(find(book, {.text = "whale", .whole_word = true}), "of 3: 0/0 2/1");
  // A limit equal to the number of hits does not count as truncation. With a limit of 2 the third
  // hit is left out and the response says so, though the page count stays 3.
  EXPECT_EQ(find(book, {.text = "whale", .limit = 3}), "of 3: 0/0 1/0 2/1");
  EXPECT_EQ(find(book, {.text = "whale", .limit = 2}), "of 3: 0/0 1/0 ...");
  EXPECT_EQ(find(book, {.text = "squid", .limit = UINT32_MAX}), "of 3:");
  // Artifact 9 does not exist either, so this also fixes the order of the checks: the empty query
  // is reported before the unknown artifact.
  EXPECT_EQ(error_of(search({session.id(), 9})), invalid("search query must not be empty"));
  EXPECT_EQ(error_of(search({session.id(), 9, {"a"}})), not_found("unknown or released artifact: 9"));

  const SearchResult hit = ok(search({session.id(), book.id, {"whaler"}})).results.at(0);
  EXPECT_EQ(hit.context, "a whaler");
  // The path {1, 0} is the second block's first child, its text. "whaler" starts after "a " at
  // offset 2, and the end at 8 is exclusive.
  EXPECT_EQ(hit.locator, (Locator{.href = "a.xhtml", .source_range = SourceRange{{{1, 0}, 2}, {{1, 0}, 8}}}));
}

// So that a host that keeps a hit keeps all of it.
TEST(Search, AHitAcrossElementsIsLocatedWhole) {
  // Within the paragraph the children are the text "alpha beta" at 0, the b element at 1 and "
  // gamma" at 2. "betan1" so runs from offset 6 of the first to offset 2 inside b, and "n1 gam"
  // ends at 4 in the last, whose leading space counts.
  const Session session(plain_book().chapter("a.xhtml", "<p>alpha beta<b>n1</b> gamma</p>"));
  for (const auto& [query, range] : {std::pair("betan1", SourceRange{{{0, 0}, 6}, {{0, 1, 0}, 2}}),
                                     std::pair("n1 gam", SourceRange{{{0, 1, 0}, 0}, {{0, 2}, 4}})}) {
    SCOPED_TRACE(query);
    const SearchResult hit = ok(search({session.id(), 1, {query}})).results.at(0);
    EXPECT_EQ(hit.locator, (Locator{.href = "a.xhtml", .source_range = range}));
    // The locator is fed back as a source range and must give the query's own text, so a hit that
    // a host has stored can be found again.
    const ExactSourceRange found = ok(resolve_exact_source_range({session.id(), 1, "a.xhtml", range}));
    EXPECT_EQ(std::tuple(found.status, found.text), std::tuple(ExactRangeStatus::Resolved, query));
  }
}

TEST(Geometry, OfTheSameTextDiffersByWhereItsPageLies) {
  const Session session(plain_book().chapter("a.xhtml", pages({"same", "same", "same"})), small_spread());
  // Search covers the whole chapter, so it also finds the word on page 2, which the first artifact
  // does not hold. That hit is what the refusal further down is asked with.
  const std::vector<SearchResult> hits = ok(search({session.id(), 1, {"same"}})).results;
  const auto geometry = [&](std::uint32_t page, TextPosition start, TextPosition end) {
    return get_text_range_geometry({session.id(), 1, page, start, end});
  };
  const TextRect left = ok(geometry(0, hits.at(0).start, hits.at(0).end)).rects.at(0);
  EXPECT_EQ(std::tuple(left.rect.x, left.start_character, left.end_character), std::tuple(40, 0U, 4U));
  // The advances of the four letters come to 4,208 of the font's 2,048 units to the em.
  EXPECT_NEAR(left.rect.width, 16.0 * 4208 / 2048, 0.1);
  EXPECT_GE(left.rect.y, 30);
  EXPECT_LE(left.rect.y + left.rect.height, 50);

  const TextRangeGeometry right = ok(geometry(1, hits.at(1).start, hits.at(1).end));
  EXPECT_EQ(right.page_index, 1U);
  // The same word on the facing page differs by x alone: 40 + 420 = 460.
  EXPECT_EQ(right.rects.at(0).rect, (Rect{460, left.rect.y, left.rect.width, left.rect.height}));

  EXPECT_EQ(error_of(geometry(2, hits.at(2).start, hits.at(2).end)), invalid("page 2 is not part of this artifact"));
  // Swapped ends are refused and not put in order, with a different error from that of a page
  // outside the artifact.
  EXPECT_EQ(error_of(geometry(0, hits.at(0).end, hits.at(0).start)),
            Error(VESK_ENGINE_ERROR, "text range not found on page: 0"));
  EXPECT_TRUE(read_publication(session.id())) << "a failed question does not end the session";
}

// Five pages lie two to a spread, so the artifact after the turn shows pages 2 and 3 of the first
// chapter, "two" and "three". The ranges below start before it, lie wholly outside it, or name a
// chapter that its layout does not hold.
TEST(ExactRanges, GiveAllTheirTextButOnlyTheArtifactsRectangles) {
  Session session(plain_book()
                      .chapter("a.xhtml", pages({"zero", "one", "two", "three",
                                                 R"(in<span style="display: none">hidden</span>side)"}))
                      .chapter("b.xhtml", pages({"other"})),
                  small_spread());
  const Artifact second = ok(session.turn(session.first()));
  const auto resolve = [&](std::string href, SourcePoint start, SourcePoint end) {
    return resolve_exact_source_range({session.id(), second.id, std::move(href), {std::move(start), std::move(end)}});
  };
  const auto summary = [](const ExactSourceRange& range) {
    std::vector<std::pair<std::uint32_t, double>> rects;
    for (const ExactSourceRect& rect : range.rects) rects.emplace_back(rect.page_index, rect.text.rect.x);
    return std::tuple(range.status, range.first_page_index, range.text, rects);
  };
  using Summary = decltype(summary({}));
  using enum ExactRangeStatus;
  // The range begins on page 1, before the artifact, so its text and first page include "ne" while
  // the rectangles begin with page 2. Their x of 40 and 460 are the left and right pages, and
  // blocks are joined by a blank line.
  EXPECT_EQ(summary(ok(resolve("a.xhtml", {{1, 0}, 1}, {{3, 0}, 3}))),
            Summary(Resolved, 1, "ne\n\ntwo\n\nthr", {{2, 40}, {3, 460}}));
  // Text off the artifact's pages still resolves, with its page and no rectangles.
  EXPECT_EQ(summary(ok(resolve("a.xhtml", {{0, 0}, 0}, {{0, 0}, 4}))), Summary(Resolved, 0, "zero", {}));
  EXPECT_EQ(summary(ok(resolve("b.xhtml", {{0, 0}, 0}, {{0, 0}, 5}))), Summary(NotPlaced, {}, "", {}));
  // Both ends are valid points, but the hidden span between them is in the source and not in the
  // laid out text, so the range has no match there.
  EXPECT_EQ(summary(ok(resolve("a.xhtml", {{4, 0}, 0}, {{4, 2}, 4}))), Summary(NotMatched, {}, "", {}));
  // Offset 4 is the end of "zero" and was accepted above; 5 is past it, and is an error rather
  // than a status.
  EXPECT_EQ(error_of(resolve("a.xhtml", {{0, 0}, 0}, {{0, 0}, 5})),
            Error(VESK_ENGINE_ERROR, "source point is outside the parsed chapter: [0, 0]:5"));
}

TEST(Footnotes, AreReadThroughTheHitsThatReferToThem) {
  const Session session(
      plain_book()
          .chapter("a.xhtml", R"(<p><a epub:type="noteref" href="notes.xhtml#n">1</a>)"
                              R"(<a epub:type="noteref" href="notes.xhtml#lost">2</a></p>)")
          .chapter("notes.xhtml", R"(<aside epub:type="endnote" id="n"><p>A <em>note</em></p></aside>)"));
  // Both artifacts are asked, since the note lies in a chapter outside the first one's layout and
  // inside the second's. The answers must agree.
  for (const Artifact& artifact : {session.first(), session.show_whole_book()}) {
    const Hit& known = artifact.pages.at(0).hits.at(0);
    EXPECT_EQ(known.footnote_source, FootnoteSource::Revision);
    const Footnote note = ok(read_footnote(session.id(), artifact.id, known.footnote_key.value()));
    // The kind comes from the note's epub:type, and the html is what the aside contains, without
    // the aside itself.
    EXPECT_EQ(std::tuple(note.artifact_id, note.key, note.kind, note.text, note.html),
              std::tuple(artifact.id, "notes.xhtml#n", FootnoteKind::Endnote, "A note", "<p>A <em>note</em></p>"));
    // A reference whose note is missing is one in the layout of its chapter and of the whole book alike.
    const Hit& lost = artifact.pages.at(0).hits.at(1);
    EXPECT_EQ(std::tuple(lost.footnote_key, lost.footnote_source),
              std::tuple("notes.xhtml#lost", FootnoteSource::EntryTable));
    EXPECT_EQ(error_of(read_footnote(session.id(), artifact.id, lost.footnote_key.value())),
              Error(VESK_NOT_PUBLISHED, "footnote definition is not indexed yet"));
  }
  EXPECT_EQ(error_of(read_footnote(session.id(), 9, "notes.xhtml#n")), not_found("unknown or released artifact: 9"));
}

// Normalising cuts the declaration out of the tag, which joins the name that it split.
TEST(Footnotes, AreFoundWhereADeclarationSplitsTheirType) {
  const Session session(
      plain_book()
          .chapter("a.xhtml", R"(<p><a epub:type="noteref" href="notes.xhtml#n1">1</a></p>)")
          .chapter("notes.xhtml",
                   R"(<p>Text</p><aside id="n1" epub:ty<!DOCTYPE x>pe="footnote"><p>A note</p></aside>)"));
  // With the declaration cut out, "epub:ty" and "pe" close up into epub:type="footnote". The note
  // must be found so both from a layout without its chapter and from one that includes it.
  for (const Artifact& artifact : {session.first(), session.show_whole_book()}) {
    const Hit& hit = artifact.pages.at(0).hits.at(0);
    const Footnote note = ok(read_footnote(session.id(), artifact.id, hit.footnote_key.value()));
    EXPECT_EQ(std::tuple(note.key, note.kind, note.text),
              std::tuple("notes.xhtml#n1", FootnoteKind::Footnote, "A note"));
  }
}

TEST(Resources, AreServedOnlyAsTheArtifactListsThem) {
  using enum ResourceKind;
  const Bytes& font = *testing::font_bytes(testing::TestFont::Arimo);
  Session session(plain_book()
                      .image("z.png", 3, 2)
                      .image("a.png", 4, 5)
                      .resource("body.ttf", "font/ttf", font)
                      .stylesheet("fonts.css", R"(@font-face { font-family: "Body Sans"; font-weight: 700;)"
                                               R"( src: url(body.ttf) } b { font-family: "body sans" })")
                      .chapter("a.xhtml", R"(<p><img src="z.png"/><b>x</b><img src="a.png"/><img src="z.png"/></p>)")
                      .chapter("b.xhtml", "plain"));
  const Artifact& artifact = session.first();
  // Images come before fonts and are ordered by href, not by place in the text: z.png is used
  // first and listed second. Its second use adds no entry.
  EXPECT_THAT(artifact.resources,
              ElementsAre(ResourceRef{Image, "a.png"}, ResourceRef{Image, "z.png"}, ResourceRef{Font, "body.ttf"}));
  // The family name of a pinned face is a fixed prefix followed by a digest. The artifact's font
  // entry carries the first 16 characters of that digest.
  const std::string digest = PinnedFace(font).family().substr(std::string_view("__VeskPinned_").size());
  // The family keeps the spelling of its @font-face rule, although the style that uses it writes
  // "body sans": the names match without regard to case.
  EXPECT_THAT(artifact.fonts,
              ElementsAre(FontRef{"Body Sans", "body.ttf", "normal", 700, digest.substr(0, 16), font.size()}));

  const auto read = [&](Id artifact_id, const ResourceRef& ref) {
    return read_resource(session.id(), artifact_id, ref);
  };
  const Resource image = ok(read(1, {Image, "a.png"}));
  EXPECT_EQ(std::tuple(image.href, image.media_type, image.pixel_width, image.pixel_height),
            std::tuple("a.png", "image/png", 4U, 5U));
  EXPECT_EQ(std::string(image.bytes.begin(), image.bytes.end()), testing::png_image(4, 5));
  const Resource face = ok(read(1, {Font, "body.ttf"}));
  EXPECT_TRUE(face.bytes == font);
  EXPECT_EQ(face.pixel_width, std::nullopt);

  // This turn also makes artifact 2, which the next check needs. That artifact lists nothing, so
  // it is refused an image that artifact 1 can still name.
  EXPECT_THAT(ok(session.turn(artifact)).resources, IsEmpty());
  EXPECT_EQ(error_of(read(2, {Image, "a.png"})), invalid("artifact 2 does not reference a.png"));
  // The href is compared as written: "%61.png" would decode to a.png, yet it is not what the
  // artifact lists. The kind must match as well, so a.png asked for as a font is refused.
  EXPECT_EQ(error_of(read(1, {Image, "%61.png"})), invalid("artifact 1 does not reference %61.png"));
  EXPECT_EQ(error_of(read(1, {Font, "a.png"})), invalid("artifact 1 does not reference a.png"));
  EXPECT_EQ(error_of(read(1, {Stylesheet, "plain.css"})), invalid("artifact 1 does not reference plain.css"));
}

TEST(Limits, AnImageOrPublicationRecordThatIsTooLargeFailsOnlyItsCall) {
  std::string image = testing::png_image(1, 1);
  // One byte over the limit: 32 × 1,048,576 + 1 = 33,554,433. The padding follows a complete
  // image, so the book still opens and its chapter is laid out, and the failure waits for the
  // read.
  image.resize((32 << 20) + 1);
  Session session(uncompressed(plain_book()
                                   .title(std::string(16 << 20, 't'))
                                   .resource("big.png", "image/png", image)
                                   .chapter("a.xhtml", R"(<p><img src="big.png"/></p>)")));
  EXPECT_EQ(error_of(read_resource(session.id(), 1, {ResourceKind::Image, "big.png"})),
            invalid(R"(resource "big.png" exceeds its reader session byte limit (33554432))"));
  // The title alone takes 16,777,216 bytes of the message, before its other fields are counted.
  EXPECT_EQ(error_of(read_publication(session.id())), invalid("publication wire byte limit exceeds protocol limits"));
  EXPECT_TRUE(session.request({}));
}

// The first chapter is small and can be shown; the second has an image whose alternative text is
// 16,777,217 bytes long, so the refusal comes at the turn and not at the opening.
TEST(Limits, AnArtifactThatTheWireCannotCarryRefusesItsChapter) {
  const std::string picture = fmt::format(R"(<p><img src="p.png" alt="{}"/></p>)", std::string((16 << 20) + 1, 'x'));
  Session session(uncompressed(plain_book().image("p.png", 1, 1).chapter("a.xhtml", "A").chapter("b.xhtml", picture)));
  ok(session.adopt({}, session.first()));
  EXPECT_EQ(
      error_of(session.turn(session.first())),
      Error(VESK_ENGINE_ERROR, R"(chapter "b.xhtml" cannot be shown: hit image alternative exceeds protocol limits)"));
  // The session goes on, and the refused turn made no artifact.
  EXPECT_TRUE(read_publication(session.id()));
  const Artifact again = ok(session.request({"a.xhtml"}));
  // The next id follows directly on the first artifact's, so the refused turn did not use one up.
  EXPECT_EQ(std::tuple(text_of(again), again.id), std::tuple("A", session.first().id + 1));
}

}  // namespace
}  // namespace vesk::host
