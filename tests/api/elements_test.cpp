// HTML's elements as HTML draws them where a book's sheets leave them plain (HTML §15.3), seen in the display list.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "api/session.h"
#include "host/client/display_list.h"

namespace vesk::host {
namespace {

using ::testing::ElementsAre;

std::vector<Primitive> primitives_of(const testing::BookBuilder& book) {
  const Session session(book);
  return ok(decode_display_list(session.first().display_list)).primitives;
}

const Text& text_record(const std::vector<Text>& texts, std::string_view text) {
  const auto found = std::ranges::find(texts, text, &Text::text);
  if (found == texts.end()) throw std::runtime_error(fmt::format("no text record of {}", text));
  return *found;
}

enum class Line : std::uint8_t { None, Under, Through };

// Where a thin line across the word lies in its box, if there is one.
Line line_across(const std::vector<Primitive>& primitives, std::string_view word) {
  const Rect box = text_record(all_of<Text>(primitives), word).rect;
  for (const FillRect& fill : all_of<FillRect>(primitives)) {
    const Rect& line = fill.rect;
    if (line.height > 3 || std::abs(line.x - box.x) > 1 || std::abs(line.width - box.width) > 1) continue;
    const double at = (line.y + line.height / 2 - box.y) / box.height;
    if (at > 0.35 && at < 0.65) return Line::Through;
    if (at >= 0.65 && at < 1.1) return Line::Under;
  }
  return Line::None;
}

TEST(Elements, DrawTheLinesThatHtmlGivesThem) {
  const struct {
    std::string_view element;
    Line line;
  } cases[] = {{"del", Line::Through}, {"s", Line::Through}, {"strike", Line::Through},
               {"u", Line::Under},     {"ins", Line::Under}, {"span", Line::None}};
  for (const auto& [element, line] : cases) {
    const auto primitives =
        primitives_of(plain_book().chapter("a.xhtml", fmt::format("<p>a <{0}>word</{0}> b</p>", element)));
    EXPECT_EQ(line_across(primitives, "word"), line) << element;
  }
  // A book's own sheet still has the last word.
  const auto plain = primitives_of(
      plain_book().stylesheet("b.css", "del { text-decoration: none }").chapter("a.xhtml", "<p>a <del>word</del></p>"));
  EXPECT_EQ(line_across(plain, "word"), Line::None);
}

// Each thin line across the word, where it lies in the word's box, in its colour, from the top down.
std::vector<std::string> lines_across(const std::vector<Primitive>& primitives, std::string_view word) {
  const Rect box = text_record(all_of<Text>(primitives), word).rect;
  std::vector<std::pair<double, std::string>> found;
  for (const FillRect& fill : all_of<FillRect>(primitives)) {
    const Rect& line = fill.rect;
    if (line.height > 3 || line.x > box.x + 1 || line.x + line.width < box.x + box.width - 1) continue;
    const double at = (line.y + line.height / 2 - box.y) / box.height;
    const std::string_view kind = at < 0.35 ? "over" : at < 0.65 ? "through" : at < 1.1 ? "under" : "";
    if (kind.empty()) continue;
    const auto channel = [](float value) { return static_cast<int>(std::lround(value * 255)); };
    found.emplace_back(at, fmt::format("{} {},{},{}", kind, channel(fill.color.red), channel(fill.color.green),
                                       channel(fill.color.blue)));
  }
  std::ranges::sort(found);
  std::vector<std::string> lines;
  for (auto& [at, line] : found) lines.push_back(std::move(line));
  return lines;
}

// The lines of an element and of those around it are all drawn, each in the colour of the element that asked for it.
TEST(Elements, DrawEveryDecorationLineInTheColourOfItsElement) {
  const struct {
    std::string_view body;
    std::vector<std::string> lines;
  } cases[] = {
      {R"(<p><a href="#x"><del>word</del></a></p><p id="x">x</p>)", {"through 0,0,238", "under 0,0,238"}},
      {"<p><u><s>word</s></u></p>", {"through 0,0,0", "under 0,0,0"}},
      {"<p><ins><s>word</s></ins></p>", {"through 0,0,0", "under 0,0,0"}},
      {R"(<p><span style="text-decoration: underline line-through">word</span></p>)", {"through 0,0,0", "under 0,0,0"}},
      {R"(<p><span style="text-decoration: overline">word</span></p>)", {"over 0,0,0"}},
      {R"(<p style="color: #00f"><u>a <span style="color: #f00">word</span></u></p>)", {"under 0,0,255"}},
      {R"(<p><u style="color: #00f"><s style="color: #f00">word</s></u></p>)", {"through 255,0,0", "under 0,0,255"}},
      {R"(<p><u style="color: #00f"><u style="color: #f00">word</u></u></p>)", {"under 0,0,255", "under 255,0,0"}},
      {R"(<p><a href="#x"><span style="color: #f00">word</span></a></p><p id="x">x</p>)", {"under 0,0,238"}},
  };
  for (const auto& [body, lines] : cases) {
    const auto primitives = primitives_of(plain_book().chapter("a.xhtml", std::string(body)));
    EXPECT_EQ(lines_across(primitives, "word"), lines) << body;
  }
}

// A line that wraps at a space ends its decoration at its last glyph, on the right or, in right-to-left text, on the
// left; the space between two words on a line keeps its own.
TEST(Elements, DecorationStopsAtTheLastGlyphOfAWrappedLine) {
  for (const std::string_view body : {R"(<p style="width: 60px"><u>aaaa bbbb cccc</u></p>)",
                                      R"(<p style="width: 60px" dir="rtl"><u>שלום עולם טוב</u></p>)"}) {
    SCOPED_TRACE(body);
    const auto primitives = primitives_of(plain_book().chapter("a.xhtml", std::string(body)));
    const std::vector<FillRect> fills = all_of<FillRect>(primitives);
    int wrapped = 0;
    for (const Text& text : all_of<Text>(primitives)) {
      const auto under = std::ranges::find_if(fills, [&](const FillRect& fill) {
        return fill.rect.height < 3 && fill.rect.y > text.rect.y && fill.rect.y < text.rect.y + text.rect.height &&
               fill.rect.x > text.rect.x - 1 && fill.rect.x + fill.rect.width < text.rect.x + text.rect.width + 1;
      });
      ASSERT_NE(under, fills.end()) << text.text;
      const double left = under->rect.x, right = under->rect.x + under->rect.width;
      const bool ends_line = std::ranges::none_of(all_of<Text>(primitives), [&](const Text& other) {
        return other.rect.y == text.rect.y && &other != &text && other.text != text.text;
      });
      if (!text.text.ends_with(' ') || !ends_line) {
        EXPECT_NEAR(left, text.rect.x, 0.5) << text.text;
        EXPECT_NEAR(right, text.rect.x + text.rect.width, 0.5) << text.text;
        continue;
      }
      ++wrapped;
      const Cluster& space = text.clusters.back();
      const bool is_right_to_left = text.clusters.front().origin.x > space.origin.x;
      if (is_right_to_left) {
        EXPECT_NEAR(left, text.clusters[text.clusters.size() - 2].origin.x, 0.5) << text.text;
        EXPECT_NEAR(right, text.rect.x + text.rect.width, 0.5) << text.text;
      } else {
        EXPECT_NEAR(left, text.rect.x, 0.5) << text.text;
        EXPECT_NEAR(right, space.origin.x, 0.5) << text.text;
      }
    }
    EXPECT_GE(wrapped, 1);
  }
}

TEST(Elements, MarkIsHighlightedInBlackOnYellow) {
  const auto primitives = primitives_of(
      plain_book().stylesheet("b.css", "p { color: #808080 }").chapter("a.xhtml", "<p>a <mark>lit</mark> b</p>"));
  const std::vector<Text> texts = all_of<Text>(primitives);
  const Text& lit = text_record(texts, "lit");
  EXPECT_EQ(lit.color, (Color{0, 0, 0, 1}));
  EXPECT_NE(text_record(texts, "a ").color, lit.color);
  const std::vector<FillRect> fills = all_of<FillRect>(primitives);
  const auto highlight = std::ranges::find(fills, Color{1, 1, 0, 1}, &FillRect::color);
  ASSERT_NE(highlight, fills.end());
  // On whole device pixels.
  EXPECT_NEAR(highlight->rect.x, lit.rect.x, 1);
  EXPECT_NEAR(highlight->rect.width, lit.rect.width, 1);
  EXPECT_NEAR(highlight->rect.y, lit.rect.y, 1);
  EXPECT_NEAR(highlight->rect.height, lit.rect.height, 1);
}

TEST(Elements, NestedListsMarkTheirItemsWithCirclesAndThenSquares) {
  const auto markers = [](std::string_view body) {
    std::vector<std::string> found;
    for (const Text& text : all_of<Text>(primitives_of(plain_book().chapter("a.xhtml", body)))) {
      if (text.text.ends_with(' ')) found.push_back(text.text);
    }
    return found;
  };
  // The items of the outermost list have a disc, drawn as a path and not as text.
  EXPECT_THAT(markers("<ul><li>one<ul><li>two<ul><li>three<ul><li>four</li></ul></li></ul></li></ul></li></ul>"),
              ElementsAre("\u25E6 ", "\u25AA ", "\u25AA "));
  EXPECT_THAT(markers("<ol><li>one<ul><li>two</li></ul></li></ol>"), ElementsAre("1. ", "\u25E6 "));
  EXPECT_THAT(markers("<ul><li>one</li></ul><ul><li>two</li></ul>"), ::testing::IsEmpty());
}

// The table's border is as wide as its attribute asks, each cell's is 1px, and `cellspacing` and `cellpadding` set
// the room between the cells and inside them. The page's content box starts at (40, 30).
TEST(Elements, ATableWithABorderIsDrawnAsAGrid) {
  const struct {
    std::string_view attributes;
    double table_edge, cell_edge;  // the height of the top edges, 0 for none
    double cell_top, text_x;
  } cases[] = {
      {R"(border="1")", 1, 1, 33, 45},
      {R"(border="yes")", 1, 1, 33, 45},
      {R"(border="3" cellspacing="5" cellpadding="4")", 3, 1, 38, 53},
      {R"(border="0" cellspacing="0" cellpadding="4")", 0, 0, 30, 44},
      {R"(cellspacing="6")", 0, 0, 36, 47},
  };
  for (const auto& [attributes, table_edge, cell_edge, cell_top, text_x] : cases) {
    SCOPED_TRACE(attributes);
    const auto primitives = primitives_of(plain_book().chapter(
        "a.xhtml",
        fmt::format("<table {}><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>", attributes)));
    EXPECT_EQ(text_record(all_of<Text>(primitives), "a").rect.x, text_x);
    // Each edge is drawn apart; the top ones of the table and of the first row's cells are the only ones so wide.
    std::vector<std::string> tops;
    for (const FillRect& fill : all_of<FillRect>(primitives)) {
      if (fill.mode.kind == FillKind::Plain && fill.rect.width > 4 && fill.rect.y < cell_top + 1) {
        tops.push_back(fmt::format("{}+{}", fill.rect.y, fill.rect.height));
      }
    }
    std::vector<std::string> expected;
    if (table_edge > 0) expected.push_back(fmt::format("30+{}", table_edge));
    if (cell_edge > 0) expected.insert(expected.end(), 2, fmt::format("{}+{}", cell_top, cell_edge));
    EXPECT_EQ(tops, expected);
  }
}

// HTML's attributes and built-in looks, worked out by hand for a content box that runs from 40 to 380.
TEST(Elements, DrawWhatHtmlsAttributesAsk) {
  const auto texts_of = [](std::string_view body) {
    return all_of<Text>(primitives_of(plain_book().image("p.png", 60, 30).chapter("a.xhtml", std::string(body))));
  };
  {
    const auto primitives = primitives_of(
        plain_book().image("p.png", 60, 30).chapter("a.xhtml", R"(<p><img src="p.png" width="200"/></p>)"));
    const std::vector<Image> images = all_of<Image>(primitives);
    ASSERT_EQ(images.size(), 1U);
    EXPECT_EQ(images[0].destination.width, 200);
    EXPECT_EQ(images[0].destination.height, 100);
  }
  {
    const auto texts = texts_of("<table><tr><th>head</th></tr><tr><td>averyverylongcell</td></tr></table>");
    const Rect head = text_record(texts, "head").rect, cell = text_record(texts, "averyverylongcell").rect;
    EXPECT_EQ(text_record(texts, "head").font_weight, 700);
    EXPECT_NEAR(head.x + head.width / 2, cell.x + cell.width / 2, 0.5);
  }
  EXPECT_EQ(text_record(texts_of("<dl><dt>term</dt><dd>what</dd></dl>"), "term").font_weight, 400);
  EXPECT_EQ(text_record(texts_of("<menu><li>one</li></menu>"), "one").rect.x, 80);
  EXPECT_EQ(text_record(texts_of("<dir><li>one</li></dir>"), "one").rect.x, 80);
  {
    const auto texts = texts_of(R"(<table><tr><td valign="top">a</td><td>b<br/>c<br/>d</td></tr></table>)");
    EXPECT_EQ(text_record(texts, "a").rect.y, text_record(texts, "b").rect.y);
  }
  {
    const Rect right = text_record(texts_of(R"(<p align="right">r</p>)"), "r").rect;
    EXPECT_NEAR(right.x + right.width, 380, 0.5);
  }
  // 100 wide in 340: 120 on each side, and the cell's padding of 1.
  for (
      const std::string_view centred :
      {R"(<table align="center" width="100" cellspacing="0"><tr><td>x</td></tr></table>)",
       R"(<center><table width="100" cellspacing="0"><tr><td style="text-align: left">x</td></tr></table></center>)",
       R"(<div align="center"><table width="100" cellspacing="0"><tr><td style="text-align: left">x</td></tr></table></div>)"}) {
    EXPECT_EQ(text_record(texts_of(centred), "x").rect.x, 161) << centred;
  }
  // A `center`, a caption, and a `div`, `p` or cell whose `align` asks for it, also place the narrower blocks inside
  // them, at any depth, unless an element between says otherwise with its `text-align` or the block with its own `auto`
  // margins; the room left is shared after the block's own margins, and a block too wide overflows as it would without
  // the alignment.
  {
    const struct {
      std::string_view body;
      double x, width;  // of the red box
    } cases[] = {
        {R"(<center><div class="r">a</div></center>)", 110, 200},
        {R"(<center><div align="right" class="r">a</div></center>)", 110, 200},
        {R"(<center><div><div class="r">a</div></div></center>)", 110, 200},
        {R"(<center><div class="r" style="margin-left: 10px">a</div></center>)", 115, 200},
        {R"(<center><div class="r" style="margin-left: 10px; margin-right: 20px">a</div></center>)", 105, 200},
        {R"(<center><div class="r" style="margin-left: auto">a</div></center>)", 180, 200},
        {R"(<center><div class="r" style="margin: 0 auto 0 0">a</div></center>)", 40, 200},
        {R"(<center><div class="r" style="width: 400px">a</div></center>)", 40, 400},
        {R"(<center><div style="text-align: left"><div class="r">a</div></div></center>)", 40, 200},
        {R"(<center><div style="text-align: center"><div class="r">a</div></div></center>)", 40, 200},
        {R"(<center><blockquote style="background: #f00">a</blockquote></center>)", 80, 260},
        {R"(<center><blockquote><div class="r" style="width: 100px">a</div></blockquote></center>)", 160, 100},
        {R"(<center><div><table width="100" style="background: #f00"><tr><td>a</td></tr></table></div></center>)", 160,
         100},
        {R"(<div align="center"><div class="r">a</div></div>)", 110, 200},
        {R"(<div align="middle"><div class="r">a</div></div>)", 110, 200},
        {R"(<div align="right"><div class="r">a</div></div>)", 180, 200},
        {R"(<div align="justify"><div class="r">a</div></div>)", 40, 200},
        {R"(<p align="center"><div class="r">a</div></p>)", 110, 200},
        {R"(<h2 align="center"><div class="r">a</div></h2>)", 40, 200},
        {R"(<table width="300" cellspacing="0"><tr><td align="center"><div class="r" style="width: 100px">a</div>)"
         R"(</td></tr></table>)",
         140, 100},
        {R"(<table width="300" cellspacing="0"><tr align="right"><td><div class="r" style="width: 100px">a</div>)"
         R"(</td></tr></table>)",
         240, 100},
        {R"(<table width="100%" cellspacing="0"><caption><div class="r" style="width: 100px">a</div></caption>)"
         R"(<tr><td>b</td></tr></table>)",
         160, 100},
        {R"(<table width="300" cellspacing="0"><tr><th><div class="r" style="width: 100px">a</div>)"
         R"(</th></tr></table>)",
         40, 100},
        {R"(<center><table width="300" cellspacing="0"><tr><td><div class="r" style="width: 100px">a</div>)"
         R"(</td></tr></table></center>)",
         60, 100},
        {R"(<center dir="rtl"><div class="r">a</div></center>)", 110, 200},
        {R"(<center dir="rtl"><div class="r" style="margin-right: 10px">a</div></center>)", 105, 200},
        {R"(<div dir="rtl"><div class="r">a</div></div>)", 180, 200},
        {R"(<div dir="rtl" align="left"><div class="r">a</div></div>)", 40, 200},
        {R"(<div dir="rtl" align="center"><div class="r" style="width: 400px">a</div></div>)", -20, 400},
    };
    for (const auto& [body, x, width] : cases) {
      SCOPED_TRACE(body);
      const auto primitives =
          primitives_of(plain_book()
                            .stylesheet("r.css", ".r { width: 200px; background: #f00 } td, th { padding: 0 }")
                            .chapter("a.xhtml", std::string(body)));
      const std::vector<FillRect> fills = all_of<FillRect>(primitives);
      const auto red = std::ranges::find(fills, Color{1, 0, 0, 1}, &FillRect::color);
      ASSERT_NE(red, fills.end());
      EXPECT_EQ(red->rect.x, x);
      EXPECT_EQ(red->rect.width, width);
    }
    // The lines of a table's cells are not centred by a `center` around the table, and an image set as a block is
    // placed as any block is.
    const auto texts =
        all_of<Text>(primitives_of(plain_book().chapter("a.xhtml", R"(<center><table width="300" cellspacing="0">)"
                                                                   R"(<tr><td>cell</td></tr></table></center>)")));
    EXPECT_EQ(text_record(texts, "cell").rect.x, 61);
    const auto images = all_of<Image>(
        primitives_of(plain_book()
                          .image("p.png", 60, 30)
                          .chapter("a.xhtml", R"(<center><img src="p.png" style="display: block"/></center>)")));
    ASSERT_EQ(images.size(), 1U);
    EXPECT_EQ(images[0].destination.x, 180);
  }
}

// In a vertical chapter a marker is turned as the disc is, so that it takes no more of the column than its advance and
// ends before the item's text; an upright circle or square would take a whole em and reach into it.
TEST(Elements, AVerticalItemsMarkerIsTurnedWhateverItsShape) {
  for (const std::string_view type : {"disc", "circle", "square"}) {
    SCOPED_TRACE(type);
    const std::string chapter =
        fmt::format(R"(<?xml version="1.0" encoding="UTF-8"?><html xmlns="http://www.w3.org/1999/xhtml" )"
                    R"(style="writing-mode: vertical-rl"><head><title>t</title></head><body>)"
                    R"(<ul style="list-style-type: {}"><li>文字</li></ul></body></html>)",
                    type);
    const auto primitives = primitives_of(plain_book().raw_chapter("a.xhtml", chapter));
    const auto marker = std::ranges::find_if(primitives, [](const Primitive& primitive) {
      const auto* text = std::get_if<Text>(&primitive);
      return text != nullptr && (text->text == "•" || text->text == "◦" || text->text == "▪");
    });
    ASSERT_NE(marker, primitives.end());
    ASSERT_NE(marker, primitives.begin());
    const auto* turn = std::get_if<Transform>(&*std::prev(marker));
    ASSERT_NE(turn, nullptr);
    ASSERT_EQ(turn->ops.size(), 1U);
    EXPECT_TRUE(std::holds_alternative<Rotate>(turn->ops[0]));
    // Its cell ends where the space after it begins, before the item's first character.
    const std::vector<Text> texts = all_of<Text>(primitives);
    const auto item = std::ranges::find_if(texts, [](const Text& text) { return text.text.starts_with("文"); });
    ASSERT_NE(item, texts.end());
    EXPECT_LT(text_record(texts, " ").rect.y, item->rect.y);
  }
}

TEST(Elements, CenterIsABlockWithItsTextCentred) {
  const auto primitives = primitives_of(plain_book().chapter("a.xhtml", "<p>before<center>mid</center>after</p>"));
  const std::vector<Text> texts = all_of<Text>(primitives);
  const Rect mid = text_record(texts, "mid").rect;
  // A line of its own, centred in the content box from 40 to 380.
  EXPECT_GT(mid.y, text_record(texts, "before").rect.y);
  EXPECT_LT(mid.y, text_record(texts, "after").rect.y);
  EXPECT_NEAR(mid.x + mid.width / 2, 210, 0.5);
}

}  // namespace
}  // namespace vesk::host
