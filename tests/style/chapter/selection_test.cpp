/*
 * Checks which stylesheets a chapter gets and in which order, how `@import` rules are read and
 * followed, and which sheets are refused. The selection cases go through select(), which loads the
 * files into a SheetLibrary, runs a SheetSelector for one chapter and turns the sheets or the
 * error into a single string to compare. The Gate cases skip selection and hand CSS text straight
 * to the screening through screen(). One case styles a whole chapter, to see that imported rules
 * keep their own base URL.
 */
#include "style/chapter/selection.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "publication/resources/publication_url.h"
#include "style/chapter/imports.h"
#include "support/styled_chapter.h"

namespace vesk::style {
namespace {

using publication::AuthorStylesheetSource;
using testing::SheetFile;
using testing::StyledChapter;

AuthorStylesheetSource link(std::string href) {
  return {AuthorStylesheetSource::Kind::Link, {}, std::move(href), {}, {}};
}
AuthorStylesheetSource embedded(std::string css) {
  return {AuthorStylesheetSource::Kind::Style, {}, std::move(css), {}, {}};
}

// The paths of the sheets that "text/c.xhtml" gets, in cascade order, or the rejection.
std::string select(const std::vector<SheetFile>& files, const std::vector<AuthorStylesheetSource>& sources) {
  std::vector<publication::LoadedTextResource> resources;
  for (const auto& [href, css] : files) resources.push_back({href, std::make_shared<const std::string>(css)});
  SheetLibrary library(resources);
  const auto sheets = SheetSelector(library).select_cascader_sources("text/c.xhtml", sources);
  if (!sheets) return debug_form(sheets.error());
  std::vector<std::string_view> paths;
  // An embedded sheet has no .css path, so it is shown as <style>, which keeps the expected
  // strings free of whatever path it carries.
  for (const Sheet* sheet : *sheets)
    paths.push_back(sheet->path().ends_with(".css") ? std::string_view(sheet->path()) : "<style>");
  return fmt::format("{}", fmt::join(paths, " "));
}

TEST(Selection, TakesLinkedSheetsOrElseAll) {
  const std::vector<SheetFile> files = {{"a.css", ""}, {"./css/b.css", ""}};
  // With no link among the sources, both files come first and the embedded sheet last.
  EXPECT_EQ(select(files, {embedded("p{}")}), "a.css css/b.css <style>");
  // One link is enough to leave out the files that are not linked, and the order is then that of
  // the sources.
  EXPECT_EQ(select(files, {embedded("p{}"), link("../a.css")}), "<style> a.css");
  // These all name css/b.css: backslashes count as slashes, "." segments vanish, the query and
  // fragment are cut off, and the second ".." of the last href, which would climb above the root,
  // is dropped.
  for (const char* href : {"../css/b.css", "..\\css\\b.css", "/css/./b.css", "\\css/b.css", "../../css/b.css?v=1#x"}) {
    EXPECT_EQ(select(files, {link(href)}), "css/b.css") << href;
  }
}

TEST(Selection, Rejects) {
  // Both pairs fall together once "./" is removed. The a.css pair differs in content and is
  // ambiguous when linked, while the b.css pair is equal and can be linked.
  const std::vector<SheetFile> files = {{"a.css", "a{}"}, {"./a.css", "b{}"}, {"b.css", "b{}"}, {"./b.css", "b{}"}};
  auto with_media = link("/b.css");
  with_media.media_issues = {"print"};
  auto alternate = with_media;
  alternate.selection_issues = {"alternate"};

  // The second source carries both kinds of issue, and the selection issue is the one reported.
  EXPECT_EQ(select(files, {link("/b.css"), alternate}), "SelectionIssue { source_index: 1, issue_index: 0 }");
  EXPECT_EQ(select(files, {with_media}), "MediaEnvironmentIssue { source_index: 0, issue_index: 0 }");
  // A relative href starts from the chapter's directory, so b.css becomes text/b.css and misses
  // the file at the root.
  EXPECT_EQ(select(files, {link("b.css")}),
            R"(ExternalStylesheetMissing { source_index: 0, resolved_href: "text/b.css" })");
  EXPECT_EQ(select(files, {link("#x")}), R"(ExternalStylesheetMissing { source_index: 0, resolved_href: "" })");
  EXPECT_EQ(select(files, {link("/a.css")}),
            R"(ExternalStylesheetAmbiguous { source_index: 0, resolved_href: "a.css", matches: 2 })");
  // With no link, the four files take the indexes 0 to 3, which makes the embedded sheet number 4.
  // The a.css pair is no error here, as no href has to be matched to it.
  EXPECT_EQ(select(files, {embedded("\\")}), "BackslashEscape { source_index: 4 }");
}

TEST(Selection, ListsARepeatedSheetOnlyFirstAndLast) {
  // The 9,999 uses of a.css shrink to the first and the last, one on each side of b.css, whose
  // only use is listed once.
  std::vector sources(10'000, link("/a.css"));
  sources[5'000] = link("/b.css");
  EXPECT_EQ(select({{"a.css", ""}, {"b.css", ""}}, sources), "a.css b.css a.css");
}

TEST(Imports, AreReadFromTheHeadOfASheet) {
  // `urls` holds the accepted targets joined by spaces, `body` what is left of the sheet. A
  // refused import, such as one for print or with a media list that ends in a comma, is still cut
  // from the body. An unclosed string ends before the line break, which stays in the body. At the
  // end of the sheet a missing semicolon is accepted, but a missing bracket is not.
  const struct {
    std::string_view css, urls, body;
  } cases[] = {
      {"@charset 'x'; /* c */@IMPORT URL( 'a' ) screen, ALL;@import\"b\";p{}", "a b", "@charset 'x'; /* c */p{}"},
      {"@import url(a;b);@import 'c;d';@import url(\"e);f\");p{}", "a;b c;d e);f", "p{}"},
      {"@import url(it's);p{}", "it's", "p{}"},
      {"@import 'a' print;@import 'a' screen,;@import 'a' screen and (color);@import a;p{}", "", "p{}"},
      {"@import 'a;\np{font-family:'b'}", "", "\np{font-family:'b'}"},
      {"@import url(a", "", ""},
      {"@import 'a'", "a", ""},
      {"p{}@import 'a';", "", "p{}@import 'a';"},
  };
  for (const auto& [css, urls, body] : cases) {
    const SheetText sheet = split_imports(css);
    EXPECT_EQ(fmt::format("{}", fmt::join(sheet.imports, " ")), urls) << css;
    EXPECT_EQ(sheet.body, body) << css;
  }
}

TEST(Imports, ComeBeforeTheirImporterAndOnlyOnce) {
  const std::vector<SheetFile> files = {{"a.css", "@import 'x/b.css'; @import 'gone.css'; @import 'x/c.css';"},
                                        {"x/b.css", "\xEF\xBB\xBF@import '/a.css'; @import 'c.css';"},
                                        {"x/c.css", ""}};
  // The import of a.css inside x/b.css closes a circle and adds nothing, gone.css is skipped, and
  // x/c.css is already listed when a.css asks for it. The byte order mark does not hide the
  // imports behind it.
  EXPECT_EQ(select(files, {link("../a.css")}), "x/c.css x/b.css a.css");
  // "Only once" holds within one source: x/c.css appears for the link and again for the embedded
  // sheet, whose import is resolved from the chapter's directory.
  EXPECT_EQ(select(files, {link("../x/c.css"), embedded("@import '../x/c.css';")}), "x/c.css x/c.css <style>");
}

TEST(Imports, AreFollowedInEightSheets) {
  std::vector<SheetFile> chain;
  for (int n = 0; n < 10; ++n) chain.push_back({fmt::format("{}.css", n), fmt::format("@import '{}.css';", n + 1)});
  // Imports are followed in 0.css to 7.css, which makes eight sheets. 8.css is still listed, but
  // its own import of 9.css is not followed.
  EXPECT_EQ(select(chain, {link("/0.css")}), "8.css 7.css 6.css 5.css 4.css 3.css 2.css 1.css 0.css");
  // The embedded sheet counts as one of the eight, so the chain from 1.css also ends at 8.css.
  // 9.css is there through its own link.
  EXPECT_EQ(select(chain, {link("/9.css"), embedded("@import '/1.css';")}),
            "9.css 8.css 7.css 6.css 5.css 4.css 3.css 2.css 1.css <style>");
}

TEST(Imports, AreScreenedAsPartOfTheirImporter) {
  const auto verdict = [](std::string imported, const std::string& rest) {
    // The backslash in the import's address acts as a slash and is not refused itself, as the last
    // case shows.
    return select({{"a.css", "@import '.\\b.css';" + rest}, {"b.css", std::move(imported)}},
                  {embedded(""), link("/a.css")});
  };
  // The fault is in b.css, yet the index is that of the link to a.css, since an imported sheet has
  // no source index of its own.
  EXPECT_EQ(verdict("\\", ""), "BackslashEscape { source_index: 1 }");
  EXPECT_EQ(verdict("p{}", "p{--vesk-internal-x:1}"),
            R"(UnsupportedProperty { source_index: 1, name: "--vesk-internal-x" })");
  // The imported text is screened first. Its `@keyframes` ends the search for findings, so the
  // internal property in a.css is no longer reported.
  EXPECT_EQ(verdict("@keyframes k{}", "p{--vesk-internal-x:1}"), "<style> b.css a.css");
}

TEST(Imports, KeepTheirOwnUrlAndNamespaces) {
  // The block left open at the end of sub/b.css must not swallow the rules of a.css, and the
  // namespace prefix declared after the import must still work there.
  const StyledChapter chapter(
      {.head = R"(<link rel="stylesheet" href="../a.css"/>)", .body = R"(<p id="x" xmlns:n="urn:e" n:t=""/>)"},
      {{"a.css", "@import 'sub/b.css'; @namespace e 'urn:e'; [e|t] { float: left } p { clear: left }"},
       {"sub/b.css", "\xEF\xBB\xBFp { background: url(i.png); clear: right } q { color: red"}});
  // The image address is resolved against sub/, the directory of the imported sheet, not that of
  // a.css or the chapter.
  EXPECT_EQ(chapter.inline_style().paint.background_image.value().url.text(),
            "https://vesk.invalid/publication/sub/i.png");
  EXPECT_EQ(chapter.layout_style().float_side, Float::Left);
  // Both sheets set `clear` on p, and the importer wins because its rules come after the imported
  // ones.
  EXPECT_EQ(chapter.layout_style().clear, Clear::Left);
}

TEST(PublicationUrl, EncodesOnce) {
  // The space and the two bytes of the accented letter are encoded, the existing %20 is not
  // encoded again, and the fragment is dropped.
  EXPECT_EQ(publication::publication_url("/a\\caf\xC3\xA9 1%20~.css#x"),
            "https://vesk.invalid/publication/a/caf%C3%A9%201%20~.css");
}

std::string screen(std::string_view css) {
  const auto verdict = Screening(css).verdict(0);
  return verdict ? "" : debug_form(verdict.error());
}

TEST(Gate, RefusesBackslashesOutsideComments) {
  for (const char* css : {"p{a:'\\''}", "p\\:q{}", "p{a:'/*'}\\", "@keyframes k{} /**/ \\"}) {
    EXPECT_EQ(screen(css), "BackslashEscape { source_index: 0 }") << css;
  }
  // An unclosed comment runs to the end of the text, and a quote inside a comment opens no string.
  for (const char* css : {"/* \\ */ p{}", "p{} /* \\", "/* ' */ /* \\ */"}) EXPECT_EQ(screen(css), "") << css;
}

TEST(Gate, RefusesAnInternalPropertyOnlyAsItsFirstFinding) {
  const std::string eight_deep = "@media a{@media a{@media a{@media a{@media a{@media a{@media a{@media a{";
  const struct {
    std::string before;
    bool is_refused;
  } cases[] = {
      {"", true},
      {"p{color:red;;foo-bar:1;--own:(a;b);list-style: None !IMPORTANT}", true},
      {"@charset 'a;b';\xC2\xA0@page :first{margin:0}@font-face{src:url(a)}", true},
      {"a[b='::c']:before-x/* ::d */{}", true},
      {"@media print{p{}}", true},
      {eight_deep, true},
      {eight_deep + "@media a{", false},
      {"@keyframes k{}", false},
      {"p::after{}", false},
      {"p:First-Line{}", false},
      {"p{visibility:hidden}", false},
      {"p{list-style:disc}", false},
      {"@font-face{color:red}", false},
      {"p{a{}}", false},
      {"p{color}", false},
      {"p{color:)}", false},
      {"p{color:'a\n'}", false},
      {"/**/{}", false},
      {"}", false},
  };
  // The same rule with the internal property follows every prefix. It is reported only if nothing
  // in the prefix ended the search before it: eight open `@media` blocks are still searched, a
  // ninth is not. The name is reported in lower case.
  for (const auto& [before, is_refused] : cases) {
    EXPECT_EQ(screen(before + "p{--VESK-Internal-X:1}"),
              is_refused ? R"(UnsupportedProperty { source_index: 0, name: "--vesk-internal-x" })" : "")
        << before;
  }
}

}  // namespace
}  // namespace vesk::style
