/*
 * Runs the publication styler over made-up chapters, font resources and whole books. A styler is
 * built once from the style sheets of a publication and then asked for the tables of one chapter
 * after another, or for the font faces that its sheets declare. Because one styler serves many
 * chapters, viewports and options, several tests use the same one repeatedly to show that its
 * results do not mix. The font tests compare the faces with indices into a list of loaded files,
 * and the last tests style each chapter of a book in order.
 */
#include "style/chapter/publication_styler.h"

#include <cmath>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "publication/loaded_document.h"
#include "support/corpus.h"
#include "support/styled_chapter.h"

namespace vesk::style {
namespace {

using testing::ChapterToStyle;
using testing::make_styler;
using testing::StyledChapter;

constexpr auto px = LengthPercentage::px;

TEST(Styler, ReportsTheFirstFailure) {
  // Shared by the messages about options, which are refused before anything of the chapter is
  // looked at.
  const std::string configuration = "unsupported style configuration: ";
  const std::string bad_size = configuration + "root font size must be finite and greater than zero";
  const std::string bad_families = configuration + "font family override must be a valid CSS font-family list";
  // Several chapters have two faults at once, which fixes the order of the checks: options first,
  // then the style sheets, then style attributes, and the viewport last. A backslash in a sheet is
  // thus reported although the viewport is missing, but not when the root font size is bad. The
  // sizes 1e39 and 1e-46 are finite and positive as doubles, but become infinity and zero as
  // floats. Likewise 1e30 * 1e10 is beyond the largest float.
  const struct {
    ChapterToStyle chapter;
    std::string message;
  } cases[] = {
      {{.head = "<style>\\</style>", .options = {.root_font_size = 1e39}}, bad_size},
      {{.options = {.root_font_size = 1e-46}}, bad_size},
      {{.options = {.root_font_size = NAN}}, bad_size},
      {{.head = "<style>\\</style>", .viewport = std::nullopt},
       "stylesheet source selection rejected: a backslash escape in CSS is not read"},
      {{.body = R"(<p style="a: '\'"/>)", .viewport = std::nullopt},
       "source arena validation rejected: a backslash escape in CSS is not read"},
      {{.viewport = std::nullopt}, "invalid viewport: viewport is missing"},
      {{.viewport = StyleViewport{0, 0}}, "invalid viewport: width"},
      {{.viewport = StyleViewport{1, 0, 0}}, "invalid viewport: height"},
      {{.viewport = StyleViewport{1, 1, -1}}, "invalid viewport: device pixel ratio"},
      {{.viewport = StyleViewport{1e30, 1, 1e10}}, "invalid viewport: physical dimensions overflow f32"},
      {{.viewport = StyleViewport::of_content_box(-5, NAN)}, ""},
      {{.options = {.line_height_override = -0.5}},
       configuration + "line height override must be finite and non-negative"},
      {{.options = {.line_height_override = -0.0}}, ""},
      {{.options = {.font_family_override = "serif; color: red"}}, bad_families},
      {{.options = {.font_family_override = ""}}, bad_families},
  };
  for (const auto& [chapter, message] : cases) EXPECT_EQ(StyledChapter(chapter).error(), message);
}

TEST(Styler, GivesAChapterBeyondRepairEmptyTables) {
  auto styler = make_styler({});
  // A default parse result has no source arena, so there are no nodes to style.
  const auto nothing = std::make_shared<const publication::ParseResult>();
  // The two entry points treat this differently: the one for loaded chapters succeeds with tables
  // of zero nodes, while the one for prepared chapters reports an error.
  EXPECT_EQ(styler.chapter_style_tables({"c", "c.xhtml", true, nothing}, {}, {}).value().layout.node_count(), 0U);
  EXPECT_EQ(styler.resolve_prepared_chapter_style("c.xhtml", *nothing, {}, {}).error().message(),
            "canonical source arena is missing");
}

TEST(Styler, RanksOverridesByWhetherTheyAreForced) {
  // The line height is important and the family is not, so the two overrides meet author rules of
  // different strength. There is no rule for <pre>.
  auto styler = make_styler({{"a.css", "p { line-height: 3 !important; font-family: Own }"}});
  // One flag forces both overrides or neither. The styler is shared by all the calls, so results
  // for forced and unforced options must not be mixed up in it. The font is returned by value, as
  // the chapter it is read from is gone when the lambda returns.
  const auto font = [&](std::string_view id, bool is_forced) {
    return StyledChapter(styler, {.body = R"(<p id="p"/><pre id="pre"/>)",
                                  .options = {20, 1.2, is_forced, "'A\"}',serif", is_forced}})
        .inline_style(id)
        .font;
  };
  // The quoted family name contains a double quote and a closing brace. It has to arrive as a
  // single name and must not end the string or the rule early.
  const auto overriding = FontFamilies::make({NamedFontFamily{"A\"}"}, GenericFontFamily::Serif}).value();
  // When forced, 1.2 wins even over an important 3.
  EXPECT_EQ(font("p", true).line_height, LineHeight::number(1.2));
  EXPECT_EQ(font("p", true).families, overriding);
  // When not forced, the overrides give way to the author's rules, important or not.
  EXPECT_EQ(font("p", false).line_height, LineHeight::number(3));
  EXPECT_NE(font("p", false).families, overriding);
  // The publication says nothing about <pre>, so here even an unforced override applies.
  EXPECT_EQ(font("pre", false).families, overriding);
  // The element takes the full root size of 20px, without the reduction that is common for
  // monospaced text.
  EXPECT_EQ(font("pre", false).size.value(), 20);
}

TEST(Styler, SharesNothingThatDiffersBetweenChaptersOrLayouts) {
  auto styler = make_styler({{"a.css", "p { width: 50vw } @media (min-width: 1000px) { p { clear: both } }"}});
  // The widths 400 and 1200 come up again after many others, so an old result has to be either
  // kept correctly or worked out anew. They also lie on both sides of the 1000px media query.
  for (const double width : {400, 1200, 100, 200, 300, 500, 600, 700, 800, 900, 1200, 400}) {
    const StyledChapter chapter(styler, {.viewport = StyleViewport{width, 600}});
    // 50vw is half of the viewport width, so each round has a length of its own.
    EXPECT_EQ(chapter.layout_style().width.as_length(), width / 2);
    EXPECT_EQ(chapter.layout_style().clear == Clear::Both, width >= 1000);
  }
  // Both chapters have the same text and differ only in their folder, so a cache that went by the
  // text alone would give the second one the URLs of the first.
  for (const std::string folder : {"one/", "two/"}) {
    // One URL comes from a style sheet and the other from a style attribute, and both must be
    // resolved against the chapter. The raw string has a delimiter of its own because the markup
    // contains a parenthesis followed by a quote.
    const StyledChapter chapter(styler, {.head = "<style>p { background: URL(i.png) }</style>",
                                         .body = R"x(<p id="x"/><i id="y" style="background: url(i.png)"/>)x",
                                         .path = folder + "c.xhtml"});
    for (const char* id : {"x", "y"}) {
      EXPECT_EQ(chapter.inline_style(id).paint.background_image.value().url.text(),
                "https://vesk.invalid/publication/" + folder + "i.png");
    }
  }
}

// The tables own all that they refer to, and neither the styler nor its caches keep anything of the chapter.
TEST(Styler, KeepsNothingOfAChapter) {
  // A weak pointer does not keep the arena alive, so it can tell afterwards whether anything else
  // does.
  std::weak_ptr<const source::SourceArena> arena;
  std::size_t paragraph = 0;
  // The styler and the chapter exist only inside this lambda. When it returns, both are destroyed
  // and the tables alone are left.
  const StyleTables tables = [&] {
    auto styler = make_styler({{"a.css", "p { font-family: Own, serif; background: url(i.png) }"}});
    const auto chapter =
        publication::parse_xhtml_with_source(
            R"(<html xmlns="http://www.w3.org/1999/xhtml"><body><p style="color: red"/></body></html>)")
            .value();
    arena = chapter.source;
    // The empty paragraph is the last node of the document. Its index is taken now, as the arena
    // cannot be asked later.
    paragraph = chapter.source->node_count() - 1;
    return styler.resolve_prepared_chapter_style("c.xhtml", chapter, StyleViewport{400, 600}, {}).value();
  }();
  EXPECT_TRUE(arena.expired());
  // The table first gives the style index of the node and then the style at that index. What
  // follows reads strings and lists after their sources are gone: the family and the URL came from
  // the styler's sheet, the color from the chapter.
  const InlineFormattingStyle& style = tables.inline_styles[tables.inline_styles.node_style(paragraph).value()];
  EXPECT_EQ(style.font.families,
            FontFamilies::make({NamedFontFamily{"Own", FamilyNameSyntax::Identifiers}, GenericFontFamily::Serif}));
  EXPECT_EQ(style.paint.background_image.value().url.text(), "https://vesk.invalid/publication/i.png");
  EXPECT_EQ(style.paint.color, AbsoluteColor::srgb(1, 0, 0));
}

TEST(Styler, AppliesTheBuiltInSheetToXhtmlAlone) {
  const StyledChapter chapter(
      {.body = R"(<h1 id="h1"><a id="a" href="#"><ruby><rt id="rt"/><rp id="rp"/></ruby></a></h1>
      <ol id="rtl" dir="rtl"><li id="li"><ul id="nested"/></li></ol><table><tr><td id="td"/></tr></table>
      <div style="writing-mode: vertical-rl"><p id="vertical"/></div><p xmlns="urn:other" id="foreign"/>)"});
  EXPECT_EQ(chapter.inline_style("h1").font.weight.value(), 700);
  // The heading has a font size of 2em, which is 32px, and a margin of 0.67em of that: 32 * 0.67 =
  // 21.44.
  EXPECT_FLOAT_EQ(chapter.layout_style("h1").margin.top.as_length().value(), 21.44F);
  EXPECT_EQ(chapter.inline_style("a").paint.color, AbsoluteColor::srgb(0, 0, 238 / 255.0F));
  // Ruby text has half the size of the text around it, and inside the heading that is half of
  // 32px.
  EXPECT_EQ(chapter.inline_style("rt").font.size.value(), 16);
  EXPECT_EQ(chapter.layout_style("rp").display.outside, LayoutDisplayOutside::None);
  // The list is indented at its start, which is the right side in right-to-left text.
  EXPECT_EQ(chapter.layout_style("rtl").padding.right.value, px(40));
  EXPECT_EQ(chapter.layout_style("li").list_style_type, ListStyleType::Decimal);
  // A list inside another list has no margins of its own.
  EXPECT_EQ(chapter.layout_style("nested").margin, kZeroMargins);
  EXPECT_EQ(chapter.layout_style("td").cell_vertical_align, CellVerticalAlign::Middle);
  EXPECT_EQ(chapter.layout_style("td").border_spacing.horizontal.value(), 2);
  // Vertical text on a horizontal page: its block margins stand on the right and the left, where layout sees them.
  EXPECT_EQ(chapter.layout_style("vertical").margin.right.as_length(), 16);
  EXPECT_EQ(chapter.layout_style("vertical").margin.top.as_length(), 0);
  // This element is called p too, but it is in another namespace, so the built-in rules do not
  // match it and it stays inline.
  EXPECT_EQ(chapter.layout_style("foreign").display.outside, LayoutDisplayOutside::Inline);
}

// Covers how the URLs of a face are matched to files and how its descriptors are read.
TEST(FontFaces, AreMatchedToFontResources) {
  // The first sheet begins with a UTF-8 byte order mark, which must not spoil its first rule. The
  // face inside @media print is taken like any other, whatever the medium.
  auto styler = make_styler({{"Styles/a.css",
                              "\xEF\xBB\xBF"
                              R"(
      @font-face { font-family: First; src: local(x), url(../Fonts/B.ttf?v=2#iefix), url(../c.ttf); font-weight: bold;
                   font-stretch: 50% 200% }
      @font-face { font-family: Local; src: local(x) }
      @font-face { src: url(../c.ttf) }
      @font-face { font-family: Remote; src: url(HTTP://x/../../../c.ttf) }
      @font-face { font-family: Case; src: url(../fonts/b.ttf) })"},
                             {"b.css", R"(@media print { @font-face {
        font-family: "Se cond"; src: url("c.ttf"); font-style: oblique 10deg; font-weight: 100 900 } }
      @font-face { font-family: Third; src: url(c.ttf); font-weight: 300; font-stretch: Semi-Condensed }
      @font-face { font-family: Fourth; src: url(c.ttf); font-stretch: 150% }
      @font-face { font-family: Fifth; src: url(c.ttf); font-stretch: 50% 50% })"}});
  // The first two names both end in Fonts/B.ttf as text, but only the second does so from a folder
  // boundary.
  std::vector<publication::LoadedBinaryResource> fonts(3);
  fonts[0].href = "MyFonts/B.ttf";
  fonts[1].href = "OEBPS/Fonts/B.ttf";
  fonts[2].href = "c.ttf";
  // First lists its files in the order of its sources: ../Fonts/B.ttf without query and fragment
  // is file 1, and ../c.ttf is file 2. The fourth member numbers the faces across both sheets, and
  // it jumps from 0 to 3 because faces that found no file can use up a number. A range of two
  // different weights or widths gives no single value, while 50% 50% counts as 50 and
  // semi-condensed as 87.5.
  const std::vector<ResolvedFontFaceSource> expected = {{"First", std::nullopt, {1, 2}, 0, 700},
                                                        {"Se cond", "oblique 10deg", {2}, 3, std::nullopt},
                                                        {"Third", std::nullopt, {2}, 4, 300, 87.5F},
                                                        {"Fourth", std::nullopt, {2}, 5, std::nullopt, 150.0F},
                                                        {"Fifth", std::nullopt, {2}, 6, std::nullopt, 50.0F}};
  EXPECT_EQ(styler.font_face_sources(fonts), expected);
}

// CSS Fonts 4 §4.3: a source of a format or technology that no face is read from, or one that the book lacks, is passed
// over; every other is kept, for when a file turns out to be damaged.
TEST(FontFaces, TakeTheFirstSourceThatCanBeRead) {
  auto styler = make_styler({{"a.css", R"(
      @font-face { font-family: A; src: url(a.eot?#iefix) format("embedded-opentype"), url(a.woff) format("woff") }
      @font-face { font-family: B; src: url(missing.woff2) format("woff2"), url(b.otf) }
      @font-face { font-family: C; src: url(a.woff#c) format(svg), url(a.eot) format("EOT"), url(b.otf) format(opentype) }
      @font-face { font-family: D; src: url(a.eot) format("embedded-opentype"), url(missing.ttf) }
      @font-face { font-family: E; src: url(a.woff2) format("woff2"), url(b.otf) }
      @font-face { font-family: F; src: url(a.woff) tech(color-SVG), url(b.otf) tech(Features-OpenType, features-aat) }
      @font-face { font-family: G; src: url(a.woff) tech(incremental), url(b.otf) tech(features-opentype, palettes) }
      @font-face { font-family: H; src: url(a.woff) tech(nonsense), url(a.woff2) format(woff2) tech() })"}});
  // These are all the files that the book has, so missing.woff2 and missing.ttf find nothing.
  std::vector<publication::LoadedBinaryResource> fonts(4);
  fonts[0].href = "a.eot";
  fonts[1].href = "a.woff";
  fonts[2].href = "b.otf";
  fonts[3].href = "a.woff2";
  // E keeps both of its files, in source order. D finds none but still takes number 3, so E has
  // number 4. In F both technologies of the second source are accepted, in any letter case. In G
  // one that is not accepted, palettes, rules out its source although features-opentype stands
  // beside it, so G is not listed, and neither is H.
  const std::vector<ResolvedFontFaceSource> expected = {{"A", std::nullopt, {1}, 0, std::nullopt},
                                                        {"B", std::nullopt, {2}, 1, std::nullopt},
                                                        {"C", std::nullopt, {2}, 2, std::nullopt},
                                                        {"E", std::nullopt, {3, 2}, 4, std::nullopt},
                                                        {"F", std::nullopt, {2}, 5, std::nullopt}};
  EXPECT_EQ(styler.font_face_sources(fonts), expected);
}

// A URL and a manifest href name one file whether they escape its characters or not.
TEST(FontFaces, AreFoundByTheirDecodedPaths) {
  std::vector<publication::LoadedBinaryResource> fonts(3);
  // The first name is escaped and the second is not, and the cases look for each in both ways.
  fonts[0].href = "my%20font.woff";
  fonts[1].href = "Fonts/my font.woff";
  fonts[2].href = "f.woff";
  const struct {
    // Put into url() as it is, so a case that needs quotes brings its own.
    std::string_view url;
    // Left empty when the face finds no file. Escapes are decoded exactly once: %2520 becomes %20
    // and not a space, so it matches nothing. A broken escape spoils a path, as in f%2, but not a
    // query, which is dropped. Letter case counts, so F.woff is not f.woff.
    std::vector<std::size_t> found;
  } cases[] = {
      {R"("../my font.woff")", {0}},
      {"../my%20font.woff", {0}},
      {"../Fonts/my%20font.woff", {1}},
      {R"("../Fonts/my font.woff")", {1}},
      {"../f%2Ewoff", {2}},
      {"../f%2ewoff?x=%zz", {2}},
      {"../F.woff", {}},
      {"../my%2520font.woff", {}},
      {"../f%2", {}},
  };
  for (const auto& [url, found] : cases) {
    // The doubled braces are literal ones for fmt. The sheet lies in css/, so the ../ of each URL
    // leads to the root of the publication.
    auto styler = make_styler({{"css/a.css", fmt::format("@font-face {{ font-family: A; src: url({}) }}", url)}});
    const auto sources = styler.font_face_sources(fonts);
    // A face without a file is not listed at all, so an empty result has to be handled before the
    // first face is read.
    EXPECT_EQ(sources.empty() ? std::vector<std::size_t>() : sources.at(0).font_indices, found) << url;
  }
}

// The faces of <style> elements come after those of the publication's sheets, in the order of their chapters. A
// <style> element that is not read for its own chapter declares none.
TEST(FontFaces, AreDeclaredInStyleElementsToo) {
  auto styler = make_styler({{"Styles/a.css", "@font-face { font-family: Linked; src: url(../Fonts/a.woff) }"}});
  std::vector<publication::LoadedBinaryResource> fonts(2);
  fonts[0].href = "Fonts/a.woff";
  fonts[1].href = "Fonts/b.woff2";
  using Source = publication::AuthorStylesheetSource;
  // A source with selection issues is one that was refused for its chapter.
  const auto style = [](std::string text, std::vector<std::string> issues = {}) {
    return Source{.kind = Source::Kind::Style, .content = std::move(text), .selection_issues = std::move(issues)};
  };
  // Every chapter also links the publication's sheet, after its own <style> elements. That sheet's
  // face must nevertheless be listed once, and before theirs.
  const auto chapter = [](std::string href, std::vector<Source> sources) {
    auto parse = std::make_shared<publication::ParseResult>();
    parse->stylesheets = std::move(sources);
    parse->stylesheets.push_back({.kind = Source::Kind::Link, .content = "../Styles/a.css"});
    return publication::ParsedLoadedChapterSource{"c", std::move(href), true, std::move(parse)};
  };
  const auto first = chapter("Text/one.xhtml", {style("@font-face { font-family: One; src: url(../Fonts/b.woff2) }")});
  // Of these three elements, the first has no face and the second is refused, so only the third
  // adds one.
  const auto second =
      chapter("Text/two.xhtml", {style("p { color: red }"),
                                 style("@font-face { font-family: Refused; src: url(../Fonts/a.woff) }", {"nested"}),
                                 style("@font-face { font-family: Two; src: url(../Fonts/a.woff) }")});
  // Holds pointers only, so both chapters must stay alive during the call. Their order here is the
  // order of their faces.
  const std::vector<const publication::ParsedLoadedChapterSource*> chapters = {&first, &second};
  // The refused face takes no number, so Two follows One directly. The URLs are resolved against
  // the chapter: ../Fonts/b.woff2 from the Text folder is file 1.
  const std::vector<ResolvedFontFaceSource> expected = {{"Linked", std::nullopt, {0}, 0, std::nullopt},
                                                        {"One", std::nullopt, {1}, 1, std::nullopt},
                                                        {"Two", std::nullopt, {0}, 2, std::nullopt}};
  EXPECT_EQ(styler.font_face_sources(fonts, chapters), expected);
}

TEST(FontFaces, HaveTheirStylesAndFamilyListsRead) {
  EXPECT_EQ(normalized_font_style(std::nullopt), "normal");
  // Space around the value, letter case and the angle are all ignored.
  EXPECT_EQ(normalized_font_style(" Oblique 10deg"), "oblique");
  EXPECT_EQ(normalized_font_style("italic"), "italic");
  // The keyword has to match as a whole, and a value that is not known counts as normal.
  EXPECT_EQ(normalized_font_style("italics"), "normal");
  // Quotes protect commas, spaces and the other kind of quote. The empty item between two commas
  // is skipped, a backslash makes the comma after it part of the name, and a backslash at the very
  // end stands for itself.
  EXPECT_THAT(parse_font_family_list(R"("Old  Style" , 'A, "B',, c\,d, e\)"),
              ::testing::ElementsAre("Old  Style", "A, \"B", "c,d", "e\\"));
}

// Styles every chapter and gives the first failure, if there is one.
std::string style_book(const std::string& name) {
  auto book = publication::open_document_with_chapter_loading_owned(testing::read_book(name)).value();
  // One styler serves the whole book, as in reading, so its caches are carried from chapter to
  // chapter.
  PublicationStyler styler(book.stylesheets());
  for (std::size_t position = 0; position < book.chapters().size(); ++position) {
    const auto chapter = book.parsed_chapter(position).value();
    const auto tables = styler.chapter_style_tables(*chapter, {390, 844}, {});
    if (!tables) return tables.error().message;
    // The body is displayed in these chapters, so it must have a record in both tables. A missing
    // one is reported without stopping the loop.
    const std::size_t body = chapter->parse->body_source_node.value().index;
    EXPECT_TRUE(tables->layout.node_style(body) && tables->inline_styles.node_style(body)) << name << chapter->href;
  }
  return "";
}

TEST(RealBooks, GetBothTablesForEveryChapter) {
  VESK_SKIP_WITHOUT_BOOKS();
  for (const std::string& name : testing::book_names()) EXPECT_EQ(style_book(name), "") << name;
}

TEST(RealBooks, AreRefusedWithTheChapterAndTheReason) {
  VESK_SKIP_WITHOUT_BOOKS();
  const struct {
    // The book is a name without folder and extension, the chapter is its href within the book,
    // and the reason is the end of the message.
    std::string book, chapter, reason;
  } cases[] = {
      {"fonts-verse-waste-land", "wasteland-content.xhtml",
       R"(the style sheet "wasteland-night.css" is not applied, because its alternate stylesheet activation is not )"
       "modeled"},
      {"ja-vertical-kusamakura", "xhtml/表紙.xhtml",
       R"(the style sheet "../css/horizontal.css" is not applied, because its alternate stylesheet activation is not )"
       "modeled"},
      {"long-chapter-childrens-literature", "nav.xhtml", "a backslash escape in CSS is not read"},
  };
  for (const auto& [book, chapter, reason] : cases) {
    // The message is built in layers: the chapter that failed, the step that rejected it and the
    // reason. Comparing it whole also shows that the chapters before this one were styled without
    // failure.
    EXPECT_EQ(style_book("refused/" + book + ".epub"), "style resolution failed for chapter \"" + chapter +
                                                           "\": stylesheet source selection rejected: " + reason);
  }
}

}  // namespace
}  // namespace vesk::style
