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

// The faces of Tinos Italic, whole and unpacked, packed as WOFF and WOFF2, and cut short; and a CFF face.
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
      {"url(cut.woff), url(f.woff)", pinned},
  };
  for (const auto& [sources, width] : cases) EXPECT_DOUBLE_EQ(word_width(book_with_faces(sources)), width) << sources;
}

TEST(BookFaces, AreDeclaredInStyleElementsToo) {
  const double italic = word_width(book_with_faces("url(f.ttf)"));
  const std::string style = "<style>@font-face { font-family: Book; src: url(f.woff2) }</style>";
  EXPECT_DOUBLE_EQ(word_width(book_with_faces("", style)), italic);
}

// A packed face is known by the bytes that the book holds, not by what they unpack to.
TEST(BookFaces, AreNamedByTheBytesOfTheirFile) {
  const Bytes& woff2 = *font_bytes(TinosItalicWoff2);
  const Session session(book_with_faces("url(f.woff2)"));
  const std::string digest = PinnedFace(woff2).family().substr(std::string_view("__VeskPinned_").size());
  EXPECT_THAT(session.first().fonts,
              ::testing::ElementsAre(FontRef{"Book", "f.woff2", "normal", 400, digest.substr(0, 16), woff2.size()}));
}

}  // namespace
}  // namespace vesk::host
