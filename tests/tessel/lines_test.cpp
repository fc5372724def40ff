// At 16 px a digit of Tinos is 8 px wide and a space 4 px. Its ascent is 1825/128 px and its descent 443/128 px.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/utf8.h"
#include "tessel/alignment.h"
#include "tessel/bidi.h"
#include "tessel/line_breaker.h"
#include "tessel/paragraphs.h"

namespace vesk::tessel {
namespace {

using ::testing::ElementsAre;
using enum testing::TestFont;

// The tests build paragraphs in one context with three fonts, break them into lines and compare
// the result as a short string or a few numbers. GoogleTest makes a new fixture, and so a new
// context, for each test. Expected widths are mostly sums of 8 px digits and 4 px spaces, so
// another first font or default size would change them.
class Lines : public ::testing::Test {
 protected:
  Layout broken(const Paragraph& paragraph, std::optional<float> width = std::nullopt, TextIndent indent = {}) {
    Layout layout = paragraph.build(context);
    // Must come before breaking, since an indent takes room from the text of its line.
    layout.indent = indent;
    break_all_lines(layout, width);
    return layout;
  }

  LayoutContext context = context_with({Tinos, NotoNaskhArabic, IpaexMincho});
};

// Each line from left to right, a box as "#", followed by a mark for the reason it ended.
std::string describe(const Paragraph& paragraph, const Layout& layout) {
  // Indexed by the number of the break reason, so the order must follow the enumerators: no break,
  // an opportunity, a newline, and a cut where there was no opportunity.
  constexpr std::string_view kReasons[] = {"", "|", "¶", "!"};
  std::string result;
  for (const LineData& line : layout.lines) {
    for (const PositionedItem& item : items_of(layout, line)) {
      // The items come in visual order, but a run's text is a slice of the source. A right-to-left
      // run therefore reads in logical order here; drawn_order is the helper that reverses it.
      const auto* run = std::get_if<GlyphRun>(&item);
      result += run != nullptr ? paragraph.slice(run->text_range) : "#";
    }
    result += kReasons[std::to_underlying(line.break_reason)];
  }
  return result;
}

BreakDecision anywhere(char32_t, char32_t, char32_t) { return BreakDecision::Allow; }
// Newlines must still end lines under this hook, which one case below checks.
BreakDecision nowhere(char32_t, char32_t, char32_t) { return BreakDecision::Forbid; }

TEST_F(Lines, Break) {
  const Push nowrap{TextWrapMode::NoWrap};
  const Push break_word{OverflowWrap::BreakWord};
  // Some widths worked out: two words of "00 22 33" take 36 px and a third would make 56, so at 50
  // the line ends after the second space. At 20 px "00000 2" is cut after two digits, as three
  // need 24, until "0 2" fits exactly. A 10 px box after "00" would make 26, so it moves down at
  // 20.
  const struct {
    std::string_view why;
    Paragraph paragraph;
    float width;
    std::string_view lines;
  } cases[] = {
      {"at the last opportunity that fits", {"00 22 33"}, 50, "00 22 |33"},
      {"an exact fit stays", {"00 22"}, 36, "00 22"},
      {"a space hangs", {"00 22"}, 16, "00 |22"},
      {"and so do several", {"00   22"}, 18, "00   |22"},
      {"but not a no-break space", {"00 22\u00A033"}, 38, "00 |22\u00A033"},
      {"a long word overflows", {"00000-x 2"}, 24, "00000-|x 2"},
      {"or is cut", {"00000 2", {break_word}}, 20, "00!00!0 2"},
      {"but only for want of an opportunity", {"0 222", {break_word}}, 24, "0 |222"},
      {"never between a base and its mark", {"x\u0301x\u0301", {break_word}}, 1, "x\u0301!x\u0301"},
      {"no wrapping, but for newlines", {"00 22\n33 44", {nowrap, break_word}}, 8, "00 22¶33 44"},
      {"a newline at the end leaves an empty line", {"0\n\n"}, 99, "0¶¶"},
      {"a carriage return and a line feed are one newline", {"0\r\n2\r\r\n"}, 99, "0¶2¶¶"},
      {"a newline that is also an opportunity", {"0\n2", {}, {}, anywhere}, 99, "0¶2"},
      {"a newline after a space", {"0 \n2", {}, {}, ascii_override}, 99, "0 ¶2"},
      {"the hook adds opportunities", {"000", {}, {}, anywhere}, 16, "00|0"},
      {"and removes them", {"漢字\n漢", {}, {}, nowhere}, 16, "漢字¶漢"},
      {"a box moves down", {"00", {}, {{.index = 2, .width = 10}}}, 20, "00|#"},
      {"text may break after a box", {"000", {}, {{.index = 1, .width = 10}}}, 30, "0#|00"},
      {"a box wider than the line", {"00", {}, {{.index = 1, .width = 50}}}, 20, "0|#!0"},
      {"a box after nowrap stays", {"00", {nowrap}, {{.index = 1, .width = 50}}}, 20, "0#|0"},
      {"pointed Hebrew", {"שָׁלוֹם שָׁלוֹם שָׁלוֹם"}, 45, "שָׁלוֹם |שָׁלוֹם |שָׁלוֹם"},
      {"vocalised Arabic", {"سَلَامٌ-سَلَامٌ"}, 40, "-سَلَامٌ|سَلَامٌ"},
      {"items in visual order", {"ab אב 12 גד cd"}, 999, "ab גד 12אב  cd"},
      {"in a right-to-left paragraph too", {"אב ab גד"}, 999, "גד abאב "},
  };
  for (const auto& [why, paragraph, width, lines] : cases) {
    EXPECT_EQ(describe(paragraph, broken(paragraph, width)), lines) << why;
  }
}

TEST_F(Lines, WordBreakIsDecidedByTheCharacterAfterThePosition) {
  // The ranges are in bytes: 2 to 4 is "cd", and 9 to 15 is the second and third ideograph, at
  // three bytes each. Breaks stand before c and d but not before e, although d is break-all. The
  // last ideograph lies outside keep-all, so the break before it stays although the one before it
  // lies inside.
  const Paragraph paragraph{"abcdef漢字漢字", {{WordBreak::BreakAll, {2, 4}}, {WordBreak::KeepAll, {9, 15}}}};
  const auto is_opportunity = [](const ClusterData& cluster) { return cluster.boundary == Boundary::Line; };
  EXPECT_EQ(paragraph.marked(paragraph.build(context), is_opportunity), "ab|c|def|漢字漢|字");
}

TEST_F(Lines, AsciiOverride) {
  const auto is_opportunity = [](const ClusterData& cluster) { return cluster.boundary == Boundary::Line; };
  for (const std::string_view expected : {"-1  |x-|1 |-1", "a-|b-.-|(", "a()|(),a?|a?!a/b", "a |!", "é(a|—|b"}) {
    Paragraph paragraph{.text = std::string(expected), .hook = ascii_override};
    // Each string is the answer and, without its bars, also the input. In "-1  |x-|1 |-1" a hyphen
    // that starts a word holds on to its digit, while one after a letter lets the line end.
    std::erase(paragraph.text, '|');
    EXPECT_EQ(paragraph.marked(paragraph.build(context), is_opportunity), expected);
  }
}

TEST_F(Lines, AreBrokenOneAtATimeAndAgain) {
  const Paragraph paragraph{"00 22\n33 44", {}, {{.index = 1, .width = 5, .height = 30}}};
  Layout layout = paragraph.build(context);
  BreakLines breaker(layout, 100);
  // Even a length of 0 takes the first digit, so the breaker moves on. The second line then holds
  // the box, a digit and a space, 5 + 8 + 4 = 17 px: a trailing space counts in a line's advance.
  // The fifth call returns false because nothing is left to break.
  breaker.break_next_with_length(0);
  breaker.break_next_with_length(3);
  breaker.break_next_with_length(3);
  breaker.break_next_with_length(99);
  EXPECT_FALSE(breaker.break_next_with_length(1));
  EXPECT_EQ(describe(paragraph, layout), "0|#0 |22¶33 44");
  EXPECT_EQ(layout.lines[1].advance, 17);

  const double second_top = layout.lines[1].top;
  // Keeps the first line and drops those after it; the next line starts again at the height where
  // the second one stood.
  breaker.revert_to(1);
  EXPECT_EQ(breaker.line_y(), second_top);
  // The remaining lines start at x = 10 and have 35 px. The box and "0 22" come to 5 + 28 = 33 and
  // fit, while "33 44" needs 36 and is broken. The layout's width of 43 is the 10 px start plus
  // those 33.
  breaker.set_line_extent(10, 35);
  breaker.break_remaining();
  EXPECT_EQ(describe(paragraph, layout), "0|#0 22¶33 |44");
  EXPECT_EQ(std::get<PositionedInlineBox>(items_of(layout, layout.lines[1])[0]).x, 10);
  EXPECT_EQ(layout.width, 43);
}

TEST_F(Lines, Indent) {
  // In 40 px the 36 px of "00 00" fit only without the indent. With 5 px before it the text wraps
  // and there are three lines. A hanging indent spares the first line, so there are two and the
  // second gets the 5 px. With each_line the line after the newline is indented again, but not the
  // wrapped one.
  const auto indents = [&](TextIndent indent) {
    std::vector<float> found;
    for (const LineData& line : broken({"00 00\n00"}, 40, indent).lines) found.push_back(line.indent);
    return found;
  };
  EXPECT_THAT(indents({5}), ElementsAre(5, 0, 0));
  EXPECT_THAT(indents({.amount = 5, .each_line = true}), ElementsAre(5, 0, 5));
  EXPECT_THAT(indents({.amount = 5, .hanging = true}), ElementsAre(0, 5));
}

TEST_F(Lines, Metrics) {
  constexpr float kAscent = 1825.0F / 128;
  // The normal line height is the ascent and the descent plus 87/128 px, about 18.4 px in all.
  constexpr float kNormal = (1825.0F + 443 + 87) / 128;
  const Push tall{LineHeight{LineHeight::Kind::Absolute, 22}};
  // The baselines agree with an ascent of 14 px and a descent of 3, in whole pixels. A line height
  // of 22 leaves 5 px over, 2 above and 3 below, so the baseline is 14 + 2 = 16. A height of 8 is
  // 9 short, of which 5 come off above: 14 - 5 = 9. After a newline the height of the first line
  // is added, as in 22 + 14 = 36.
  const struct {
    std::string_view why;
    Paragraph paragraph;
    float ascent, line_height, baseline;  // of the last line
  } cases[] = {
      {"normal", {"0"}, kAscent, kNormal, 14},
      {"the odd pixel of leading goes below", {"0", {tall}}, kAscent, 22, 16},
      {"each character has its own line height", {"0\n0", {{tall.property, {0, 2}}}}, kAscent, kNormal, 36},
      {"by font size", {"0", {{LineHeight{LineHeight::Kind::FontSizeRelative, 0.5F}}}}, kAscent, 8, 9},
      {"a trailing space adds no ascent", {"0 ", {tall, {FontSize{32}, {1, 2}}}}, kAscent, 22, 16},
      {"unless it is all there is", {" ", {tall, {FontSize{32}}}}, 2 * kAscent, 22, 22},
      {"a box stands on the baseline", {"0", {}, {{.height = 40}}}, 40, 40, 38},
      {"an empty last line is like the one before", {"0\n", {tall}}, kAscent, 22, 38},
      {"an empty text is like a space", {""}, kAscent, kNormal, 14},
  };
  for (const auto& [why, paragraph, ascent, line_height, baseline] : cases) {
    // Taking the last line lets the cases with a newline show what the line after it gets.
    const LineData line = broken(paragraph).lines.back();
    EXPECT_EQ(line.ascent, ascent) << why;
    EXPECT_EQ(line.line_height, line_height) << why;
    EXPECT_EQ(line.baseline, baseline) << why;
  }
  // Two lines of 22 px: the empty one after the newline has its full height.
  EXPECT_EQ(broken({"0\n", {tall}}).height, 44);
  EXPECT_EQ(describe({""}, broken({""}, 1)), "");
}

TEST_F(Lines, ALineOfBoxesHasTheEmptyRangeAtItsFirstBox) {
  // A box is given as id, byte and width. Box 8 is second in the list but stands at byte 0, so it
  // shares the first line with "00", 1 + 16 px. Boxes 7 and 9 stand at byte 2 and are as wide as
  // the line, so each has a line of its own, in the order given, before "22".
  const Layout layout = broken({"0022", {}, {{7, 2, 20}, {8, 0, 1}, {9, 2, 20}}}, 20);
  std::vector<TextRange> ranges;
  for (const LineData& line : layout.lines) ranges.push_back(line.text_range);
  EXPECT_THAT(ranges, ElementsAre(TextRange{0, 2}, TextRange{2, 2}, TextRange{2, 2}, TextRange{2, 4}));
  EXPECT_EQ(std::get<PositionedInlineBox>(items_of(layout, layout.lines[1]).at(0)).id, 7U);
  EXPECT_TRUE(broken({"", {}, {{.width = 5}}}).clusters.empty());
}

TEST_F(Lines, Align) {
  using enum Alignment;
  // Both have a first line of 36 px and a trailing space, in which the mark U+200F is only a direction.
  const Paragraph ltr{"00 00 0000000"};
  const Paragraph rtl{"\u200F00 00 0000000"};
  // The first line leaves 50 - 36 = 14 px, so End gives 14 and Center 7. From right to left the
  // trailing space is at the left and the offset counts from it, 4 px earlier: 10, 3 and -4. The
  // second line is 6 px too wide and keeps to its start edge whatever the alignment, at 0 or at
  // -6.
  const struct {
    const Paragraph& paragraph;
    Alignment alignment;
    float first, overflowing;  // offsets in 50 px, where the second line is 56 px wide
  } cases[] = {
      {ltr, Start, 0, 0},  {ltr, End, 14, 0},    {ltr, Left, 0, 0},    {ltr, Center, 7, 0},
      {ltr, Right, 14, 0}, {ltr, Justify, 0, 0}, {rtl, Start, 10, -6}, {rtl, End, -4, -6},
      {rtl, Left, -4, -6}, {rtl, Center, 3, -6}, {rtl, Right, 10, -6}, {rtl, Justify, -4, -6},
  };
  for (const auto& [paragraph, alignment, first, overflowing] : cases) {
    Layout layout = broken(paragraph, 50);
    align(layout, alignment);
    EXPECT_EQ(layout.lines.at(0).offset, first) << layout.is_rtl << int{std::to_underlying(alignment)};
    EXPECT_EQ(layout.lines.at(1).offset, overflowing) << layout.is_rtl << int{std::to_underlying(alignment)};
  }

  // The indent of 2 px leaves 12 px free, so centring gives 2 + 6 = 8. With
  // OverflowingLines::Align the 56 px line is centred too, at half of -6.
  Layout layout = broken(ltr, 50, {2});
  align(layout, Center, OverflowingLines::Align);
  EXPECT_EQ(layout.lines[0].offset, 8);
  EXPECT_EQ(layout.lines[1].offset, -3);
}

// A paragraph reads as its element says; only without a direction does its first letter decide.
TEST_F(Lines, TakeTheDirectionThatTheParagraphIsGiven) {
  using enum BaseDirection;
  // Even levels run left to right, odd ones right to left. In a right-to-left paragraph Latin and
  // digits get level 2. A space between two Latin words goes with them, but one between a number
  // and a word stays at 1.
  const struct {
    std::string_view text;
    BaseDirection direction;
    bool is_rtl;
    std::string_view levels;  // of each character
  } cases[] = {
      {"ab אב", FirstStrong, false, "00011"},  {"אב ab", FirstStrong, true, "11122"},
      {"אב ab", LeftToRight, false, "11000"},  {"ab אב", RightToLeft, true, "22111"},
      {"ab cd", RightToLeft, true, "22222"},   {"12 ab", RightToLeft, true, "22122"},
      {"(ab) א", RightToLeft, true, "122111"}, {"12 ab", FirstStrong, false, "00000"},
  };
  for (const auto& [text, direction, is_rtl, levels] : cases) {
    const Layout layout = broken({.text = std::string(text), .direction = direction});
    EXPECT_EQ(layout.is_rtl, is_rtl) << text;
    std::string found;
    // One digit per level is enough, as no level expected here is above 2.
    for (const ClusterData& cluster : layout.clusters) found += static_cast<char>('0' + cluster.bidi_level);
    EXPECT_EQ(found, levels) << text;
  }
}

// A box takes its level as an object replacement character would, a neutral between the text around it, and stands
// where that puts it; its own content is not the paragraph's business.
TEST_F(Lines, BoxesStandWhereTheirTextPutsThem) {
  using enum BaseDirection;
  // A box inside "14" splits the number, and the two halves then read from the right: "4[0]1".
  // Inside a Latin word it goes with the letters and the word keeps its order. Boxes at one
  // position are ordered by the direction around them: 0, 1, 2 among Latin letters, but 1, 0 among
  // Hebrew ones.
  const struct {
    std::string_view why, text;
    std::vector<std::uint32_t> boxes;  // the bytes they stand before; their ids are their places here
    BaseDirection direction;
    std::optional<float> width;
    std::string_view seen;  // from left to right, each line's runs in their logical order
  } cases[] = {
      {"between digits", "14", {1}, RightToLeft, {}, "4[0]1"},
      {"between numbers", "1234", {2}, RightToLeft, {}, "34[0]12"},
      {"in left-to-right words", "abcdef", {3}, RightToLeft, {}, "abc[0]def"},
      {"in right-to-left words", "\u05D0\u05D1\u05D2\u05D3", {4}, RightToLeft, {}, "\u05D2\u05D3[0]\u05D0\u05D1"},
      {"in Arabic", "\u0639\u0631\u0628", {4}, RightToLeft, {}, "\u0628[0]\u0639\u0631"},
      {"side by side in left-to-right words", "abcdef", {3, 3, 3}, RightToLeft, {}, "abc[0][1][2]def"},
      {"side by side in right-to-left words", "\u05D0\u05D1", {2, 2}, RightToLeft, {}, "\u05D1[1][0]\u05D0"},
      {"alone", "", {0, 0, 0}, RightToLeft, {}, "[2][1][0]"},
      {"at the end", "ab", {2}, RightToLeft, {}, "[0]ab"},
      {"in a right-to-left phrase of a left-to-right paragraph",
       "ab \u05D0\u05D1 cd",
       {5},
       FirstStrong,
       {},
       "ab \u05D1[0]\u05D0 cd"},
      {"where the directions meet", "ab\u05D0\u05D1", {2}, FirstStrong, {}, "ab[0]\u05D0\u05D1"},
      {"first strong passes it by", "1\u05D0", {0}, FirstStrong, {}, "\u05D01[0]"},
      {"on a second line", "1 2 34", {5}, RightToLeft, 26, " 2 1|4[0]3"},
  };
  for (const auto& [why, text, boxes, direction, width, seen] : cases) {
    Paragraph paragraph{.text = std::string(text), .direction = direction};
    for (std::uint32_t id = 0; id < boxes.size(); ++id) paragraph.boxes.push_back({id, boxes[id], 8, 10});
    // Only the last case has a width: "1 2" takes 20 of its 26 px and the 3 after the space would
    // make 32, so "34" goes down together with the box inside it.
    const Layout layout = broken(paragraph, width);
    std::string found;
    for (const LineData& line : layout.lines) {
      // An address comparison, which holds because both references point into the same vector.
      if (&line != &layout.lines.front()) found += "|";
      for (const PositionedItem& item : items_of(layout, line)) {
        const auto* run = std::get_if<GlyphRun>(&item);
        found += run != nullptr ? paragraph.slice(run->text_range)
                                : fmt::format("[{}]", std::get<PositionedInlineBox>(item).id);
      }
    }
    EXPECT_EQ(found, seen) << why;
  }
}

// The characters of each line from left to right, as they are drawn: a right-to-left run's reversed.
std::string drawn_order(const Paragraph& paragraph, const Layout& layout) {
  std::string found;
  for (const LineData& line : layout.lines) {
    if (&line != &layout.lines.front()) found += "|";
    for (const PositionedItem& item : items_of(layout, line)) {
      const auto* run = std::get_if<GlyphRun>(&item);
      if (run == nullptr) {
        found += "#";
        continue;
      }
      std::vector<std::string> clusters;
      // Collected cluster by cluster, since reversing bytes would tear a letter's UTF-8 apart and
      // reversing code points would put a mark before its base.
      for (std::uint32_t i = run->cluster_range.start; i < run->cluster_range.end; ++i)
        clusters.push_back(paragraph.slice(layout.text_range({i, i + 1})));
      // The runs are already in visual order; only the clusters inside a right-to-left run still
      // have to be turned round.
      if (run->is_rtl()) std::ranges::reverse(clusters);
      for (const std::string& cluster : clusters) found += cluster;
    }
  }
  return found;
}

// An element's direction reaches the paragraph as explicit embeddings, overrides and isolates around its text, which
// stand between its characters and are never drawn. Written here into the text, they are taken out of it.
TEST_F(Lines, ElementsEmbedOverrideAndIsolate) {
  using enum BaseDirection;
  // Two cases differ only in the isolate around the name. With it the colon and the 3 follow the
  // name in the left-to-right sentence; without it they join the right-to-left run and are drawn
  // to the left of the name. An override reverses just the letters it encloses, so "bc" is drawn
  // "cb" while its surroundings keep their order.
  const struct {
    std::string_view why;
    std::u32string_view text;
    BaseDirection direction;
    std::optional<float> width;
    std::string_view drawn;
  } cases[] = {
      {"a left-to-right isolate keeps its punctuation",
       U"מילה \u2066Hello, world!\u2069 סוף.",
       RightToLeft,
       {},
       ".ףוס Hello, world! הלימ"},
      {"and its signs", U"تعلم لغة \u2066C++\u2069 في أسبوع.", RightToLeft, {}, ".عوبسأ يف C++ ةغل ملعت"},
      {"an isolate keeps its neighbours' numbers out",
       U"User \u2067إيمان\u2069: 3 posts.",
       FirstStrong,
       {},
       "User ناميإ: 3 posts."},
      {"the same without one", U"User إيمان: 3 posts.", FirstStrong, {}, "User 3 :ناميإ posts."},
      {"an isolated override reverses Latin", U"a \u2068\u202Ebc d\u202C\u2069 e", LeftToRight, {}, "a d cb e"},
      {"and so in right-to-left text", U"א \u2068\u202Ebc\u202C\u2069 ב", RightToLeft, {}, "ב cb א"},
      {"a left-to-right override keeps Hebrew in its order", U"א \u202Dבג ד\u202C ה", RightToLeft, {}, "ה בג ד א"},
      {"a right-to-left embedding puts numbers in its order", U"a \u202B1 2\u202C b", LeftToRight, {}, "a 2 1 b"},
      {"a first-strong isolate takes its first letter's direction", U"a \u2068ב ג\u2069 d", LeftToRight, {}, "a ג ב d"},
      {"isolates nest", U"א \u2066b \u2067ג ד\u2069 c\u2069 ה", RightToLeft, {}, "ה b ד ג c א"},
      {"an isolate split over lines", U"א \u2066bb cc\u2069 ה", RightToLeft, 40, " bb א|ה cc"},
      {"left-to-right controls in left-to-right text", U"a \u2066b\u2069 \u202Ac\u202C", LeftToRight, {}, "a b c"},
  };
  for (const auto& [why, marked, direction, width, drawn] : cases) {
    SCOPED_TRACE(why);
    Paragraph paragraph{.direction = direction};
    for (const char32_t c : marked) {
      if (is_bidi_control(c)) {
        // The offset is the number of text bytes so far, so a control stands before the next
        // character. An "a", a space, U+2066, "b" and U+2069 become the text "a b" with controls
        // at 2 and 3. Controls at one offset keep their order in the list, which nesting depends
        // on.
        paragraph.controls.push_back({static_cast<std::uint32_t>(paragraph.text.size()), c});
      } else {
        append_utf8(paragraph.text, c);
      }
    }
    EXPECT_EQ(drawn_order(paragraph, broken(paragraph, width)), drawn);
  }
}

// White space that ends a line stands at the end of the paragraph's direction, whatever the text before it.
TEST_F(Lines, TrailingWhiteSpaceTakesTheParagraphsLevel) {
  using enum BaseDirection;
  // At 40 px the first case breaks after the first Hebrew word. The space there follows Hebrew but
  // is drawn at the right end, where a left-to-right line ends. On the wide line the same space
  // lies between two Hebrew words and is drawn between them, with the second word on the left.
  const struct {
    std::string_view why;
    Paragraph paragraph;
    float width;
    std::string_view drawn;
  } cases[] = {
      {"Hebrew wrapped in a left-to-right paragraph", {"ab גד הו", {}, {}, nullptr, LeftToRight}, 40, "ab דג |וה"},
      {"Latin wrapped in a right-to-left paragraph", {"אב cd ef", {}, {}, nullptr, RightToLeft}, 40, " cd בא|ef"},
      {"a line that ends the paragraph", {"ab גד ", {}, {}, nullptr, LeftToRight}, 999, "ab דג "},
      {"white space that does not end the line keeps its level",
       {"ab גד הו", {}, {}, nullptr, LeftToRight},
       999,
       "ab וה דג"},
  };
  for (const auto& [why, paragraph, width, drawn] : cases) {
    EXPECT_EQ(drawn_order(paragraph, broken(paragraph, width)), drawn) << why;
  }
}

// Text that takes its direction from its first letter starts again after each newline: each line that one ends reads
// in its own direction, and stands at its own start.
TEST_F(Lines, EachNewlineStartsABidiParagraphOfItsOwn) {
  using enum BaseDirection;
  // The line of digits after a Hebrew line shows that no direction carries over a newline. A
  // direction given to the paragraph holds for both lines, even for one that starts with Hebrew.
  const struct {
    std::string_view why;
    Paragraph paragraph;
    std::string_view drawn;
    std::vector<bool> right_to_left;  // of each line
  } cases[] = {
      {"Latin, then Hebrew", {"ab, cd\nאב, גד"}, "ab, cd|דג ,בא", {false, true}},
      {"Hebrew, then Latin", {"אב 12\nab 12"}, "12 בא|ab 12", {true, false}},
      {"a line without letters is left to right", {"אב\n12 34"}, "בא|12 34", {true, false}},
      {"unless the paragraph has a direction", {"ab\nאב גד", {}, {}, nullptr, LeftToRight}, "ab|דג בא", {false, false}},
  };
  for (const auto& [why, paragraph, drawn, right_to_left] : cases) {
    SCOPED_TRACE(why);
    Layout layout = broken(paragraph, 999);
    align(layout, Alignment::Start);
    EXPECT_EQ(drawn_order(paragraph, layout), drawn);
    // An ASSERT, because the loop below indexes the lines by the length of the expected list.
    ASSERT_EQ(layout.lines.size(), right_to_left.size());
    for (std::size_t i = 0; i < right_to_left.size(); ++i) {
      EXPECT_EQ(layout.lines[i].is_rtl, right_to_left[i]) << i;
      // A right-to-left line is pushed to the right of the wide line.
      EXPECT_EQ(layout.lines[i].offset > 100, right_to_left[i]) << i;
    }
  }
}

TEST_F(Lines, JustifyAndUndo) {
  // The first line is "0 0 0 ", 32 px and a trailing space of 4; one more digit would make 44, too
  // wide for either width.
  const Paragraph paragraph{"0 0 0 0 0\n0 0"};
  for (const float width : {34.0F, 40.0F}) {  // the trailing space hangs, or fits
    Layout layout = broken(paragraph, width);
    align(layout, Alignment::Justify);
    // Justifying spreads the rest over the two inner spaces, 1 px each at 34 and 4 px each at 40,
    // so the text without its trailing space fills the width.
    EXPECT_EQ(layout.advance({0, 5}), width);
    // The trailing space keeps its 4 px, and both "0 0" keep their 20: one line ends at a newline
    // and the other ends the text, so neither is stretched.
    EXPECT_EQ(layout.advance({5, 13}), 4 + 20 + 20);
    // Breaking again has to take the stretch back, or a second justification would start from
    // widened spaces.
    break_all_lines(layout);
    EXPECT_EQ(layout.advance({0, 5}), 32);
  }
}

TEST_F(Lines, ContentWidths) {
  // The minimum is the widest piece that cannot be broken, the maximum the widest line when only
  // newlines break. "000 00 " gives 24 and 24 + 4 + 16 = 44. The 10 px box is wider than the digit
  // on either side of it, so it sets the minimum; nowrap joins all three into 26.
  const struct {
    std::string_view why;
    Paragraph paragraph;
    float min, max;
  } cases[] = {
      {"nothing", {""}, 0, 0},
      {"trailing spaces do not count", {"000 00 "}, 24, 44},
      {"nor from right to left", {"\u200F000 00 "}, 24, 44},
      {"a newline ends both", {"0 0 \n00", {{TextWrapMode::NoWrap}}}, 20, 20},
      {"anywhere", {"000", {{OverflowWrap::Anywhere}}}, 8, 24},
      {"break-word does not count", {"000", {{OverflowWrap::BreakWord}}}, 24, 24},
      {"a box stands alone", {"00", {}, {{0, 1, 10}}}, 10, 26},
      {"but not after nowrap", {"00", {{TextWrapMode::NoWrap}}, {{0, 1, 10}}}, 26, 26},
  };
  for (const auto& [why, paragraph, min, max] : cases) {
    // Asked of a layout whose lines have not been broken, so no line width plays a part.
    const ContentWidths widths = paragraph.build(context).calculate_content_widths();
    EXPECT_EQ(widths.min, min) << why;
    EXPECT_EQ(widths.max, max) << why;
  }
}

}  // namespace
}  // namespace vesk::tessel
