// Which way a paragraph reads and where its lines stand, as a host draws them.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include <fmt/core.h>
#include <fmt/ranges.h>

#include "api/session.h"
#include "host/client/display_list.h"
#include "support/test_fonts.h"

namespace vesk::host {
namespace {

// The tests below lay out with no margins, so lines run from 0 to 300 and a right-aligned one ends
// at this value.
constexpr double kPageWidth = 300;

// A text primitive where the page puts it.
struct PlacedText {
  std::string text;
  // `left` and `right` already include the translation.
  double left = 0;
  double right = 0;
  // Cluster origins are kept as the display list gives them, so `dx` must be added to compare them
  // with `left` and `right`.
  std::vector<Cluster> clusters;
  double dx = 0;
};

// Replays the display list in drawing order, keeping the horizontal translation in force, and
// notes each text with it. The texts stay in the order in which they are drawn, which need not be
// from left to right.
std::vector<PlacedText> texts_of(const Artifact& spread) {
  const DisplayList list = ok(decode_display_list(spread.display_list));
  std::vector<double> saved;
  double dx = 0;
  std::vector<PlacedText> texts;
  for (const Primitive& primitive : list.primitives) {
    if (std::holds_alternative<Save>(primitive)) saved.push_back(dx);
    // The comma joins both steps under the one condition: the translation goes back to the last
    // saved value, which is then dropped. A restore with nothing saved changes nothing.
    if (std::holds_alternative<Restore>(primitive) && !saved.empty()) dx = saved.back(), saved.pop_back();
    // Translations are brought to the units of the text rectangles, which are used as they stand:
    // a move of 20 in a list of scale 2 adds 10.
    if (const auto* moved = std::get_if<Translate>(&primitive)) dx += moved->dx / list.scale;
    if (const auto* text = std::get_if<Text>(&primitive)) {
      texts.push_back({text->text, dx + text->rect.x, dx + text->rect.x + text->rect.width, text->clusters, dx});
    }
  }
  return texts;
}

// Where the first character of `word` is drawn.
std::optional<double> x_of(const std::vector<PlacedText>& texts, std::string_view word) {
  // Only the first occurrence in each text is tried, and a text without a cluster that starts
  // there is passed over for the next. A word split between two texts is therefore not found.
  for (const PlacedText& text : texts) {
    const std::size_t at = text.text.find(word);
    if (at == std::string::npos) continue;
    for (const Cluster& cluster : text.clusters) {
      // Both numbers count UTF-8 bytes, so a Hebrew letter advances them by two. For a
      // right-to-left word the result is the place of its rightmost letter, not the word's left
      // edge.
      if (cluster.offset == at) return text.dx + cluster.origin.x;
    }
  }
  return std::nullopt;
}

// The characters of the page from left to right, line by line, as their clusters are drawn.
std::vector<std::string> drawn_lines(const std::vector<PlacedText>& texts) {
  struct Piece {
    double x = 0, y = 0;
    std::string text;
  };
  std::vector<Piece> pieces;
  for (const PlacedText& text : texts) {
    // Works on a copy sorted by offset, because a cluster's bytes end where the next one in the
    // text begins, whatever the order in which they are drawn.
    std::vector<Cluster> clusters = text.clusters;
    std::ranges::sort(clusters, {}, &Cluster::offset);
    for (std::size_t i = 0; i < clusters.size(); ++i) {
      // The last cluster takes the rest of the text: offsets 0 and 2 in a text of 4 bytes give the
      // pieces 0 to 2 and 2 to 4.
      const std::size_t end = i + 1 < clusters.size() ? clusters[i + 1].offset : text.text.size();
      pieces.push_back({text.dx + clusters[i].origin.x, clusters[i].origin.y,
                        text.text.substr(clusters[i].offset, end - clusters[i].offset)});
    }
  }
  // Sorting by height first and then by x puts the pieces in visual order, even where one line is
  // made of several texts.
  std::ranges::sort(pieces, [](const Piece& a, const Piece& b) { return std::tie(a.y, a.x) < std::tie(b.y, b.x); });
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // A step down of more than 1 opens a line; smaller differences stay on the same one. The first
    // piece opens a line too, so `lines.back()` below has something to refer to.
    if (i == 0 || pieces[i].y > pieces[i - 1].y + 1) lines.emplace_back();
    lines.back() += pieces[i].text;
  }
  return lines;
}

// Whether the text begins with a Latin combining mark or a Hebrew point, which are two bytes long in UTF-8.
bool begins_with_mark(std::string_view text) {
  // The mask keeps the top three bits, which are 110 in the lead byte of a two-byte character.
  // Shorter texts, ASCII and longer sequences give false.
  if (text.size() < 2 || (static_cast<unsigned char>(text[0]) & 0xE0) != 0xC0) return false;
  // Five bits of the lead byte and six of the next make the code point: the bytes CC 81 give 0x0C
  // << 6 | 0x01 = 0x301, a combining mark.
  const unsigned c =
      (static_cast<unsigned char>(text[0]) & 0x1FU) << 6U | (static_cast<unsigned char>(text[1]) & 0x3FU);
  return (c >= 0x300 && c < 0x370) || (c >= 0x591 && c < 0x5C8);
}

// The edge of the page at which a line stands. It is apart from `Reading`, since `text-align` can
// put a right-to-left line at the left.
enum class Side : bool { Left, Right };
enum class Reading : bool { LeftToRight, RightToLeft };

// Each case checks two things: the edge the paragraph's text touches, and whether its first word
// is drawn to the left or right of its last.
TEST(Direction, AParagraphTakesItsElementsDirection) {
  const struct {
    // `html`, `body` and `p` are attributes written into those tags. `first` and `last` are words
    // in the order of the source, not of the screen.
    std::string_view why, html, body, p, text, first, last;
    Side aligned;
    Reading reads;
  } cases[] = {
      {"dir on html, Latin first", R"(dir="rtl")", "", "", "Omega-3 שלום עליכם", "Omega", "עליכם", Side::Right,
       Reading::RightToLeft},
      {"dir on html, digits first", R"(dir="rtl")", "", "", "2024 שלום עליכם", "2024", "עליכם", Side::Right,
       Reading::RightToLeft},
      {"dir on html, a quotation mark first", R"(dir="rtl")", "", "", "«Omega» שלום עליכם", "Omega", "עליכם",
       Side::Right, Reading::RightToLeft},
      {"dir on body", "", R"(dir="rtl")", "", "Omega שלום", "Omega", "שלום", Side::Right, Reading::RightToLeft},
      {"dir on p", "", "", R"(dir="rtl")", "Omega שלום", "Omega", "שלום", Side::Right, Reading::RightToLeft},
      {"Hebrew first in an English book", "", "", "", "שלום is how one greets", "שלום", "greets", Side::Left,
       Reading::LeftToRight},
      {"dir ltr in a right-to-left book", R"(dir="rtl")", "", R"(dir="ltr")", "שלום is how one greets", "שלום",
       "greets", Side::Left, Reading::LeftToRight},
      {"direction in CSS", "", "", R"(style="direction: rtl")", "Omega שלום", "Omega", "שלום", Side::Right,
       Reading::RightToLeft},
      {"direction in CSS, aligned to its end", "", "", R"(style="direction: rtl; text-align: end")", "Omega שלום",
       "Omega", "שלום", Side::Left, Reading::RightToLeft},
      {"dir auto, Hebrew first", "", "", R"(dir="auto")", "שלום is how one greets", "שלום", "greets", Side::Right,
       Reading::RightToLeft},
      {"dir auto, Latin first", R"(dir="rtl")", "", R"(dir="auto")", "Omega שלום", "Omega", "שלום", Side::Left,
       Reading::LeftToRight},
      {"dir auto, digits and a neutral before Hebrew", "", "", R"(dir="auto")", "(2024) שלום is hello", "2024", "hello",
       Side::Right, Reading::RightToLeft},
      {"dir auto, no letter: left to right", R"(dir="rtl")", "", R"(dir="auto")", "2024 - 2025", "2024", "2025",
       Side::Left, Reading::LeftToRight},
      {"plaintext", R"(dir="rtl")", "", R"(style="unicode-bidi: plaintext")", "Omega שלום", "Omega", "שלום", Side::Left,
       Reading::LeftToRight},
  };
  for (const auto& [why, html, body, p, text, first, last, aligned, reads] : cases) {
    SCOPED_TRACE(why);
    // The whole document is written out here because the cases set attributes on html and body
    // themselves. Doubled braces come out of the format as single ones of the CSS.
    const std::string chapter = fmt::format(
        R"(<?xml version="1.0" encoding="UTF-8"?><html xmlns="http://www.w3.org/1999/xhtml" {}><head><title>t</title>)"
        R"(<style>body, p {{ margin: 0; font-size: 16px }}</style></head><body {}><p {}>{}</p></body></html>)",
        html, body, p, text);
    const Bytes epub = testing::BookBuilder().raw_chapter("a.xhtml", chapter).build();
    const Layout layout{
        .viewport_width = kPageWidth, .margin_top = 0, .margin_right = 0, .margin_bottom = 0, .margin_left = 0};
    BookReader reader = ok(BookReader::open(epub, serif_face(), layout));
    const std::vector<PlacedText> texts = texts_of(reader.visible());
    // The minimum and maximum below need at least one text.
    ASSERT_FALSE(texts.empty());
    // The projection picks the text that reaches furthest, and its edge is then read from it, so a
    // line drawn as several texts is measured as a whole.
    const double left = std::ranges::min(texts, {}, &PlacedText::left).left;
    const double right = std::ranges::max(texts, {}, &PlacedText::right).right;
    // Only the expected edge is compared, since the text is shorter than the page and its other
    // end depends on the font.
    if (aligned == Side::Left) {
      EXPECT_NEAR(left, 0, 0.5);
    } else {
      EXPECT_NEAR(right, kPageWidth, 0.5);
    }
    const std::optional<double> first_x = x_of(texts, first), last_x = x_of(texts, last);
    // Both words must be found before their places are read.
    ASSERT_TRUE(first_x && last_x);
    // Checks the comparison against the expected direction: in a right-to-left paragraph "Omega"
    // comes first and stands at the right, so the comparison is false, as `RightToLeft` asks.
    EXPECT_EQ(*first_x < *last_x, reads == Reading::LeftToRight) << *first_x << " and " << *last_x;
  }
}

// An inline element's dir, a bdi and a bdo set the direction of their own text, apart from the text around them.
TEST(Direction, AnInlineElementReadsInItsOwnDirection) {
  // The expected lines are in screen order, so a Hebrew or Arabic word appears with its last
  // letter first, and the period that ends a right-to-left paragraph appears at the far left. A
  // bdo turns Latin letters round in the same way.
  const struct {
    std::string_view body;
    std::vector<std::string> drawn;  // each line from left to right
  } cases[] = {
      {R"(<p dir="rtl">מילה <span dir="ltr">Hello, world!</span> סוף.</p>)", {".ףוס Hello, world! הלימ"}},
      {R"(<p dir="rtl">تعلم لغة <span dir="ltr">C++</span> في أسبوع.</p>)", {".عوبسأ يف C++ ةغل ملعت"}},
      {R"(<p>User <bdi>إيمان</bdi>: 3 posts.</p>)", {"User ناميإ: 3 posts."}},
      {R"(<p>User <bdi>Jo</bdi>: 3 posts.</p>)", {"User Jo: 3 posts."}},
      {R"(<p>A <bdo dir="rtl">bdo reversed</bdo> text.</p>)", {"A desrever odb text."}},
      {R"(<p dir="rtl">א <bdo dir="ltr">בג דה</bdo> ו</p>)", {"ו בג דה א"}},
      {R"(<p>a <span style="unicode-bidi: bidi-override; direction: rtl">bc <b>de</b></span> f</p>)", {"a ed cb f"}},
      {R"(<p>a <span style="unicode-bidi: embed; direction: rtl">1 2</span> b</p>)", {"a 2 1 b"}},
      {R"(<p>a <span style="unicode-bidi: plaintext">ב ג</span> d</p>)", {"a ג ב d"}},
      {R"(<p>a <span style="unicode-bidi: isolate-override; direction: rtl">xy</span> 1</p>)", {"a yx 1"}},
      {R"(<p dir="rtl">א <span dir="ltr">b <span dir="rtl">ג ד</span> c</span> ה</p>)", {"ה b ד ג c א"}},
      {R"(<p>a <span dir="rtl">bc</span> d</p>)", {"a bc d"}},
  };
  for (const auto& [body, drawn] : cases) {
    SCOPED_TRACE(body);
    const Bytes epub = testing::BookBuilder()
                           .stylesheet("a.css", "body, p { margin: 0; font-size: 16px }")
                           .chapter("a.xhtml", std::string(body))
                           .build();
    const Layout layout{
        .viewport_width = kPageWidth, .margin_top = 0, .margin_right = 0, .margin_bottom = 0, .margin_left = 0};
    BookReader reader = ok(BookReader::open(epub, serif_face(), layout));
    // The whole list is compared, so a paragraph that wraps onto a second line fails as well as
    // one in the wrong order.
    EXPECT_EQ(drawn_lines(texts_of(reader.visible())), drawn);
  }
}

// The edges of a bidi paragraph: each line that a <br> ends in plaintext reads in its own direction and stands at its
// own start, and the space where a line wraps stays at its end, whichever way the text reads.
TEST(Direction, EachLineReadsAndEndsInItsParagraphsDirection) {
  // `drawn` and `starts` both have an entry for each line, from the top. In the case of 120px the
  // expected first line keeps its trailing space at the right, after the Hebrew, because the
  // paragraph reads from left to right.
  const struct {
    std::string_view body;
    std::vector<std::string> drawn;  // each line from left to right
    std::vector<Side> starts;
  } cases[] = {
      {R"(<p style="unicode-bidi: plaintext">Hello, world!<br/>שלום, עולם!</p>)",
       {"Hello, world!", "!םלוע ,םולש"},
       {Side::Left, Side::Right}},
      {R"(<p dir="rtl" style="unicode-bidi: plaintext">שלום!<br/>Hi!</p>)",
       {"!םולש", "Hi!"},
       {Side::Right, Side::Left}},
      {R"(<p dir="rtl">שלום!<br/>Hi!</p>)", {"!םולש", "!Hi"}, {Side::Right, Side::Right}},
      {R"(<p style="width: 120px">Hello אבגד הוזח טיכל</p>)", {"Hello חזוה דגבא ", "לכיט"}, {Side::Left, Side::Left}},
  };
  for (const auto& [body, drawn, starts] : cases) {
    SCOPED_TRACE(body);
    const Bytes epub = testing::BookBuilder()
                           .stylesheet("a.css", "body, p { margin: 0; font-size: 16px }")
                           .chapter("a.xhtml", std::string(body))
                           .build();
    const Layout layout{
        .viewport_width = kPageWidth, .margin_top = 0, .margin_right = 0, .margin_bottom = 0, .margin_left = 0};
    BookReader reader = ok(BookReader::open(epub, serif_face(), layout));
    const std::vector<PlacedText> texts = texts_of(reader.visible());
    EXPECT_EQ(drawn_lines(texts), drawn);
    // Each line's leftmost text, by the baselines of the lines from the top.
    std::vector<std::pair<double, double>> lefts;
    // Gathers the texts into lines by baseline, since a line of mixed directions may be drawn as
    // several texts and only the leftmost shows where it begins.
    for (const PlacedText& text : texts) {
      // The first cluster's origin stands for the baseline of the whole text.
      const double baseline = text.clusters.front().origin.y;
      // Baselines less than 1 apart count as one line, so small differences between texts do not
      // split it.
      const auto line =
          std::ranges::find_if(lefts, [&](const auto& known) { return std::abs(known.first - baseline) < 1; });
      if (line == lefts.end()) {
        lefts.emplace_back(baseline, text.left);
      } else {
        line->second = std::min(line->second, text.left);
      }
    }
    // Pairs sort by their first member, the baseline, which puts the lines from top to bottom as
    // `starts` lists them.
    std::ranges::sort(lefts);
    std::vector<Side> found;
    // A left-aligned line begins at 0. A short line aligned to the right begins far beyond 1, so
    // its left edge is enough to tell the two apart.
    for (const auto& [baseline, left] : lefts) found.push_back(left < 1 ? Side::Left : Side::Right);
    EXPECT_EQ(found, starts);
  }
}

// A box that reads against its paragraph draws its sides at the ends of its own text, with room made for them there
// and over nothing beside it: its left side (red) at the left of its leftmost glyph, its right side (blue) at the
// right of its rightmost. A letter that begins the box keeps its marks in its own text, since a host shapes each text
// apart and a mark alone lands wherever its outline lies.
TEST(Direction, AnInlineBoxDrawsItsSidesBesideItsOwnText) {
  // A right-to-left box has its last letter at its left side and its first at its right, so the
  // expected pair is turned round against the source. In the cases with marks just the bare letter
  // is expected, so the marks need clusters of their own after it.
  const struct {
    std::string_view body;
    std::string_view leftmost, rightmost;  // the texts of the box at its two sides
  } cases[] = {
      {R"(<p dir="rtl">מילה <span dir="ltr" class="b">Hello</span> סוף.</p>)", "H", "o"},
      {R"(<p dir="rtl">מילה<span dir="ltr" class="b">Hello</span>סוף.</p>)", "H", "o"},
      {R"(<p>one <span dir="rtl" class="b">שלום</span> two</p>)", "ם", "ש"},
      {R"(<p>one<span dir="rtl" class="b">שלום</span>two</p>)", "ם", "ש"},
      {R"(<p>one <span class="b">box</span> end</p>)", "b", "x"},
      {R"(<p dir="rtl">מילה <span class="b">שלום</span> סוף.</p>)", "ם", "ש"},
      {"<p dir=\"rtl\">מילה <span dir=\"ltr\" class=\"b\">e\u0301llo</span> סוף.</p>", "e", "o"},
      {"<p dir=\"rtl\">מילה <span dir=\"ltr\" class=\"b\">e\u0323\u0301llo</span> סוף.</p>", "e", "o"},
      {"<p>one <span dir=\"rtl\" class=\"b\">\u05e9\u05c1\u05b8לום</span> two</p>", "ם", "ש"},
  };
  for (const auto& [body, leftmost, rightmost] : cases) {
    SCOPED_TRACE(body);
    const Bytes epub = testing::BookBuilder()
                           .stylesheet("a.css",
                                       "body, p { margin: 0; font-size: 16px }"
                                       ".b { border-left: 4px solid #f00; border-right: 4px solid #00f }")
                           .chapter("a.xhtml", std::string(body))
                           .build();
    const Layout layout{
        .viewport_width = kPageWidth, .margin_top = 0, .margin_right = 0, .margin_bottom = 0, .margin_left = 0};
    BookReader reader = ok(BookReader::open(epub, serif_face(), layout));
    const Artifact spread = reader.visible();
    const DisplayList list = ok(decode_display_list(spread.display_list));
    // Stay empty unless a narrow fill of that colour is drawn, which the check after the loop
    // requires.
    std::optional<Rect> red, blue;
    for (const Primitive& primitive : list.primitives) {
      const auto* fill = std::get_if<FillRect>(&primitive);
      // The borders are 4px wide, so anything wider than 5 is some other fill.
      if (fill == nullptr || fill->rect.width > 5) continue;
      if (fill->color == Color{1, 0, 0, 1}) red = fill->rect;
      if (fill->color == Color{0, 0, 1, 1}) blue = fill->rect;
    }
    ASSERT_TRUE(red && blue);
    // Where each character of the line is drawn, from its origin to the next one's.
    const std::vector<PlacedText> texts = texts_of(spread);
    // Looks at all texts of the line, not only those of the box, so a mark cut off into a
    // neighbouring text is caught too.
    for (const PlacedText& text : texts) EXPECT_FALSE(begins_with_mark(text.text)) << "'" << text.text << "'";
    // A cluster's text with the span it covers on the page, translation included.
    struct Glyph {
      std::string text;
      double left, right;
    };
    std::vector<Glyph> glyphs;
    for (const PlacedText& text : texts) {
      std::vector<Cluster> clusters = text.clusters;
      std::ranges::sort(clusters, {}, &Cluster::offset);
      // Runs parallel to the sorted clusters: `xs[i]` is where cluster `i` is drawn.
      std::vector<double> xs;
      for (const Cluster& cluster : clusters) xs.push_back(text.dx + cluster.origin.x);
      // The possible ends of a glyph are the origins of the text's clusters and the text's own two
      // sides. Sorted, they give the neighbour to the right in either direction of reading.
      std::vector<double> edges = xs;
      edges.push_back(text.left);
      edges.push_back(text.right);
      std::ranges::sort(edges);
      for (std::size_t i = 0; i < clusters.size(); ++i) {
        const std::size_t end = i + 1 < clusters.size() ? clusters[i + 1].offset : text.text.size();
        // Takes the first edge beyond the glyph's origin; the 0.01 steps over the origin itself
        // and others at the same place. With origins 30, 20, 10 in a text from 10 to 40, the first
        // glyph ends at 40 and the last at 20.
        const double right = *std::ranges::upper_bound(edges, xs[i] + 0.01);
        glyphs.push_back({text.text.substr(clusters[i].offset, end - clusters[i].offset), xs[i], right});
      }
    }
    // Finds the first piece with exactly this text anywhere on the line, so the cases use letters
    // that occur once, inside the box.
    const auto glyph = [&](std::string_view which) {
      const auto found = std::ranges::find(glyphs, which, &Glyph::text);
      return found == glyphs.end() ? std::optional<Glyph>() : std::optional(*found);
    };
    const std::optional<Glyph> left = glyph(leftmost), right = glyph(rightmost);
    ASSERT_TRUE(left && right);
    // The red side's right edge must meet the leftmost glyph and the blue side's left edge the end
    // of the rightmost one, so a gap fails like an overlap.
    EXPECT_NEAR(red->x + red->width, left->left, 0.6);
    EXPECT_NEAR(blue->x, right->right, 0.6);
    for (const Glyph& other : glyphs) {
      // Two spans overlap when each begins before the other ends; 0.6 is forgiven at both ends.
      // With red from 50 to 54, a glyph that ends at 50.5 passes and one from 45 to 52 fails.
      const bool overlaps_red = other.left < red->x + red->width - 0.6 && other.right > red->x + 0.6;
      const bool overlaps_blue = other.left < blue->x + blue->width - 0.6 && other.right > blue->x + 0.6;
      EXPECT_FALSE(overlaps_red || overlaps_blue) << "'" << other.text << "' " << other.left << " to " << other.right;
    }
  }
}

// A table's first column stands at the start of the table's direction: where its cells are drawn, and where their links
// are hit. A vertical chapter's columns run down its page, or up it when they run right to left.
TEST(Direction, ATableRunsItsColumnsInItsDirection) {
  // Where the first cell, "alpha", lies as seen from the second, "omega".
  enum class First : std::uint8_t { Left, Right, Above, Below };
  const struct {
    std::string_view why, html, body, table;
    First first;
  } cases[] = {
      {"a plain table", "", "", "", First::Left},
      {"dir on the table", "", "", R"(dir="rtl")", First::Right},
      {"direction in CSS", "", "", R"(style="direction: rtl")", First::Right},
      {"in a right-to-left book", R"(dir="rtl")", "", "", First::Right},
      {"ltr in a right-to-left body", "", R"(dir="rtl")", R"(dir="ltr")", First::Left},
      {"a vertical chapter", R"(style="writing-mode: vertical-rl")", "", "", First::Above},
      {"a vertical chapter, right to left", R"(style="writing-mode: vertical-rl")", "", R"(dir="rtl")", First::Below},
  };
  for (const auto& [why, html, body, table, first] : cases) {
    SCOPED_TRACE(why);
    // Each cell holds a link, so that the same word can be looked up both among the page's hits
    // and among the drawn texts. The paragraphs below the table are the links' targets.
    const std::string chapter = fmt::format(
        R"(<?xml version="1.0" encoding="UTF-8"?><html xmlns="http://www.w3.org/1999/xhtml" {}><head><title>t</title>)"
        R"(<style>body {{ margin: 0; font-size: 16px }} td {{ border: 1px solid }}</style></head><body {}>)"
        R"(<table {}><tr><td><a href="#x">alpha</a></td><td><a href="#y">omega</a></td></tr></table>)"
        R"(<p id="x">x</p><p id="y">y</p></body></html>)",
        html, body, table);
    const Bytes epub = testing::BookBuilder().raw_chapter("a.xhtml", chapter).build();
    const Layout layout{
        .viewport_width = kPageWidth, .margin_top = 0, .margin_right = 0, .margin_bottom = 0, .margin_left = 0};
    BookReader reader = ok(BookReader::open(epub, serif_face(), layout));
    const Artifact spread = reader.visible();
    ASSERT_FALSE(spread.pages.empty());
    // The hit area of the link with this text on the first page, or nothing if there is none.
    const auto hit = [&](std::string_view text) {
      const auto found = std::ranges::find(spread.pages.front().hits, text, &Hit::text);
      return found == spread.pages.front().hits.end() ? std::optional<Rect>() : std::optional(found->rect);
    };
    const std::optional<Rect> alpha = hit("alpha"), omega = hit("omega");
    ASSERT_TRUE(alpha && omega);
    // The whole area of one link must end before the other's begins, which is stricter than
    // comparing their origins. In the vertical chapters the columns follow each other along y, so
    // heights are compared instead.
    switch (first) {
      case First::Left: EXPECT_LT(alpha->x + alpha->width, omega->x); break;
      case First::Right: EXPECT_LT(omega->x + omega->width, alpha->x); break;
      case First::Above: EXPECT_LT(alpha->y + alpha->height, omega->y); break;
      case First::Below: EXPECT_LT(omega->y + omega->height, alpha->y); break;
    }
    // `x_of` gives only a horizontal place, so the drawn text is compared just where the columns
    // lie side by side; the vertical cases rest on the hit areas.
    if (first == First::Left || first == First::Right) {
      const std::vector<PlacedText> texts = texts_of(spread);
      const std::optional<double> alpha_x = x_of(texts, "alpha"), omega_x = x_of(texts, "omega");
      ASSERT_TRUE(alpha_x && omega_x);
      EXPECT_EQ(*alpha_x < *omega_x, first == First::Left) << *alpha_x << " and " << *omega_x;
    }
  }
}

// A block narrower than a right-to-left container, with neither margin `auto`, stands at the container's right.
TEST(Direction, ASizedBlockStandsAtTheStartOfItsContainer) {
  // The first gap takes attributes of the div, the second more declarations for its style. Both
  // templates are constexpr so that fmt can check them at compile time.
  constexpr std::string_view kDiv = R"(<div {} style="width: 100px; {}"><a href="#x">alpha</a></div>)";
  constexpr std::string_view kTable =
      R"(<table {}><tr><td style="width: 100px"><a href="#x">alpha</a></td></tr></table>)";
  // `x` is the expected left edge. A block of 100 at the right of 300 begins at 200; with a right
  // margin of 20 it begins at 180, and the left margin of 10 has no say. An auto right margin
  // takes up the free space, which leaves the block at 0. The block's own direction does not move
  // it, only its container's.
  const struct {
    std::string_view why, html;
    std::string body;
    double x;
  } cases[] = {
      {"left to right", "", fmt::format(kDiv, "", ""), 0},
      {"in a right-to-left div", "", fmt::format("<div dir='rtl'>{}</div>", fmt::format(kDiv, "", "")), 200},
      {"in a right-to-left book", R"(dir="rtl")", fmt::format(kDiv, "", ""), 200},
      {"with margins", R"(dir="rtl")", fmt::format(kDiv, "", "margin: 0 20px 0 10px"), 180},
      {"an auto margin", R"(dir="rtl")", fmt::format(kDiv, "", "margin-right: auto"), 0},
      {"its own direction", "", fmt::format(kDiv, R"(dir="rtl")", ""), 0},
      {"a narrow table", R"(dir="rtl")", fmt::format(kTable, ""), 200},
      {"a left-to-right table", R"(dir="rtl")", fmt::format(kTable, R"(dir="ltr")"), 200},
  };
  for (const auto& [why, html, body, x] : cases) {
    SCOPED_TRACE(why);
    // Text is aligned to the left within the blocks, and cells lose their padding and spacing, so
    // the link begins at the block's left edge and its x can stand for the block's.
    const std::string chapter = fmt::format(
        R"(<?xml version="1.0" encoding="UTF-8"?><html xmlns="http://www.w3.org/1999/xhtml" {}><head><title>t</title>)"
        R"(<style>body {{ margin: 0; font-size: 16px }} div, td {{ text-align: left }} table {{ border-spacing: 0 }})"
        R"( td {{ padding: 0 }}</style></head><body>{}<p id="x">x</p></body></html>)",
        html, body);
    const Bytes epub = testing::BookBuilder().raw_chapter("a.xhtml", chapter).build();
    const Layout layout{
        .viewport_width = kPageWidth, .margin_top = 0, .margin_right = 0, .margin_bottom = 0, .margin_left = 0};
    BookReader reader = ok(BookReader::open(epub, serif_face(), layout));
    const Artifact spread = reader.visible();
    ASSERT_FALSE(spread.pages.empty());
    const auto& hits = spread.pages.front().hits;
    const auto alpha = std::ranges::find(hits, "alpha", &Hit::text);
    ASSERT_NE(alpha, hits.end());
    EXPECT_NEAR(alpha->rect.x, x, 0.5);
  }
}

// An inline-block or an image counts as a neutral among the paragraph's text, which decides where it stands; what
// the inline-block holds reads in its own direction.
TEST(Direction, AnAtomicInlineStandsWhereTheTextAroundItPutsIt) {
  // The text inside the block is looked up like any other word, which shows where the block
  // stands.
  constexpr std::string_view kBlock = "<span style='display:inline-block'>{}</span>";
  // In a right-to-left paragraph "14" would be one number reading from left to right; the block
  // between the digits makes two numbers, and the 4 goes to the left of the 1. Between two Latin
  // words the block takes their direction, so "abc" stays at the left.
  const struct {
    std::string body;
    std::vector<std::string_view> seen;  // from left to right
  } cases[] = {
      {fmt::format("<p dir='rtl'>1{}4</p>", fmt::format(kBlock, "ib")), {"4", "ib", "1"}},
      {fmt::format("<p dir='rtl'>12{}34</p>", fmt::format(kBlock, "ib")), {"34", "ib", "12"}},
      {fmt::format("<p dir='rtl'>abc{}def</p>", fmt::format(kBlock, "ib")), {"abc", "ib", "def"}},
      {fmt::format("<p dir='rtl'>שלום{}עולם</p>", fmt::format(kBlock, "ib")), {"עולם", "ib", "שלום"}},
      {fmt::format("<p dir='rtl'>שלום{}{}עולם</p>", fmt::format(kBlock, "one"), fmt::format(kBlock, "two")),
       {"עולם", "two", "one", "שלום"}},
      {fmt::format("<p dir='rtl'>{}{}</p>", fmt::format(kBlock, "one"), fmt::format(kBlock, "two")), {"two", "one"}},
      {fmt::format("<p>go שלום{}עולם go</p>", fmt::format(kBlock, "ib")), {"go", "עולם", "ib", "שלום"}},
      {fmt::format("<p dir='rtl'>abc{}</p>", fmt::format(kBlock, "def")), {"def", "abc"}},
      {"<p dir='rtl'>1<img src='p.png'/>4</p>", {"4", "1"}},
  };
  for (const auto& [body, seen] : cases) {
    SCOPED_TRACE(body);
    // The image is in each book, though only the last case shows it. It has no text to look up, so
    // that case lists just the digits on its two sides.
    const Bytes epub = testing::BookBuilder()
                           .stylesheet("a.css", "body, p { margin: 0; font-size: 16px }")
                           .image("p.png", 20, 10)
                           .chapter("a.xhtml", body)
                           .build();
    const Layout layout{
        .viewport_width = kPageWidth, .margin_top = 0, .margin_right = 0, .margin_bottom = 0, .margin_left = 0};
    BookReader reader = ok(BookReader::open(epub, serif_face(), layout));
    const std::vector<PlacedText> texts = texts_of(reader.visible());
    std::vector<double> xs;
    // Collects the places in the expected order, so they must come out ascending. A Hebrew word is
    // placed by its first letter, at its right end, which keeps the order as long as the words do
    // not overlap.
    for (const std::string_view word : seen) {
      const std::optional<double> x = x_of(texts, word);
      ASSERT_TRUE(x) << word;
      xs.push_back(*x);
    }
    EXPECT_TRUE(std::ranges::is_sorted(xs)) << fmt::format("{}", fmt::join(xs, " "));
  }
}

}  // namespace
}  // namespace vesk::host
