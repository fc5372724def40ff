// Breaking, alignment, justification and the heights of lines.
#include <algorithm>
#include <cmath>

#include <gmock/gmock.h>

#include "flow_fixture.h"
#include "layout/inline/justify.h"
#include "support/repeat.h"

namespace vesk::testing {
namespace {

using layout::TextFragment;
using style::LengthPercentage;
using style::TextAlign;
using ::testing::DoubleNear;
using ::testing::ElementsAre;

// A bare restyle sets one property, so tests that need more call it inside a lambda of their own
// and then change the same style further, as in kJustified(s), font_size(13)(s).
const Restyle kJustified = aligned(TextAlign::Justify);

constexpr const char* kEnglish =
    "Some years ago, never mind how long precisely, having little or no money in my purse, and nothing particular to "
    "interest me on shore, I thought I would sail about a little and see the watery part of the world.";
constexpr const char* kArabic =
    "كان يا ما كان في قديم الزمان رجل يسكن في بيت صغير على شاطئ البحر وكان يخرج كل صباح إلى الصيد ثم يعود في المساء";

// Each row is both the input and the answer: with its bars taken out it is the text to lay out,
// and with them in it is the result. A text that itself contains "|" therefore cannot be tested
// here.
TEST(Breaking, FindsEveryOpportunity) {
  const auto word_break = [](style::WordBreak mode) -> Restyle { return [=](Style& s) { s.text.word_break = mode; }; };
  const auto line_break = [](style::LineBreak mode) -> Restyle { return [=](Style& s) { s.text.line_break = mode; }; };
  const Restyle nowrap = [](Style& s) { s.text.text_wrap_mode = style::TextWrapMode::Nowrap; };
  // This allows a break inside a word only when the word does not fit on a line. At the width of 1
  // px used below no letter fits, so "abc" comes out as "a|b|c".
  const Restyle break_word = [](Style& s) { s.text.overflow_wrap = style::OverflowWrap::BreakWord; };
  const struct {
    std::string lines;
    Restyle restyle{};
  } cases[] = {
      {"well-|known"},
      {"10-|12"},
      {"a |-1"},
      {"http://a.org/b/c?|d=1&e=2"},
      {"f(x)|(y)"},
      {"漢|字。|か|な"},
      {"「漢」|字"},
      {"あ|っ|ー"},
      {"あっー|と", line_break(style::LineBreak::Strict)},
      {"あ|っ", line_break(style::LineBreak::Loose)},
      {"「っ"},
      {"他|“好”|人"},
      {"他|“好”。|人", line_break(style::LineBreak::Strict)},
      {"好”|——"},
      {"a|b|.|「|c", line_break(style::LineBreak::Anywhere)},
      {"a|b|c.", word_break(style::WordBreak::BreakAll)},
      {"─|─", word_break(style::WordBreak::BreakAll)},
      {"한국어 |漢字", word_break(style::WordBreak::KeepAll)},
      {"a b-c 漢字", nowrap},
      {"a|b|c", break_word},
      {"a\u00A0b |c"},
      {"a  |\u00A0b"},
      {"a    |b"},
  };
  for (const auto& [lines, restyle] : cases) {
    std::string text = lines;
    std::erase(text, '|');
    // A width of 1 px is narrower than any character in the table, so a line ends wherever a break
    // is allowed and the result shows all the opportunities at once. What stays joined, such as
    // "10-", is joined by rule and not because there was room.
    EXPECT_EQ(lay_out({{text}, restyle}, 1).text(), lines);
  }
}

// "xx xx" takes 16 + 4 + 16 = 36 px. It fits in 36 because the space after it hangs and is not
// counted, and it fails in 35. In the third row the no-break space ties the last two words into
// one of 36 px, so with "xx " before them they need 56, more than 48, and the break falls at the
// ordinary space.
TEST(Breaking, FillsLinesAndKeepsForcedBreaks) {
  const struct {
    std::string text;
    double width;
    std::string_view lines;
  } cases[] = {
      {"xx xx xx", 36, "xx xx |xx"},
      {"xx xx xx", 35, "xx |xx |xx"},
      {"xx xx\u00A0xx", 48, "xx |xx\u00A0xx"},
      {"xx  \n  xx\n\nxx", 100, "xx  |  xx||xx"},
      {"xx\n", 100, "xx"},
      {"xx\n\n", 100, "xx|"},
      {"\n", 100, ""},
      {"", 100, ""},
  };
  // The joined text of a single empty line is an empty string, so the rows that expect "" check
  // that no second line appears. "xx\n\n" gives "xx|": the first break ends "xx", and the second
  // ends an empty line without opening a third.
  for (const auto& [text, width, lines] : cases) EXPECT_EQ(lay_out({{text}}, width).text(), lines) << text;
}

// The left edge of an inline box takes up 10 px on the line where its text begins. The breaker has
// to count it there, although the line follows a forced break, and must not count it again on the
// line after.
TEST(Breaking, BreaksALineAfterAForcedBreakWithTheRoomThatItStartsWith) {
  const struct {
    std::string_view why;
    Restyle room;
  } cases[] = {
      {"padding", [](Style& s) { s.fragment.padding.left = LengthPercentage::px(10); }},
      {"border", [](Style& s) { s.fragment.border.left = {style::CssPx::clamped(10), style::BorderStyle::Solid}; }},
      {"margin", [](Style& s) { s.fragment.margin.left = {LengthPercentage::px(10)}; }},
  };
  for (const auto& [why, room] : cases) {
    // "xx xx" is 36 px: with the room, it no longer fits in 40, but it does on the next line.
    for (const TextAlign align : {TextAlign::Start, TextAlign::Right, TextAlign::Center, TextAlign::Justify}) {
      // The second line would need 10 + 36 = 46 px for two words, more than 40, so it keeps one.
      // The third has no room to leave and holds both words in 36 px. If the room were missed
      // while breaking, the text would be "xx|xx xx |xx".
      const Lines lines = lay_out({{"xx\n", {"xx xx xx", room}}, aligned(align)}, 40);
      EXPECT_EQ(lines.text(), "xx|xx |xx xx") << why;
      // The ink is checked as well as the breaks, because a line could be broken correctly and
      // then be placed or stretched past the margin by its alignment.
      for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_LE(lines[i].ink().second, 40) << why << " line " << i;
      EXPECT_GE(lines[1].ink().first, 10) << why;
    }
    // With the default alignment the room at the start of a line moves the line itself, so it
    // shows in the line's x and not only in the positions of its text.
    EXPECT_EQ(lay_out({{"xx\n", {"xx xx xx", room}}}, 40)[1].x, 10) << why;
  }
}

// A forced break ends its line, but a new line begins only if something follows. An image counts
// as something, just as text does.
TEST(Breaking, StartsNoLineAfterTheLastForcedBreak) {
  EXPECT_EQ(lay_out({{"xx\n", image(10, 10)}}, 100).text(), "xx|\uFFFC");
  EXPECT_EQ(lay_out({{"xx\n", "xx"}}, 100).text(), "xx|xx");
  const Lines ended = lay_out({{"xx", "\n"}}, 100);
  EXPECT_EQ(ended.text(), "xx");
  // The break is an item of its own here, and comparing whole heights shows that it adds no empty
  // line below the text, which the joined text alone would show less directly.
  EXPECT_EQ(ended.box.height, lay_out({{"xx"}}, 100).box.height);
}

// In a width of 100 px "xx" takes 16, so it starts at 84 on the right and at 42 in the centre,
// whether or not a space hangs after it. The fullwidth space hangs too, but a no-break space is
// part of the content and gives 100 - 20 = 80. Twenty letters take 160 px, and a line that
// overflows starts at 0 instead of at -60.
TEST(Alignment, PlacesTheLineWithoutItsTrailingSpace) {
  const struct {
    std::string text;
    TextAlign align;
    double x;
  } cases[] = {
      {"xx ", TextAlign::Start, 0},   {"xx ", TextAlign::Right, 84},      {"xx ", TextAlign::End, 84},
      {"xx ", TextAlign::Center, 42}, {"xx", TextAlign::MozCenter, 42},   {"xx", TextAlign::Justify, 0},
      {"漢　", TextAlign::Right, 84}, {"xx\u00A0", TextAlign::Right, 80}, {repeat("x", 20), TextAlign::Right, 0},
  };
  for (const auto& [text, align, x] : cases) EXPECT_EQ(lay_out({{text}, aligned(align)}, 100)[0].x, x) << text;
}

TEST(Alignment, IndentsTheFirstLineOnly) {
  // The indent also counts when the first line is broken: both words would fit in 40 px without
  // it, but with it they need about 47.
  const Lines lines = lay_out({{"xx xx"}, [](Style& s) { s.text.text_indent = LengthPercentage::px(10.999); }}, 40);
  EXPECT_EQ(lines.text(), "xx |xx");
  // Positions lie on a grid of 1/64 px and the indent is rounded down to it: 10.999 * 64 is 703.9,
  // and 703 / 64 is 10.984375.
  EXPECT_EQ(lines[0].x, 10.984375);
  EXPECT_EQ(lines[1].x, 0);
}

// The rows mix scripts, directions, faces, images and ruby, since the slack has to add up to the
// margin across all the items and runs of a line and not just within one of them.
TEST(Justification, EndsLinesAtBothMargins) {
  const Restyle italic = [](Style& s) { s.font.slant = style::FontSlant::italic(); };
  const Restyle spaced = [](Style& s) { s.text.letter_spacing = LengthPercentage::px(1.3); };
  const struct {
    std::string_view why;
    std::vector<Item> items;
    Restyle direction{};
  } cases[] = {
      {"English", {kEnglish}},
      {"Arabic", {kArabic}, right_to_left()},
      {"Japanese", {repeat("山路を登りながら、こう考えた。ABCと智に働けば角が立つ。", 3)}},
      {"two items", {"Call me Ishmael. Some years ago, never ", {kEnglish, italic}}},
      {"numbers in Arabic", {repeat("كان 1851 في قديم Zaman رجل ", 6)}, right_to_left()},
      {"Arabic in English", {repeat("the word كان means was and ", 6)}},
      {"images", {"xx xx ", image(120, 10), " xxxxxxxxxxxxxxxxxxxxx xx ", image(30, 10), " ", kEnglish}},
      {"spaced Japanese", {{repeat("山路を登りながら、こう考えた。", 4), spaced}}},
      {"ruby at the end", {repeat("山路を登り、", 3), ruby("漢字", "かんじかんじ"), repeat("「ながら」考えた。", 4)}},
  };
  for (const auto& [why, items, direction] : cases) {
    for (const double width : {201.0, 263.5, 342.0}) {
      const Lines lines = lay_out({items,
                                   [&](Style& s) {
                                     // The direction is applied after the alignment and the size,
                                     // to the same style. At 17.3 px the half-em and quarter-em
                                     // advances are not whole sixty-fourths, so rounding errors
                                     // have a chance to build up.
                                     kJustified(s), font_size(17.3)(s);
                                     if (direction) direction(s);
                                   }},
                                  width);
      // The loop below leaves out the last line, which justification does not stretch, so a flow
      // of one line would pass without checking anything.
      ASSERT_GT(lines.size(), 1U);
      for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        // A line of a single piece may be one word with no place to put the slack, and then it
        // rightly ends short of the margin.
        if (lines[i].pieces().size() < 2) continue;
        // The tolerance is two steps of the 1/64 px grid. The ink leaves out trailing spaces, so
        // it is the last visible character that must reach the margin.
        EXPECT_NEAR(lines[i].ink().first, 0, 1.0 / 32) << why << ": " << lines[i].text();
        EXPECT_NEAR(lines[i].ink().second, width, 1.0 / 32) << why << ": " << lines[i].text();
      }
    }
  }
}

TEST(Justification, RoundsEachItemUpWithoutPassingTheMargin) {
  // The advances are all on the grid at 13 px and the shares are not, so rounding up where each item starts would add
  // a little at every change of item.
  const std::vector<Item> items = {"xx xx ", image(40, 10), " xxxxxxx xx ", image(30, 10), " ", kEnglish};
  for (const double width : {264.7, 283.2}) {
    // At 13 px a letter "x" is 6.5 px and a space 3.25, so everything before the long text takes
    // 174 px. At both widths the first line therefore reaches into the sixth item and crosses five
    // changes of item, each of which could add a rounding error.
    const Line first = lay_out({items, [](Style& s) { kJustified(s), font_size(13)(s); }}, width)[0];
    EXPECT_NEAR(first.ink().second, width, 1.0 / 32) << first.text();
  }
}

TEST(Justification, TakesAVoicedSoundMarkAtTheLineEndAsItWasShaped) {
  // The mark is shaped on its own after the quote, wider than the nothing that the font gives it.
  const Lines lines = lay_out({{"漢漢漢“\u3099っ漢"}, kJustified}, 60, cjk_font());
  // The mark has to be the last character of the line for this case to mean anything, so the break
  // is asserted before the ink is measured.
  ASSERT_EQ(lines.text(), "漢漢漢“\u3099|っ漢");
  EXPECT_NEAR(lines[0].ink().second, 60, 1.0 / 32);
}

// The widths leave a slack of 10 px for two opportunities, and the shares of 5 px are whole, so
// positions can be compared exactly. In the first row "x x x" takes 32 of 42 px: the second "x"
// stands at 8 + 4 + 5 = 17 and the third at 25 + 4 + 5 = 34. The space that hangs at 42 gets no
// share.
TEST(Justification, SharesTheSlackEvenly) {
  const struct {
    std::string_view why;
    std::string text;
    double width;
    std::vector<double> positions;
  } cases[] = {
      {"between words", "x x x xxxxx", 42, {0, 8, 17, 25, 34, 42}},
      {"between ideographs", "漢字漢字", 58, {0, 21, 42}},
      {"on both sides of an ideograph among letters", "x漢x xxxxx", 42, {0, 13, 34, 42}},
      {"not before a forced break", "x x\nx", 42, {0, 8, 12}},
  };
  for (const auto& [why, text, width, positions] : cases)
    EXPECT_EQ(lay_out({{text}, kJustified}, width)[0].positions(), positions) << why;
}

TEST(Justification, NeverPartsACharacterFromItsMarks) {
  // The three ideographs take 48 of 58 px, which leaves 5 px for each of the two gaps. The
  // variation selector belongs to the second ideograph: it is reported halfway across it, at 21 +
  // 8 = 29, and gets no share, so the next one stands at 21 + 16 + 5 = 42.
  const Line selected = lay_out({{"漢葛\U000E0100字漢"}, kJustified}, 58)[0];
  EXPECT_EQ(selected.pieces().size(), 1U);
  EXPECT_THAT(selected.positions(), ElementsAre(0, 21, 29, 42));

  // At 15.3 px ideographs are cut into pieces of their own, and the sound mark must stay with its
  // kana when that happens.
  EXPECT_THAT(lay_out({{"漢か\u3099字"}, font_size(15.3)}, 100)[0].piece_texts(), ElementsAre("漢", "か\u3099", "字"));
  // A space normally ends a piece, but here an accent combines with the first space. Cutting after
  // that space would part the two, so the piece runs on to the next space.
  EXPECT_THAT(lay_out({{"x \u0301x x"}}, 100)[0].piece_texts(), ElementsAre("x \u0301x ", "x"));
}

// Positions are byte offsets in UTF-8, where an ideograph takes three bytes. In "ab cd" the
// opportunity is at 3, just after the space. The listed counts need not add up to the total: "a漢"
// has a total of 1 and lists none, so the two are compared separately.
TEST(Justification, PlansOpportunities) {
  using Counts = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
  const struct {
    std::string_view text;
    Counts counts;
    std::uint32_t total;
    // An atomic range is a stretch of text that is not opened inside: between the two ideographs
    // of "あ漢字い" there is no opportunity, while both sides of the pair count.
    std::vector<tessel::TextRange> atomic{};
    std::vector<std::uint32_t> boxes{};
  } cases[] = {
      {"ab cd", {{3, 1}}, 1},       {"abcd ", {}, 0},
      {"a漢b", {{4, 2}}, 2},        {"a漢", {}, 1},
      {"漢\u200B字", {{6, 1}}, 1},  {"あ漢字い", {{3, 1}}, 2, {{3, 9}}},
      {"a漢字", {}, 0, {{1, 7}}},   {"漢", {{3, 1}}, 1, {}, {0, 3}},
      {"a ", {{2, 1}}, 1, {}, {2}},
  };
  for (const auto& [text, counts, total, atomic, boxes] : cases) {
    const auto plan =
        layout::line_justify_plan({text, {0, static_cast<std::uint32_t>(text.size())}, atomic, boxes}, 12);
    // Having no plan is read as a total of 0, which is how a row such as "abcd ", with nothing but
    // a trailing space, passes. The counts are compared only when there is a plan.
    EXPECT_EQ(plan ? plan->total : 0, total) << text;
    if (!plan) continue;
    Counts found;
    for (const auto& opportunity : plan->opportunities) found.emplace_back(opportunity.position, opportunity.count);
    EXPECT_EQ(found, counts) << text;
  }
}

// At 16 px an ideograph advances by whole pixels and three of them can share an origin. At 15.3 px
// the advance is 979.2 sixty-fourths, off the grid, so each is placed anew. Text with a shadow
// stays in one piece even at that size.
TEST(Pieces, AreCutWherePaintingNeedsANewOrigin) {
  const Restyle shadowed = [](Style& s) {
    font_size(15.3)(s);
    s.paint.text_shadows = style::SharedList<style::TextShadow>({style::TextShadow{}});
  };
  EXPECT_THAT(lay_out({{"ab cd"}}, 500)[0].piece_texts(), ElementsAre("ab ", "cd"));
  EXPECT_THAT(lay_out({{"漢字漢"}}, 500)[0].piece_texts(), ElementsAre("漢字漢"));
  EXPECT_THAT(lay_out({{"漢字漢"}, font_size(15.3)}, 500)[0].piece_texts(), ElementsAre("漢", "字", "漢"));
  EXPECT_THAT(lay_out({{"漢字漢"}, shadowed}, 500)[0].piece_texts(), ElementsAre("漢字漢"));
  EXPECT_THAT(lay_out({{"on……on x xxxxxxxxxx"}, kJustified}, 100)[0].piece_texts(), ElementsAre("on", "……on ", "x "));
}

TEST(Pieces, StartEachItemOnTheGrid) {
  // An "a" is 909/2048 em: 7.1015625 px, which is 454.5 sixty-fourths.
  EXPECT_THAT(lay_out({{"a", "a", "x"}}, 100)[0].positions(), ElementsAre(0, 7.109375, 14.21875));
  // A box is an item too, which comes after the rounded advance of the text before it.
  const Line boxed = lay_out({{"a", image(10, 10), "x"}}, 100)[0];
  // The text before the image advances by 454.5 sixty-fourths and is rounded up to 455, which is
  // 7.109375 px. The "x" follows 10 px later. The image has no entry in the positions, which are
  // those of characters.
  EXPECT_EQ(boxed.child<layout::ImageFragment>(1).x, 7.109375);
  EXPECT_THAT(boxed.positions(), ElementsAre(0, 17.109375));
}

TEST(Pieces, LeaveRoomForTheEdgesOfInlineBoxes) {
  const Restyle boxed = [](Style& s) {
    s.fragment.padding.left = LengthPercentage::px(3);
    s.fragment.padding.right = LengthPercentage::px(4);
    s.fragment.border.right = {style::CssPx::clamped(1), style::BorderStyle::Solid};
    // A margin given as a fraction is taken of the available width, here 0.125 * 80 = 10 px, so
    // the right side takes 4 + 1 + 10 = 15 px in all.
    s.fragment.margin.right = {LengthPercentage::fraction(0.125)};
  };
  const Line inside = lay_out({{"x", {"xx", boxed}, "x"}}, 80)[0];
  // The boxed text starts at 8 + 3 = 11 and ends at 27, and the last "x" stands at 27 + 15 = 42.
  EXPECT_THAT(inside.positions(), ElementsAre(0, 11, 19, 42));
  // The room at the edges separates pieces without belonging to them: the pieces on both sides
  // keep the plain 8 px of their letter.
  EXPECT_EQ(inside.pieces()[0].width, 8);
  EXPECT_EQ(inside.pieces()[2].width, 8);

  // At the start of a line the left room has no text before it and moves the line itself. This
  // must hold both for the first line of the flow and for a line after a forced break.
  const Lines starting = lay_out({{{"x", boxed}, "\n", {"x", boxed}}}, 80);
  EXPECT_EQ(starting[0].x, 3);
  EXPECT_EQ(starting[1].x, 3);
}

// The room before an element's first text goes with that text to the next line; the room that it took after the
// space before hangs at the end of the line with that space.
TEST(Pieces, TakeAnElementsStartRoomToTheLineThatItsTextStartsOn) {
  const Restyle boxed = [](Style& s) {
    s.fragment.padding.left = LengthPercentage::px(32);
    s.fragment.border.left = {style::CssPx::clamped(4), style::BorderStyle::Solid};
  };
  for (const TextAlign align : {TextAlign::Start, TextAlign::Justify}) {
    const Lines lines = lay_out({{"xxxx xxxx ", {"nnnn oooo", boxed}}, aligned(align)}, 110);
    ASSERT_EQ(lines.text(), "xxxx xxxx |nnnn oooo");
    EXPECT_EQ(lines[0].positions().front(), 0);
    EXPECT_EQ(lines[1].positions().front(), 36);
    EXPECT_LE(lines[1].ink().second, 110);
  }
}

// In right-to-left text an element's start is its right: its right side's room comes before its text, and its left
// side's after it.
TEST(Pieces, TakeTheStartRoomOfARightToLeftElementFromItsRight) {
  const Restyle boxed = [](Style& s) {
    s.fragment.padding.left = LengthPercentage::px(3);
    s.fragment.padding.right = LengthPercentage::px(4);
    s.fragment.border.right = {style::CssPx::clamped(2), style::BorderStyle::Solid};
  };
  const Line line = lay_out({{"אב", {"גד", boxed}, "הו"}, right_to_left()}, 200)[0];
  // Where the pieces of each item begin and end.
  std::vector<std::pair<double, double>> items(3, {1e9, -1e9});
  for (const TextFragment& piece : line.pieces()) {
    // The index is checked here by at(), which is why the plain subscripts that follow for the
    // same piece stay in range.
    items.at(piece.item).first = std::min(items[piece.item].first, piece.x);
    items[piece.item].second = std::max(items[piece.item].second, piece.x + piece.width);
  }
  // The first item lies furthest right. Between it and the boxed one is the right side's room, 4 +
  // 2 = 6 px, and between the boxed one and the last is the left side's 3 px.
  EXPECT_NEAR(items[0].first - items[1].second, 6, 1.0 / 64);
  EXPECT_NEAR(items[1].first - items[2].second, 3, 1.0 / 64);
  EXPECT_NEAR(line.ink().second, 200, 1.0 / 32);

  // When the element opens a line, its right room comes between the margin and the text, so the
  // ink ends at 194 instead of 200.
  const Lines after_break = lay_out({{"אב\n", {"גד", boxed}}, right_to_left()}, 200);
  EXPECT_NEAR(after_break[1].ink().second, 200 - 6, 1.0 / 32);
}

// A piece that begins inside a grapheme keeps its text and its room, and gives the clusters of its characters to the
// piece that holds the grapheme's start, where they stand as they would if the grapheme were styled as one.
TEST(Pieces, DrawAGraphemeFromThePieceThatBeginsIt) {
  // The two styles differ from the block's in colour alone, so the shapes and advances should
  // match those of the unstyled text that each row is compared with.
  const Restyle red = [](Style& s) { s.paint.color = style::AbsoluteColor::srgb(1, 0, 0); };
  const Restyle blue = [](Style& s) { s.paint.color = style::AbsoluteColor::srgb(0, 0, 1); };
  const struct {
    std::string_view why;
    std::vector<Item> items;
    std::vector<std::string> texts;
    // The counts show which piece draws what. For "e", a red accent and "x" they are 2, 0 and 1:
    // the accent's cluster has moved to the piece of the "e", and the sum is still the three
    // characters of the text.
    std::vector<std::uint32_t> cluster_counts;
    Restyle restyle{};
  } cases[] = {
      {"an accent", {"e", {"\u0301", red}, "x"}, {"e", "\u0301", "x"}, {2, 0, 1}},
      {"two marks of two styles",
       {"e", {"\u0301", red}, {"\u0308", blue}, "x"},
       {"e", "\u0301", "\u0308", "x"},
       {3, 0, 0, 1}},
      {"a mark in each of four elements",
       {"e", {"\u0301", red}, {"\u0308", blue}, {"\u0302", red}, {"\u0303", blue}, "x"},
       {"e", "\u0301", "\u0308", "\u0302", "\u0303", "x"},
       {5, 0, 0, 0, 0, 1}},
      {"a mark and the letter after it", {"e", {"\u0301x", red}}, {"e", "\u0301x"}, {2, 1}},
      {"justified",
       {"xx e", {"\u0301", red}, " xxxxxxxx xxxxxxxx"},
       {"xx ", "e", "\u0301", " ", "xxxxxxxx "},
       {3, 2, 0, 1, 9},
       kJustified},
      {"a Hebrew vowel point",
       {"\u05D1", {"\u05B7", red}, "\u05D9\u05EA"},
       {"\u05D1", "\u05B7", "\u05D9\u05EA"},
       {2, 0, 2}},
      {"an Arabic shadda and fatha",
       {"\u0643", {"\u0651\u064E", red}, "\u062A"},
       {"\u0643", "\u0651\u064E", "\u062A"},
       {3, 0, 1}},
      // Set in another script, the mark was shaped alone, and so it is drawn alone.
      {"a mark that its base's face does not have", {"e", {"\u05B7", red}}, {"e", "\u05B7"}, {1, 1}},
  };
  for (const auto& [why, items, texts, cluster_counts, restyle] : cases) {
    const Line line = lay_out({items, restyle}, 120)[0];
    EXPECT_EQ(line.piece_texts(), texts) << why;
    std::vector<std::uint32_t> counts;
    for (const TextFragment& piece : line.pieces()) counts.push_back(piece.cluster_count);
    EXPECT_EQ(counts, cluster_counts) << why;

    std::string whole;
    // The same text is laid out again as a single item to serve as the reference. Every item in
    // the table must be text, since std::get throws for any other kind.
    for (const Item& item : items) whole += std::get<layout::TextItem>(item.item).text;
    const Line alone = lay_out({{whole}, restyle}, 120)[0];
    // The loop below indexes both lists by the length of one of them, so a difference in length
    // has to stop the test here.
    ASSERT_EQ(line.positions().size(), alone.positions().size()) << why;
    // Each item starts on the grid, which may move what follows by up to 1/64 px.
    const double drift = static_cast<double>(items.size() - 1) / 64;
    for (std::size_t i = 0; i < alone.positions().size(); ++i)
      EXPECT_NEAR(line.positions()[i], alone.positions()[i], drift) << why << ", cluster " << i;
  }
}

TEST(RightToLeft, RunsLeftwardsAndIsStoredInLogicalOrder) {
  for (const TextAlign align : {TextAlign::Start, TextAlign::Justify}) {
    const Lines lines = lay_out({{kArabic}, right_to_left(aligned(align))}, 200);
    std::string all;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      all += lines[i].text();
      const std::vector<double> positions = lines[i].positions();
      // Positions come in logical order, so in right-to-left text they must fall from one
      // character to the next. Read backwards they must therefore be sorted upwards.
      EXPECT_TRUE(std::is_sorted(positions.rbegin(), positions.rend())) << lines[i].text();
      // The last line is included here, unlike in the justification tests, because the right
      // margin is where these lines start, stretched or not.
      EXPECT_NEAR(lines[i].ink().second, 200, 1.0 / 32);
    }
    // Joining the lines has to give back the input exactly, which shows that no character is lost,
    // repeated or stored in visual order.
    EXPECT_EQ(all, kArabic);
  }
}

TEST(RightToLeft, AnOpeningImageStandsAtTheRightMargin) {
  for (const TextAlign align : {TextAlign::Start, TextAlign::Justify}) {
    const Line first = lay_out({{image(30, 10), kArabic}, right_to_left(aligned(align))}, 200)[0];
    // The x of a child is relative to its line, so the line's own x is added. An image of 30 px at
    // the right margin of 200 begins at 170.
    EXPECT_NEAR(first.x + first.child<layout::ImageFragment>(0).x, 170, 1.0 / 32);
    EXPECT_GE(first.ink().first, -1.0 / 32);
  }
  // Each of the words is an item of its own, which starts on the grid; the image comes after all of them.
  const Restyle small = right_to_left([](Style& s) { kJustified(s), font_size(13)(s); });
  const Line first =
      lay_out({{image(30, 10), "كان ", "يا ", "ما ", "كان ", "في ", "قديم ", "الزمان ", kArabic}, small}, 200)[0];
  EXPECT_NEAR(first.x + first.child<layout::ImageFragment>(0).x, 170, 1.0 / 64);
}

// Pieces are stored in logical order, while their x shows the visual order. The two Hebrew words
// swap places between the Latin ones, and the space inside a piece goes with its word.
TEST(RightToLeft, ReordersRunsWithinALine) {
  const Line line = lay_out({{"xx אב גד xx"}}, 500)[0];
  EXPECT_THAT(line.piece_texts(), ElementsAre("xx ", "אב ", "גד", " ", "xx"));
  const std::vector<TextFragment> pieces = line.pieces();
  // The second Hebrew word comes first from the left, right after "xx " at 16 + 4 = 20. The first
  // word follows it, and then the space that leads to the final "xx".
  EXPECT_EQ(pieces[2].x, 20);
  EXPECT_EQ(pieces[1].x, pieces[2].x + pieces[2].width);
  EXPECT_EQ(pieces[3].x, pieces[1].x + pieces[1].width);

  // Measured without a block, this run is laid out from right to left although the style passed
  // sets no direction. The digits keep their own order at the left, at 0 and 8, then come the
  // space at 16 and the letters from 20 on.
  const layout::MeasuredRun marker = pinned_fonts().measure_run({}, "אב 12");
  ASSERT_EQ(marker.pieces.size(), 5U);
  EXPECT_EQ(marker.pieces[3].x, 0);
  EXPECT_EQ(marker.pieces[4].x, 8);
  EXPECT_EQ(marker.pieces[2].x, 16);
  EXPECT_EQ(marker.pieces[1].x, 20);
  EXPECT_GT(marker.pieces[0].x, 20);
}

// Tinos has an ascent of 1825, a descent of 443 and a line gap of 87, on an em of 2048.
TEST(LineHeights, FollowTheStrutAndTheContent) {
  // At 16 px a font unit is 16 / 2048 = 1/128 px. Dividing by a power of two is exact in binary,
  // so the heights below can be compared without a tolerance.
  constexpr double kAscent = 1825 / 128.0;
  constexpr double kContent = (1825 + 443) / 128.0;
  constexpr double kNormal = (1825 + 443 + 87) / 128.0;
  const auto height = [](style::LineHeight value) -> Restyle { return [=](Style& s) { s.font.line_height = value; }; };
  const Restyle thirty = height(style::LineHeight::px(30));
  const struct {
    std::string_view why;
    Flow flow;
    double height, baseline;
  } cases[] = {
      {"normal", {{"x"}}, kNormal, kAscent},
      {"a number", {{"x"}, height(style::LineHeight::number(1.5))}, 24, kAscent},
      {"never below the font", {{"x"}, height(style::LineHeight::px(5))}, kContent, kAscent},
      {"an item's own does not count", {{{"x", thirty}}}, kNormal, kAscent},
      {"but for an empty line", {{{"\n", thirty}}}, 30, (30 - kContent) / 2 + kAscent},
      {"raised text", {{"x", raised("x", 5)}}, kNormal + 5, kAscent + 5},
      {"a tall image", {{image(10, 50)}}, 50, 50},
      {"a tall image before a break", {{image(10, 50), "\n"}, thirty}, 50, 50},
      {"a small image", {{image(10, 10)}, thirty}, 30, 20},
      {"no items", {{}, thirty}, 30, (30 - kContent) / 2 + kAscent},
  };
  // For text, whatever the line height adds goes below, so the baseline stays at the ascent. An
  // empty line splits it: (30 - 17.71875) / 2 + 14.2578125 puts the baseline at 20.3984375. A 10
  // px image in a line of 30 has 10 px above it and 10 below, with its baseline at 20.
  for (const auto& [why, flow, line_height, baseline] : cases) {
    const Lines lines = lay_out(flow, 100);
    EXPECT_EQ(lines[0].height, line_height) << why;
    EXPECT_EQ(lines[0].baseline, baseline) << why;
  }
}

TEST(Floats, NarrowTheLinesBesideThem) {
  const Restyle twenty = [](Style& s) { kJustified(s), s.font.line_height = style::LineHeight::px(20); };
  const layout::LayoutConstraints band{.float_intrusion = {{30, 20, 40}}, .inline_size = 300};
  const Lines lines = lay_out({{kEnglish}, twenty}, band);
  // The band takes 30 px on the left and 20 on the right until 40 px down. Lines of 20 px have
  // their tops at 0, 20 and 40, so two of them run from 30 to 280 and the third has the full 300.
  for (const std::size_t i : {0U, 1U}) EXPECT_THAT(lines[i].ink(), ::testing::Pair(30, DoubleNear(280, 1.0 / 32)));
  EXPECT_THAT(lines[2].ink(), ::testing::Pair(0, DoubleNear(300, 1.0 / 32)));

  // The raised text pushes the second line below the float, but only after it has been broken.
  const Lines pushed = lay_out({{raised("x ", 25), kEnglish}, twenty}, band);
  // This confirms that the line really was moved below the float. Otherwise its narrow ink would
  // prove nothing about when it was broken.
  ASSERT_GT(pushed[1].y, 40);
  EXPECT_THAT(pushed[1].ink(), ::testing::Pair(30, DoubleNear(280, 1.0 / 32)));
}

// Lines of 20 px beside a float that leaves 40 px of 100 until 40 px down; "x" is 8 px wide and a space 4.
TEST(Floats, MoveALineWithoutRoomBesideThemBelowThem) {
  const Restyle twenty = [](Style& s) { s.font.line_height = style::LineHeight::px(20); };
  const layout::FloatIntrusion left{60, 0, 40};
  const layout::FloatIntrusion right{0, 60, 40};
  struct Case {
    std::string_view why;
    const char* text;
    layout::FloatIntrusion band;
    std::string_view lines;
    std::vector<double> tops;
    std::vector<double> starts;  // Of each line's ink.
    double height;
  };
  // Seven letters take 56 px and do not fit in 40, so that line moves down to 40, where the float
  // ends. A word of 120 px fits nowhere, yet it moves down too and overflows there. Words of 32 px
  // fit beside the float and stay, one to a line, because two need 68.
  const Case cases[] = {
      {"a first word too wide", "xxxxxxx xx", right, "xxxxxxx xx", {40}, {0}, 60},
      {"beside a left float", "xxxxxxx xx", left, "xxxxxxx xx", {40}, {0}, 60},
      {"a later line", "xxxx xxxxxxx", left, "xxxx |xxxxxxx", {0, 40}, {60, 0}, 60},
      {"too wide for any line", "xxxxxxxxxxxxxxx", right, "xxxxxxxxxxxxxxx", {40}, {0}, 60},
      {"lines that fit stay", "xxxx xxxx xxxx", left, "xxxx |xxxx |xxxx", {0, 20, 40}, {60, 60, 0}, 60},
      {"below the float as before", "xxxx xxxx xxxxxxx x", right, "xxxx |xxxx |xxxxxxx x", {0, 20, 40}, {0, 0, 0}, 60},
  };
  for (const Case& c : cases) {
    const Lines lines = lay_out({{c.text}, twenty}, {.float_intrusion = c.band, .inline_size = 100});
    EXPECT_EQ(lines.text(), c.lines) << c.why;
    ASSERT_EQ(lines.size(), c.tops.size()) << c.why;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].y, c.tops[i]) << c.why << " line " << i;
      EXPECT_EQ(lines[i].ink().first, c.starts[i]) << c.why << " line " << i;
    }
    // The height of the box includes the empty space that a moved line leaves above it: a single
    // line of 20 px at 40 makes a box of 60.
    EXPECT_EQ(lines.box.height, c.height) << c.why;
  }
}

// Each line knows how far the floats hold its start edge in, on the left of a left-to-right line and on the right of a
// right-to-left one, for the marker that stands beside it.
TEST(Floats, HoldTheStartOfALineIn) {
  const Restyle twenty = [](Style& s) { s.font.line_height = style::LineHeight::px(20); };
  const struct {
    std::string_view why;
    Restyle restyle;
    layout::FloatIntrusion band;
    std::vector<double> insets;
  } cases[] = {
      {"a left float", twenty, {30, 20, 40}, {30, 30, 0, 0}},
      {"a right float", twenty, {0, 20, 40}, {0, 0, 0}},
      {"a right float beside right-to-left lines", right_to_left(twenty), {30, 20, 40}, {20, 20, 0, 0}},
      {"a left one does not hold them in", right_to_left(twenty), {30, 0, 40}, {0, 0, 0}},
  };
  for (const auto& [why, restyle, band, insets] : cases) {
    // The widths decide how many lines stand beside the float. With 50 px left, one word of 32
    // fits on each, which gives four lines in all. With 80 or 70 px left, two words fit in 68,
    // which gives three.
    const Lines lines = lay_out({{"xxxx xxxx xxxx xxxx xxxx"}, restyle}, {.float_intrusion = band, .inline_size = 100});
    ASSERT_EQ(lines.size(), insets.size()) << why;
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].start_inset(), insets[i]) << why << " line " << i;
  }
}

// The floats end at 40.000001, which the line breaker, counting in floats, reads as 40: a line moved down to that end
// would still find itself beside them, so it goes to the first top that is clear of them, and goes once.
TEST(Floats, MoveALineDownOnceWhereTheirEndRoundsToBesideThem) {
  const Restyle twenty = [](Style& s) { s.font.line_height = style::LineHeight::px(20); };
  const layout::FloatIntrusion band{0, 60, 40.000001};
  const Lines lines = lay_out({{"xxxxxxx xx"}, twenty}, {.float_intrusion = band, .inline_size = 100});
  ASSERT_GE(lines.size(), 1U);
  // The two checks belong together: the line must be at or past the end of the floats, and within
  // 1e-5 of it, so it has moved by no more than the rounding needs.
  EXPECT_NEAR(lines[0].y, band.until, 1e-5);
  EXPECT_GE(lines[0].y, band.until);
  std::string words = lines.text();
  // Only the words matter here and not where they are broken, so the bars are taken out. What
  // remains shows that the move neither lost nor repeated any text.
  std::erase(words, '|');
  EXPECT_EQ(words, "xxxxxxx xx");
}

TEST(HugeFonts, KeepTheirAdvances) {
  const std::vector<double> positions = lay_out({{"xx"}, font_size(1e12)}, 1e13)[0].positions();
  // The second letter stands half an em in, at 5e11 px. The tolerance of 1e6 is tiny beside that,
  // yet leaves room for the precision lost at such a size.
  EXPECT_THAT(positions, ElementsAre(0, DoubleNear(5e11, 1e6)));
  // At 1e30 px no exact position is asked for, only that none of them overflows to infinity or
  // becomes NaN.
  for (const double position : lay_out({{"x漢 x"}, font_size(1e30)}, 100)[0].positions())
    EXPECT_TRUE(std::isfinite(position));
}

}  // namespace
}  // namespace vesk::testing
