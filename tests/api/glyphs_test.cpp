// Lines as a reader sees them: every glyph drawn inside its page, and every word on one page, once.
#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "api/session.h"
#include "api/stray_glyphs.h"
#include "base/utf8.h"
#include "support/repeat.h"
#include "support/test_fonts.h"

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

// Upright glyphs stand one below the other. A justified column spreads its glyphs to the foot and no further, though
// its last run is longer by what the spreading puts after the last glyph; a column that cannot break runs past it.
TEST(Glyphs, StandInsideTheColumnsOfVerticalText) {
  static const PinnedFace kFaces[] = {PinnedFace(*testing::font_bytes(testing::TestFont::NotoSerifCjk))};
  const std::string kText = testing::repeat("山路を登りながら、こう考えた。", 6);
  const struct {
    std::string_view why, p;
    std::string body;
    bool overflows;
  } cases[] = {
      {"justified", "text-align: justify", kText, false},
      {"justified with ruby", "text-align: justify",
       testing::repeat("山路を<ruby>登<rt>のぼ</rt></ruby>りながら、<ruby>考<rt>かんが</rt></ruby>えた。", 6), false},
      {"set loose", "letter-spacing: 0.4em", kText, false},
      {"unbroken", "white-space: nowrap", kText, true},
      {"unbroken and justified", "white-space: nowrap; text-align: justify", kText, true},
  };
  for (const auto& [why, p, body, overflows] : cases) {
    SCOPED_TRACE(why);
    const Bytes epub =
        testing::BookBuilder()
            .language("ja")
            .stylesheet("a.css", fmt::format("html {{ writing-mode: vertical-rl }} body, p {{ margin: 0; font-size: "
                                             "30px }} p {{ {} }}",
                                             p))
            .chapter("a.xhtml", fmt::format("<p>{}</p>", body))
            .build();
    BookReader reader = ok(BookReader::open(epub, kFaces, kNarrowPage));
    std::vector<StrayGlyph> strays;
    do {
      std::ranges::move(stray_glyphs(reader.visible()), std::back_inserter(strays));
    } while (ok(reader.turn(Direction::Next)));
    if (!overflows) {
      EXPECT_THAT(strays, ::testing::IsEmpty());
      continue;
    }
    ASSERT_THAT(strays, ::testing::Not(::testing::IsEmpty()));
    for (const StrayGlyph& glyph : strays) EXPECT_EQ(glyph.where, Stray::BelowTheFoot);
  }
}

// Every character of a base and of its annotation is drawn once, in lines and in columns: the page text reads the
// bases, and the texts drawn hold the annotations besides.
TEST(Glyphs, ShowEveryBaseAndAnnotationOfRubyOnce) {
  static const PinnedFace kFaces[] = {
      PinnedFace(*testing::font_bytes(testing::TestFont::Tinos)),
      PinnedFace(*testing::font_bytes(testing::TestFont::NotoSerifCjk), FontRole::Serif, "ja")};
  const struct {
    std::string_view body, bases, annotations;
  } cases[] = {
      {"<ruby>H<sub>2</sub>O<rt>water</rt></ruby> and <ruby>2H<sub>2</sub> + O<sub>2</sub><rt>hefty water</rt></ruby>",
       "H2O and 2H2 + O2", "water hefty water"},
      {"<ruby><rb>O</rb><rb>H</rb><rt>oxygen</rt><rt>hefty</rt></ruby>", "OH", "oxygen hefty"},
      {"<ruby>O<rt>oxygen</rt></ruby> <ruby>H<rt>hefty</rt></ruby>", "O H", "oxygen hefty"},
      {"<ruby><b>漢</b><i>字</i><rp>(</rp><rt>かん</rt><rt>じ</rt><rp>)</rp></ruby>", "漢字", "かんじ"},
      {"<ruby><rb>東</rb><rb>京</rb><rt>とう</rt><rt>きょう</rt><rtc>Tokyo</rtc></ruby>", "東京", "とうきょうTokyo"},
      {"<ruby>a<span style='color:red'>b</span><a href='#x'>c</a><rt>x</rt><rt>y</rt><rt>z</rt></ruby>", "abc", "xyz"},
      {"<ruby><rb>一</rb><rb>二</rb><rb>三</rb><rt>いち</rt></ruby>", "一二三", "いち"},
      // Longer than a line, or a column, of the page.
      {"<ruby>one <b>two</b> three <i>four</i> five <sub>six</sub> seven eight nine ten eleven twelve thirteen "
       "fourteen fifteen<rt>a b c d e f g h i j k l m n o</rt></ruby>",
       "one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen", "abcdefghijklmno"},
  };
  const auto characters = [](std::string_view text) {
    std::vector<char32_t> found;
    for (const Utf8Char c : Chars(text)) {
      if (c.value != ' ') found.push_back(c.value);
    }
    std::ranges::sort(found);
    return found;
  };
  for (const std::string_view mode : {"horizontal-tb", "vertical-rl"}) {
    for (const auto& [body, bases, annotations] : cases) {
      SCOPED_TRACE(fmt::format("{} {}", mode, body));
      const std::string repeated = testing::repeat(fmt::format("<p>{}</p>", body), 12);
      const Bytes epub =
          testing::BookBuilder()
              .language("ja")
              .stylesheet("a.css", fmt::format("html {{ writing-mode: {} }} p {{ font-size: 20px }}", mode))
              .chapter("a.xhtml", repeated)
              .build();
      BookReader reader = ok(BookReader::open(epub, kFaces, kNarrowPage));
      std::string text;
      std::string drawn;
      do {
        for (const Page& page : reader.visible().pages) text += page.text + ' ';
        for (const Text& run : all_of<Text>(ok(decode_display_list(reader.visible().display_list)).primitives)) {
          drawn += run.text;
        }
      } while (ok(reader.turn(Direction::Next)));
      EXPECT_EQ(words_in(text), words_in(testing::repeat(std::string(bases) + ' ', 12)));
      EXPECT_EQ(characters(drawn), characters(testing::repeat(std::string(bases) + std::string(annotations), 12)));
    }
  }
}

}  // namespace
}  // namespace vesk::host
