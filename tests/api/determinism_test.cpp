// The same book, fonts and request give the same bytes, whatever the process has done before and whatever its locale.
#include <clocale>
#include <locale>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "api/session.h"
#include "support/test_fonts.h"

namespace vesk::host {
namespace {

using testing::font_bytes;
using testing::TestFont;

// Decimal commas and grouped thousands, as many locales write numbers.
class CommaDecimals : public std::numpunct<char> {
 protected:
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The one char of value 3 makes groups of three digits, repeated leftwards, so 1234.5 is written
  // as 1.234,5.
  std::string do_grouping() const override { return "\3"; }
};

// Fractions everywhere, two fonts of the book, an image, a table, a float, a list and a vertical chapter.
Bytes varied_book() {
  // Each paragraph holds this sentence three times and there are twelve paragraphs, so the first
  // chapter alone runs over several spreads.
  const std::string words = "Justified text with fractions, kerning (AV, To), a ligature ﬁ and numbers 1234.5. ";
  std::string body;
  for (int paragraph = 0; paragraph < 12; ++paragraph) body += "<p>" + words + words + words + "</p>";
  return testing::BookBuilder()
      .resource("sans.ttf", "font/ttf", *font_bytes(TestFont::Arimo))
      .resource("ja.ttf", "font/ttf", *font_bytes(TestFont::IpaexMincho))
      .image("p.png", 7, 3)
      .stylesheet("a.css", R"(@font-face { font-family: Sans; src: url(sans.ttf) }
                               @font-face { font-family: Mincho; src: url(ja.ttf) }
                               body { font-size: 13.7px; line-height: 1.43; text-align: justify }
                               p { text-indent: 1.5em; margin: 0.37em 0; letter-spacing: 0.013em }
                               h1 { font-family: Sans; font-size: 1.618em; word-spacing: 0.33px }
                               .f { float: right; width: 33.3%; margin: 0 0 0.5em 0.7em; border: 0.6px solid }
                               td { padding: 0.15em 0.4em; width: 27.5% }
                               .v { writing-mode: vertical-rl; font-family: Mincho })")
      .chapter("a.xhtml",
               R"(<h1>A title in <em>the</em> book's own sans</h1><div class="f">A float that takes a third.</div>)" +
                   body + R"(<ol start="7"><li>one</li><li>two</li></ol><img src="p.png" style="width: 40.5%"/>)" +
                   R"(<table><tr><td>1.5</td><td>2.25</td></tr><tr><td colspan="2">three</td></tr></table>)")
      .chapter("b.xhtml", R"(<div class="v"><p>縦書きの文章です。「括弧」と、句読点。</p><p>)" + words + "</p></div>")
      .build();
}

using Spreads = std::vector<std::pair<Bytes, std::vector<Page>>>;

// What the host sees of each spread of the whole book: its display list and its pages.
Spreads read_whole_book(ByteView epub) {
  // Few of these sizes are whole, so positions carry fractions: the width between the margins is
  // 613.5 - 33.1 - 27.3 = 553.1.
  const Layout layout{.viewport_width = 613.5,
                      .viewport_height = 411.25,
                      .margin_top = 31.5,
                      .margin_right = 27.3,
                      .margin_bottom = 29.7,
                      .margin_left = 33.1,
                      .root_font_size = 17.5,
                      .render_ratio = 1.75};
  // Each call opens a reader of its own, so two reads share only what the process itself keeps.
  BookReader reader = ok(BookReader::open(epub, serif_face(), layout));
  // The book is laid out to its end before anything is recorded, then turned back until no
  // previous spread is left, so that recording starts at the first one.
  ok(reader.lay_out_whole_book());
  while (reader.visible().previous != Navigation::Terminal) ok(reader.turn(Direction::Previous));
  Spreads spreads;
  // The spread in view is stored before the turn, so the first is included; a turn that finds no
  // next spread ends the loop.
  do {
    spreads.emplace_back(reader.visible().display_list.bytes, reader.visible().pages);
  } while (ok(reader.turn(Direction::Next)));
  return spreads;
}

TEST(Determinism, TheSameRequestGivesTheSameBytes) {
  const Bytes book = varied_book();
  const Spreads first = read_whole_book(book);
  // Two empty or very short results would be equal without proving much.
  ASSERT_GT(first.size(), 3U);
  EXPECT_TRUE(first == read_whole_book(book)) << "twice in one process";

  // A null argument only asks for the current locale. The answer is copied because a later
  // setlocale may overwrite the buffer it points to.
  const std::string c_locale = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
  // The new locale owns the facet and deletes it. The previous global locale comes back as the
  // result and is kept for restoring.
  const std::locale cpp_locale = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  // A stream takes the global locale when it is constructed, so this text witnesses that the
  // commas were in force during the read below.
  const std::string written = (std::ostringstream() << 1234.5).str();
  const Spreads localised = read_whole_book(book);
  // Both locales are restored before the checks, since a failed ASSERT returns at once and would
  // leave them to later tests. The C locale goes last because setting a named C++ locale also sets
  // the C one.
  std::locale::global(cpp_locale);
  std::setlocale(LC_ALL, c_locale.c_str());
  ASSERT_EQ(written, "1.234,5");
  EXPECT_TRUE(first == localised) << "under a locale with decimal commas";
}

}  // namespace
}  // namespace vesk::host
