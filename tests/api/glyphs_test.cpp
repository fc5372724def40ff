// Lines as a reader sees them: every glyph drawn inside its page, and every word on one page, once.
#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "api/session.h"
#include "api/stray_glyphs.h"

namespace vesk::host {
namespace {

const Layout kNarrowPage{.viewport_width = 220, .viewport_height = 400};

std::vector<std::string> words_in(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST(Glyphs, StayInsideThePageWhereAnElementStartsALine) {
  // The first line of each is the smallest case; the rest let each case meet a line that is nearly full.
  constexpr std::string_view kVerse =
      "I raise the present on the past, and more, and draw the future out of what has gone before";
  const struct {
    std::string_view why, css, body;
  } cases[] = {
      {"padding after a break", "", "<p>First line<br/><span style='padding-left:3em'>{}</span></p>"},
      {"margin, border and padding after a break", "",
       "<p>First line<br/><span style='margin-left:1em;border-left:1em solid;padding-left:1em'>{}</span></p>"},
      {"after a preserved line feed", "",
       "<p style='white-space:pre-line'>First line\n<span style='padding-left:3em'>{}</span></p>"},
      {"aligned right", "", "<p style='text-align:right'>First line<br/><span style='padding-left:3em'>{}</span></p>"},
      {"justified", "", "<p style='text-align:justify'>First line<br/><span style='padding-left:3em'>{}</span></p>"},
      {"verse with a hanging indent", "p > span { display: block; padding-left: 1em; text-indent: -1em }",
       "<p><span>First line</span><br/><span>{}</span><br/><span>{}</span></p>"},
      {"around a child", "span { padding-left: 2em }",
       "<p>First line<br/><span>I raise <em>the present</em> on the past, and "
       "more, and <em>draw</em> the future out of what has gone "
       "before</span></p>"},
  };
  for (const auto& [why, css, body] : cases) {
    SCOPED_TRACE(why);
    const std::string chapter = fmt::format(fmt::runtime(body), kVerse, kVerse);
    const Bytes epub = testing::BookBuilder()
                           .stylesheet("a.css", fmt::format("body, p {{ margin: 0; font-size: 16px }} {}", css))
                           .chapter("a.xhtml", chapter)
                           .build();
    BookReader reader = ok(BookReader::open(epub, serif_face(), kNarrowPage));
    std::string shown;
    std::vector<StrayGlyph> strays;
    do {
      for (const Page& page : reader.visible().pages) shown += page.text + ' ';
      std::ranges::move(stray_glyphs(reader.visible()), std::back_inserter(strays));
    } while (ok(reader.turn(Direction::Next)));
    EXPECT_THAT(strays, ::testing::IsEmpty());

    // The tags stand between words.
    std::string text;
    for (bool in_tag = false; const char c : chapter) {
      in_tag = c == '<' || (in_tag && c != '>');
      text += in_tag || c == '>' ? ' ' : c;
    }
    EXPECT_EQ(words_in(shown), words_in(text));
  }
}

// An outside marker of a list without padding hangs into the page's margin, where a reader sees it; with no margin
// it lies past the page's side, as the CSS puts it.
TEST(Glyphs, AMarkerThatHangsPastItsListShowsInTheMargin) {
  const Bytes epub = testing::BookBuilder()
                         .stylesheet("a.css", "body { margin: 0 } ol { padding-left: 0 }")
                         .chapter("a.xhtml", "<ol><li>one</li><li>two</li></ol>")
                         .build();
  const auto strays_with_margin = [&](double margin) {
    const Layout layout{.viewport_width = 220, .viewport_height = 400, .margin_right = margin, .margin_left = margin};
    BookReader reader = ok(BookReader::open(epub, serif_face(), layout));
    return stray_glyphs(reader.visible());
  };
  EXPECT_THAT(strays_with_margin(24), ::testing::IsEmpty());
  EXPECT_THAT(strays_with_margin(0), ::testing::Not(::testing::IsEmpty()));
}

}  // namespace
}  // namespace vesk::host
