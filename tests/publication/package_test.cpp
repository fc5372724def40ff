/*
 * Checks how a book's container, package document and table of contents are read. The container
 * and package tests hand strings straight to the parsers, while the Toc tests go through toc_of,
 * which builds a whole book and opens it. The entries that come back are flattened by dump into
 * one string, so nesting, titles and hrefs are compared at once. The sample NCX has titles of its
 * own, so the expected string also shows whether the navigation document or the NCX supplied the
 * entries.
 */
#include <fmt/core.h>
#include <gmock/gmock.h>

#include "base/utf16.h"
#include "publication/loaded_document.h"
#include "publication/package/package_document.h"
#include "support/book_builder.h"
#include "support/repeat.h"

namespace vesk::publication {
namespace {

using ::testing::ElementsAre;
using ::testing::FieldsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Document order decides, not depth: "a" sits deeper than "b" but comes first. An empty full-path
// on the first rootfile is an error and does not pass the choice on to the second.
TEST(Container, NamesTheFirstRootfile) {
  EXPECT_EQ(parse_container(R"(<c><x><rootfile full-path="a"/></x><rootfile full-path="b"/></c>)"), "a");
  EXPECT_EQ(parse_container(R"(<c><rootfile full-path=""/><rootfile full-path="b"/></c>)").error().message,
            "<rootfile> element missing full-path attribute");
  EXPECT_EQ(parse_container("<c/>").error().message, "No <rootfile> element found in container.xml");
  EXPECT_EQ(parse_container("<c>").error().message, "Invalid container.xml: no element found at 1:4");
}

// Elements are matched whatever their prefix, and the spine may stand before the manifest.
TEST(Package, IsReadForgivingly) {
  const auto package = parse_package_document(R"(<o:package xmlns:o="O" xmlns:dc="D">
    <o:spine><o:itemref idref="a" linear="no"/><o:itemref/><o:itemref idref="b" linear="NO"/></o:spine>
    <o:metadata><dc:title> A  <![CDATA[&]]> B </dc:title><dc:title>Second</dc:title>
      <dc:language><!-- first -->en</dc:language><!-- before --><dc:identifier>id</dc:identifier>
      <dc:creator> </dc:creator><dc:creator>Second</dc:creator></o:metadata>
    <o:manifest><x><item id="a" href="./a%20b" media-type="t" properties=" nav  svg"/></x>
      <item id="b" href="b"/><item id="" href="c" media-type="t"/><item id="d" o:href="d" media-type="t"/></o:manifest>
    </o:package>)")
                           .value();
  // The first title wins, with its ends trimmed and the double space inside kept. A comment at the
  // start of dc:language hides the text behind it, which gives "", and a blank first creator gives
  // none instead of yielding to the second.
  EXPECT_THAT(package.metadata, FieldsAre("A  & B", "", "id", std::nullopt));
  // Just "a" survives: "b" has no media type, the third item has an empty id, and the href of "d"
  // is prefixed and so does not count. The href stays as written, still escaped and with its "./".
  EXPECT_THAT(package.manifest, ElementsAre(FieldsAre("a", "./a%20b", "t", ElementsAre("nav", "svg"))));
  // The itemref to "b" stays although its manifest item was dropped. Linear is false for the exact
  // value "no", so "NO" leaves it true.
  EXPECT_THAT(package.spine, ElementsAre(FieldsAre("a", false), FieldsAre("b", true)));
}

TEST(Package, NeedsAManifestAndASpine) {
  const auto error = [](std::string_view text) { return parse_package_document(text).error().message; };
  EXPECT_EQ(error("<p><spine/></p>"), "Missing <manifest> element in package document");
  EXPECT_EQ(error("<p><manifest/></p>"), "Missing <spine> element in package document");
  EXPECT_THAT(error("<!DOCTYPE p><p><manifest/><spine/></p>"), StartsWith("Invalid OPF package document: "));
}

// The item's properties are "svg nav", so nav has to be found as one word among several. Hrefs
// come back relative to OEBPS/.
std::vector<TocEntry> toc_of(std::string_view navigation, std::string_view ncx) {
  const auto book = testing::BookBuilder()
                        .manifest_item("nav/toc.xhtml", "text/html", "svg nav")
                        .file("OEBPS/nav/toc.xhtml", navigation)
                        .resource("toc.ncx", "application/x-dtbncx+xml", ncx)
                        .build();
  const auto document = open_document_with_chapter_loading_owned(book).value();
  // Copies the entries, because the opened document ends with this call.
  return {document.toc().begin(), document.toc().end()};
}

// Children follow the href inside their parent's parentheses, so there is one "(" for each entry.
std::string dump(const std::vector<TocEntry>& entries) {
  std::string text;
  for (const auto& [title, href, children] : entries) text += fmt::format("({} {}{})", title, href, dump(children));
  return text;
}

// The empty landmarks list comes first, so the toc list must be picked by its type and not by its
// position.
std::string nav(std::string_view items) {
  return fmt::format(R"(<html><nav type="landmarks"><ol/></nav><nav type="toc"><ol>{}</ol></nav></html>)", items);
}

// The ">" inside the quoted public identifier must not end the DOCTYPE. "One" has no content of
// its own and "Three" has neither content nor children, which tries out the substitutes for a
// missing href.
constexpr std::string_view kNcx = R"(<!DOCTYPE ncx PUBLIC "a>b" "c"><ncx><navMap>
  <navPoint><navLabel><text><![CDATA[One]]></text></navLabel>
    <navPoint><navLabel><text>Two</text></navLabel><content src="2.html#x"/></navPoint></navPoint>
  <navPoint><content src="untitled.html"/></navPoint>
  <navPoint><navLabel><text>Three</text></navLabel></navPoint></navMap></ncx>)";

// An entry without a link takes its first child's href, as "Part" does, and an entry with a blank
// title goes together with its children, as "Lost" shows.
TEST(Toc, ComesFromTheNavigationDocument) {
  const struct {
    std::string document;
    std::string_view entries;
  } cases[] = {
      {nav(R"(<li><a href="t.xhtml#p"> A <b>b</b> </a></li>)"), "(A b nav/t.xhtml#p)"},
      {nav(R"(<li><a href="../t/c?x=1#a">A</a></li><li><a href="https://x/../y">B</a></li>)"),
       "(A t/c?x=1#a)(B https://x/../y)"},
      {nav(R"(<li><a href="#top">A</a></li><li><a>B</a></li>)"), "(A nav/toc.xhtml#top)(B nav/toc.xhtml)"},
      {nav(R"(<li><span>Part</span><ol><li><a href="c">C</a></li></ol></li>)"), "(C nav/c(C nav/c))"},
      {nav(R"(<li><a> </a><ol><li><a>Lost</a></li></ol></li><li><a href="c">C</a></li>)"), "(C nav/c)"},
      {"<!DOCTYPE html>" + nav(R"(<li><a href="c"><![CDATA[C]]></a></li>)"), "(C nav/c)"},
      {"<!doctype html>\n" + nav(R"(<li><a href="c">C</a></li>)"), "(C nav/c)"},
      {"<!Doctype html>" + nav(R"(<li><a href="c">C</a></li>)"), "(C nav/c)"},
      {R"(<!DOCTYPE html [<!ENTITY a "]>">]>)" + nav(R"(<li><a href="c">C</a></li>)"), "(C nav/c)"},
      {nav("<li><a>Soup</li><li><a href=c>C &amp; 1 < 2</a>"), "(Soup nav/toc.xhtml)(C & 1 < 2 nav/c)"},
      {R"(<html><nav epub:type="toc"><ol><li><a href="c">C</a></li></ol></nav></html>)", "(C nav/c)"},
  };
  for (const auto& [document, entries] : cases) EXPECT_EQ(dump(toc_of(document, kNcx)), entries) << document;
}

// UTF-16 by its byte-order mark, either way round, and an encoding that the document declares.
TEST(Toc, ReadsTheNavigationDocumentInItsEncoding) {
  const auto utf16 = [](std::string_view text, bool big_endian) {
    // Encoded like the other units, U+FEFF becomes the byte-order mark: FF FE with the low byte
    // first, FE FF with the high byte first.
    std::u16string units = u"\uFEFF";
    append_utf16(units, text);
    std::string bytes;
    for (const char16_t unit : units) {
      const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
      bytes += big_endian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
  };
  const std::string items = R"(<li><a href="c">Café “1” 😀</a></li>)";
  // The literal is split after \x93 because a hex escape takes in all hex digits that follow, so
  // the "1" would become part of it.
  const std::string windows_1252 =
      R"(<?xml version="1.0" encoding="windows-1252"?>)" + nav("<li><a href=\"c\">Caf\xE9 \x93"
                                                               "1\x94</a></li>");
  EXPECT_EQ(dump(toc_of(utf16(nav(items), false), "")), "(Café “1” 😀 nav/c)");
  EXPECT_EQ(dump(toc_of(utf16(nav(items), true), "")), "(Café “1” 😀 nav/c)");
  EXPECT_EQ(dump(toc_of(windows_1252, "")), "(Café “1” nav/c)");
  // Dropping the six characters of "<html>" lets the head and the navigation share one root.
  EXPECT_EQ(dump(toc_of(R"(<html><head><meta charset="windows-1252"/></head>)" +
                            nav("<li><a href=\"c\">\xE9t\xE9</a></li>").substr(6),
                        "")),
            "(été nav/c)");
}

// An empty list, a type of more than the one word "toc", and a prefixed type from a foreign
// namespace each leave the navigation without entries.
TEST(Toc, FallsBackToTheNcx) {
  for (const std::string& navigation :
       {nav(""), std::string(R"(<nav type="toc x"><ol><li><a>A</a></li></ol></nav>)"),
        std::string(R"(<nav xmlns:o="urn:o" o:type="toc"><ol><li><a>A</a></li></ol></nav>)")}) {
    EXPECT_EQ(dump(toc_of(navigation, kNcx)), "(One 2.html#x(Two 2.html#x))(Three toc.ncx)") << navigation;
  }
  // With both sources unusable the book still opens, with an empty table.
  EXPECT_THAT(toc_of("", "<ncx>"), IsEmpty());
}

// Each level holds one entry, so counting "(" measures the depth: 65 of the 20,000 levels are
// kept.
TEST(Toc, StopsOneLevelPastWhatAHostAccepts) {
  const std::string lists = testing::nest("<li><a>A</a><ol>", "", "</ol></li>", 20'000);
  const std::string points = testing::nest("<navPoint><navLabel><text>A</text></navLabel>", "", "</navPoint>", 20'000);
  for (const auto& toc : {toc_of(nav(lists), ""), toc_of("", "<navMap>" + points + "</navMap>")}) {
    EXPECT_EQ(std::ranges::count(dump(toc), '('), 65);
  }
}

}  // namespace
}  // namespace vesk::publication
