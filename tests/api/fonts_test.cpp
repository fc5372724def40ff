// A book's own faces, as it packs them and as its style sheets name them.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <string_view>

#include <fmt/core.h>

#include "api/session.h"
#include "support/test_fonts.h"

namespace vesk::host {
namespace {

using testing::font_bytes;
using enum testing::TestFont;

constexpr std::string_view kWord = "minimum";

// WOFF2 files that the decoder refuses: a damaged stream, one cut short, and one without tables.
Bytes damaged_woff2(std::string_view how) {
  Bytes font = *font_bytes(TinosItalicWoff2);
  if (how == "stream") {
    for (std::size_t at = font.size() / 2; at < font.size() / 2 + 64; ++at) font[at] ^= 0x5A;
  } else if (how == "cut") {
    font.resize(font.size() / 2);
  } else {
    font[12] = font[13] = 0;  // the number of tables
  }
  return font;
}

// The faces of Tinos Italic, whole and unpacked, packed as WOFF and WOFF2, cut short or damaged; and a CFF face.
testing::BookBuilder book_with_faces(std::string_view sources, std::string_view body = {}) {
  const Bytes& woff = *font_bytes(TinosItalicWoff);
  const std::string css = sources.empty() ? "" : fmt::format("@font-face {{ font-family: Book; src: {} }}", sources);
  return testing::BookBuilder()
      .resource("f.ttf", "font/ttf", *font_bytes(TinosItalic))
      .resource("f.woff", "font/woff", woff)
      .resource("f.woff2", "font/woff2", *font_bytes(TinosItalicWoff2))
      .resource("f.otf", "font/otf", *font_bytes(NotoSerifCjkOtf))
      .resource("f.eot", "application/vnd.ms-fontobject", "not a face at all")
      .resource("cut.woff", "font/woff", std::span(woff).first(woff.size() / 2))
      .resource("stream.woff2", "font/woff2", damaged_woff2("stream"))
      .resource("cut.woff2", "font/woff2", damaged_woff2("cut"))
      .resource("empty.woff2", "font/woff2", damaged_woff2("empty"))
      .stylesheet("a.css", css + " body, p { margin: 0; font-size: 32px; font-family: Book, serif }")
      .chapter("a.xhtml", fmt::format("{}<p>{}</p>", body, kWord));
}

// The glyphs of the word lie as wide as the face that draws them makes them.
double word_width(const testing::BookBuilder& book) {
  const Session session(book);
  const std::vector<Hit>& hits = session.first().pages.at(0).hits;
  const auto word = std::ranges::find(hits, kWord, &Hit::text);
  return word == hits.end() ? 0 : word->rect.width;
}

TEST(BookFaces, DrawTheFirstSourceThatTheBookHoldsAndCanBeRead) {
  const double italic = word_width(book_with_faces("url(f.ttf)"));
  const double pinned = word_width(book_with_faces(""));
  const double cff = word_width(book_with_faces("url(f.otf)"));
  ASSERT_GT(italic, 0);
  ASSERT_GT(pinned, 0);
  EXPECT_GT(std::abs(italic - pinned), 1);
  EXPECT_GT(std::abs(cff - pinned), 1);
  EXPECT_GT(std::abs(cff - italic), 1);

  const struct {
    std::string_view sources;
    double width;
  } cases[] = {
      {"url(f.woff)", italic},
      {"url(f.woff2)", italic},
      {R"(url(f.eot?#iefix) format("embedded-opentype"), url(f.woff) format("woff"))", italic},
      {R"(url(gone.woff2) format("woff2"), url(f.woff2))", italic},
      {R"(local(Tinos), url(f.woff#a) format("svg"), url(f.otf) format("opentype"), url(f.woff))", cff},
      {"url(f.eot)", pinned},
      {"url(https://example.invalid/f.woff2), url(f.woff2)", italic},
      {"url(cut.woff)", pinned},
      // A source that cannot be used leaves the rule to the next one.
      {"url(cut.woff), url(f.woff)", italic},
      {"url(stream.woff2), url(f.ttf)", italic},
      {"url(cut.woff2), url(f.ttf)", italic},
      {"url(empty.woff2), url(f.ttf)", italic},
      {"url(f.eot), url(cut.woff), url(f.otf)", cff},
      {"url(f.otf) tech(color-SVG), url(f.woff)", italic},
      {"url(f.otf) tech(features-opentype, incremental), url(f.woff)", italic},
      {"url(f.otf) tech(unknown), url(f.woff)", italic},
      {"url(f.otf) tech(features-opentype), url(f.woff)", cff},
  };
  for (const auto& [sources, width] : cases) EXPECT_DOUBLE_EQ(word_width(book_with_faces(sources)), width) << sources;
}

// Files are found by their paths with escapes decoded, and under every name that books give the type of a font.
TEST(BookFaces, AreFoundByTheirDecodedPathsAndAnyNameOfTheirType) {
  const double italic = word_width(book_with_faces("url(f.ttf)"));
  const double pinned = word_width(book_with_faces(""));
  const struct {
    std::string_view manifest_href, file, media_type, url;
    double width;
  } cases[] = {
      {"my%20font.ttf", "my font.ttf", "font/ttf", R"(url("../my font.ttf"))", italic},
      {"my font.ttf", "my font.ttf", "font/ttf", "url(../my%20font.ttf)", italic},
      {"f.ttf", "f.ttf", "font/ttf", "url(../f%2Ettf)", italic},
      {"f.ttf", "f.ttf", "font/ttf", "url(../F.ttf)", pinned},
      {"f.ttf", "f.ttf", "FONT/TTF", "url(../f.ttf)", italic},
      {"f.ttf", "f.ttf", "application/x-font-truetype", "url(../f.ttf)", italic},
      {"f.ttf", "f.ttf", "font/collection", "url(../f.ttf)", italic},
      {"f.ttf", "f.ttf", "text/plain", "url(../f.ttf)", pinned},
  };
  for (const auto& [manifest_href, file, media_type, url, width] : cases) {
    const auto book =
        testing::BookBuilder()
            .manifest_item(manifest_href, media_type)
            .file(fmt::format("OEBPS/{}", file), as_text(*font_bytes(TinosItalic)))
            .stylesheet("css/a.css", fmt::format("@font-face {{ font-family: Book; src: {} }} body, p {{ "
                                                 "margin: 0; font-size: 32px; font-family: Book, serif }}",
                                                 url))
            .chapter("a.xhtml", fmt::format("<p>{}</p>", kWord));
    EXPECT_DOUBLE_EQ(word_width(book), width) << manifest_href << " " << media_type << " " << url;
  }
}

// A chapter's sheets are found by their decoded paths too, whether it links them or they import each other.
TEST(BookFaces, AreSetByTheSheetsThatChaptersLinkWithEscapes) {
  const double italic = word_width(book_with_faces("url(f.ttf)"));
  const double pinned = word_width(book_with_faces(""));
  const std::string face = "@font-face { font-family: Book; src: url(f.ttf) } body, p { margin: 0; font-size: 32px }";
  const std::string setting = "p { font-family: Book, serif }";
  const struct {
    std::string_view manifest_href, link, imported;
    double width;
  } cases[] = {
      {"my%20sheet.css", "my sheet.css", "", italic},
      {"my sheet.css", "my%20sheet.css", "", italic},
      {"my sheet.css", "base.css", "my%20sheet.css", italic},
      {"my%20sheet.css", "base.css", "my sheet.css", italic},
      {"my sheet.css", "base.css", "", pinned},
  };
  for (const auto& [manifest_href, link, imported, width] : cases) {
    const std::string base = imported.empty() ? "" : fmt::format(R"(@import "{}";)", imported);
    const auto book =
        testing::BookBuilder()
            .resource("f.ttf", "font/ttf", *font_bytes(TinosItalic))
            .stylesheet("face.css", face)
            .resource("base.css", "text/css", base)
            .manifest_item(manifest_href, "text/css")
            .file("OEBPS/my sheet.css", setting)
            .raw_chapter("b.xhtml", testing::xhtml_document(fmt::format("<p>{}</p>", kWord),
                                                            fmt::format(R"(<link rel="stylesheet" href="face.css"/>)"
                                                                        R"(<link rel="stylesheet" href="{}"/>)",
                                                                        link)));
    EXPECT_DOUBLE_EQ(word_width(book), width) << manifest_href << " " << link << " " << imported;
  }
}

// Tinos and Arimo, which both say they are regular, and Tinos Bold, under rules of family Book.
testing::BookBuilder book_with_rules(std::string_view rules, std::string_view paragraph) {
  return testing::BookBuilder()
      .resource("tinos.ttf", "font/ttf", *font_bytes(Tinos))
      .resource("arimo.ttf", "font/ttf", *font_bytes(Arimo))
      .resource("bold.ttf", "font/ttf", *font_bytes(TinosBold))
      .stylesheet("a.css", fmt::format("{} body, p {{ margin: 0; font-size: 32px; font-family: Book, serif }}", rules))
      .chapter("a.xhtml", fmt::format("<p>{}</p>", paragraph));
}

std::string rule(std::string_view descriptors, std::string_view file) {
  return fmt::format("@font-face {{ font-family: Book; {} src: url({}) }}", descriptors, file);
}

// What a rule declares of its face decides which styles take it, whatever the file says; of two rules that declare the
// same face, the later wins. A synthesised bold or slant moves no glyph, so the word is as wide as its face makes it.
TEST(BookFaces, AreChosenByWhatTheirRulesDeclare) {
  const auto width_in = [](std::string_view file) { return word_width(book_with_rules(rule("", file), kWord)); };
  const double tinos = width_in("tinos.ttf");
  const double arimo = width_in("arimo.ttf");
  const double bold = width_in("bold.ttf");
  ASSERT_GT(std::abs(tinos - arimo), 1);
  ASSERT_GT(std::abs(tinos - bold), 1);
  ASSERT_GT(std::abs(arimo - bold), 1);

  const std::string b = fmt::format("<b>{}</b>", kWord);
  const std::string i = fmt::format("<i>{}</i>", kWord);
  const struct {
    std::string rules;
    std::string_view paragraph;
    double width;
  } cases[] = {
      {rule("", "tinos.ttf") + rule("font-weight: bold;", "arimo.ttf"), b, arimo},
      {rule("", "tinos.ttf") + rule("font-weight: bold;", "arimo.ttf"), kWord, tinos},
      {rule("", "bold.ttf") + rule("font-weight: 700;", "arimo.ttf"), b, arimo},
      {rule("font-weight: 400;", "bold.ttf") + rule("font-weight: 700;", "arimo.ttf"), kWord, bold},
      {rule("", "bold.ttf") + rule("", "tinos.ttf"), b, bold},
      {rule("", "tinos.ttf") + rule("font-style: italic;", "arimo.ttf"), i, arimo},
      {rule("", "tinos.ttf") + rule("font-style: oblique 10deg;", "arimo.ttf"), i, arimo},
      {rule("font-style: italic;", "arimo.ttf") + rule("", "tinos.ttf"), kWord, tinos},
      {rule("font-stretch: condensed;", "tinos.ttf") + rule("font-stretch: expanded;", "arimo.ttf"), kWord, tinos},
      {rule("font-stretch: 125%;", "tinos.ttf") + rule("", "arimo.ttf"), kWord, arimo},
      // The later of two rules that declare the same face wins.
      {rule("", "tinos.ttf") + rule("", "arimo.ttf"), kWord, arimo},
      {rule("", "arimo.ttf") + rule("", "tinos.ttf"), kWord, tinos},
      {rule("font-weight: bold;", "tinos.ttf") + rule("font-weight: 700;", "arimo.ttf"), b, arimo},
      // Unless the later serves other characters.
      {rule("unicode-range: U+0-FF;", "arimo.ttf") + rule("unicode-range: U+900-97F;", "tinos.ttf"), kWord, arimo},
      {rule("", "arimo.ttf") + rule("unicode-range: U+0-40;", "tinos.ttf"), kWord, arimo},
  };
  for (const auto& [rules, paragraph, width] : cases) {
    EXPECT_DOUBLE_EQ(word_width(book_with_rules(rules, paragraph)), width) << rules << " " << paragraph;
  }
}

// The font list names the faces that are drawn, with the attributes that choose them.
TEST(BookFaces, AreListedAsTheyWereChosen) {
  const Session session(book_with_rules(rule("", "tinos.ttf") + rule("font-weight: bold;", "arimo.ttf"),
                                        fmt::format("{0} <b>{0}</b>", kWord)));
  const std::vector<FontRef>& fonts = session.first().fonts;
  using Listed = std::pair<std::string, int>;
  const auto listed = [&](std::string_view href) {
    const auto found = std::ranges::find(fonts, href, &FontRef::href);
    return found == fonts.end() ? Listed() : Listed(found->style, found->weight);
  };
  EXPECT_EQ(listed("tinos.ttf"), Listed("normal", 400));
  EXPECT_EQ(listed("arimo.ttf"), Listed("normal", 700));

  // Of two faces alike, only the later is drawn, and only it is listed.
  const Session alike(book_with_rules(rule("", "arimo.ttf") + rule("", "tinos.ttf"), kWord));
  EXPECT_THAT(alike.first().fonts, ::testing::ElementsAre(::testing::Field(&FontRef::href, "tinos.ttf")));

  // Of two faces alike but for the characters that they serve, both are drawn, and each is listed with its ranges.
  using ::testing::ElementsAre;
  const Session ranged(book_with_rules(
      rule("unicode-range: U+0-FF;", "arimo.ttf") + rule("unicode-range: U+4??, u+0-5;", "tinos.ttf"), kWord));
  EXPECT_THAT(ranged.first().fonts,
              ElementsAre(::testing::Field(&FontRef::ranges, ElementsAre(CodeRange{0, 0xFF})),
                          ::testing::Field(&FontRef::ranges, ElementsAre(CodeRange{0, 5}, CodeRange{0x400, 0x4FF}))));
}

// Faces are the whole book's: a rule of one chapter's <style> element sets the text of every chapter.
TEST(BookFaces, AreSharedByTheWholeBook) {
  const double tinos = word_width(book_with_rules(rule("", "tinos.ttf"), kWord));
  const double arimo = word_width(book_with_rules(rule("", "arimo.ttf"), kWord));
  const auto chapter = [](std::string_view file) {
    return fmt::format("<style>{}</style><p>{}</p>", rule("", file), kWord);
  };
  const auto book =
      book_with_rules("", "").chapter("b.xhtml", chapter("tinos.ttf")).chapter("c.xhtml", chapter("arimo.ttf"));
  Session session(book);
  for (std::string_view chapter_href : {"b.xhtml", "c.xhtml"}) {
    const Artifact artifact = ok(session.request(Locator{.href = std::string(chapter_href)}));
    const auto word = std::ranges::find(artifact.pages.at(0).hits, kWord, &Hit::text);
    ASSERT_NE(word, artifact.pages.at(0).hits.end()) << chapter_href;
    EXPECT_DOUBLE_EQ(word->rect.width, arimo) << chapter_href;
    EXPECT_NE(word->rect.width, tinos);
  }
}

TEST(BookFaces, AreDeclaredInStyleElementsToo) {
  const double italic = word_width(book_with_faces("url(f.ttf)"));
  const std::string style = "<style>@font-face { font-family: Book; src: url(f.woff2) }</style>";
  EXPECT_DOUBLE_EQ(word_width(book_with_faces("", style)), italic);
}

// A packed face is known by the bytes that the book holds, not by what they unpack to. Its rule declares no style, so
// the face is what it says of itself.
TEST(BookFaces, AreNamedByTheBytesOfTheirFile) {
  const Bytes& woff2 = *font_bytes(TinosItalicWoff2);
  const Session session(book_with_faces("url(f.woff2)"));
  const std::string digest = PinnedFace(woff2).family().substr(std::string_view("__VeskPinned_").size());
  EXPECT_THAT(session.first().fonts,
              ::testing::ElementsAre(FontRef{"Book", "f.woff2", "italic", 400, digest.substr(0, 16), woff2.size()}));
}

}  // namespace
}  // namespace vesk::host
