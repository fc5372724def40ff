// Punctuation trimming and ruby.
#include <cmath>
#include <map>
#include <random>

#include <gmock/gmock.h>

#include "base/utf8.h"
#include "flow_fixture.h"
#include "support/repeat.h"

namespace vesk::testing {
namespace {

using layout::TextFragment;
using style::RubyAlign;
using ::testing::ElementsAre;

TEST(Punctuation, PairsLoseHalfAnEm) {
  const struct {
    std::vector<Item> items;
    std::vector<double> positions;
  } cases[] = {
      {{"。」漢"}, {0, 8, 24}},  {{"」」」漢"}, {0, 8, 16, 32}}, {{"。　漢"}, {0, 8, 24}},
      {{"」「漢"}, {0, 8, 24}},  {{"　「漢"}, {0, 8, 24}},       {{"「」漢"}, {0, 16, 32}},
      {{"・」漢"}, {0, 16, 32}}, {{"。", "」漢"}, {0, 8, 24}},   {{"。", image(10, 10), "」"}, {0, 26}},
  };
  for (const auto& [items, positions] : cases) {
    const Lines lines = lay_out({items}, 500, cjk_font());
    EXPECT_EQ(lines[0].positions(), positions) << lines.text();
  }
  const Lines opening = lay_out({{"」「漢"}}, 500, cjk_font());
  EXPECT_EQ(opening[0].details(opening[0].pieces()[1]).leading_trim, 8);
}

TEST(Punctuation, IsLeftAloneInAFaceWithoutHalt) {
  std::string file(as_text(*font_bytes(TestFont::IpaexMincho)));
  for (auto tag = file.find("halt"); tag != std::string::npos; tag = file.find("halt", tag)) file[tag + 3] = 'x';
  auto context = layout::TesselInlineContext::make(std::vector{share(to_bytes(file))}).value();
  EXPECT_THAT(lay_out({{"。」「漢"}}, 500, context)[0].positions(), ElementsAre(0, 16, 32, 48));
  EXPECT_EQ(lay_out({{"漢漢漢」漢"}}, 58, context).text(), "漢漢|漢」漢");
}

TEST(Punctuation, ProportionalQuotesAreNotTrimmed) {
  const double quote = cjk_font().measure_run({}, "’").advance;
  ASSERT_LT(quote, 12);
  EXPECT_NEAR(lay_out({{"’。"}}, 500, cjk_font())[0].positions()[1], quote, 1.0 / 64);
  EXPECT_EQ(lay_out({{"漢漢漢’漢"}}, 49, cjk_font()).text(), "漢漢|漢’漢");
}

TEST(Punctuation, APairThatABreakPartsIsRestored) {
  const Lines lines = lay_out({{"漢漢」「漢」"}}, 60, cjk_font());
  EXPECT_EQ(lines.text(), "漢漢」|「漢」");
  EXPECT_THAT(lines[1].positions(), ElementsAre(0, 16, 32));
}

TEST(LineEnds, AClosingMarkIsPulledBackWhenItsInkFits) {
  const struct {
    std::string_view why;
    std::vector<Item> items;
    double width;
    std::string_view lines;
  } cases[] = {
      {"0.6 em is left", {"漢漢漢」漢"}, 57.6, "漢漢漢」|漢"},
      {"0.4 em is left", {"漢漢漢」漢"}, 54.4, "漢漢|漢」漢"},
      {"not a full stop", {"漢漢漢。漢"}, 57.6, "漢漢|漢。漢"},
      {"not when another mark must follow it", {"漢漢漢」！漢"}, 57.6, "漢漢|漢」！|漢"},
      {"with a pair that had been parted", {"漢」「漢」漢"}, 66, "漢」「漢」|漢"},
      {"not on a line of two items", {"漢", "漢漢」漢"}, 57.6, "漢漢|漢」漢"},
      {"where the last item moves down instead", {"漢", "字字」"}, 57.6, "漢|字字」"},
      {"and boxes count towards that", {image(16, 10), "漢", "字字」"}, 73.6, "\uFFFC漢|字字」"},
  };
  for (const auto& [why, items, width, lines] : cases)
    EXPECT_EQ(lay_out({items}, width, cjk_font()).text(), lines) << why;
}

TEST(LineEnds, AMarkThatStaysOnTheNextLineKeepsItsWidth) {
  EXPECT_THAT(lay_out({{"漢漢漢」！漢"}}, 57.6, cjk_font())[1].positions(), ElementsAre(0, 16, 32));
}

TEST(LongFlows, AreCorrectedLikeTheirParagraphs) {
  const std::vector<Item> paragraph = {"漢漢漢」漢漢」「漢漢漢」！「", ruby("字", "かんかんじ"),
                                       "」。「漢漢漢」漢漢\n"};
  std::vector<Item> items;
  constexpr std::size_t kCopies = 400;
  for (std::size_t i = 0; i < kCopies; ++i) items.insert(items.end(), paragraph.begin(), paragraph.end());

  const Lines one = lay_out({paragraph}, 57.6, cjk_font());
  const Lines all = lay_out({items}, 57.6, cjk_font());
  const std::size_t period = one.size();
  ASSERT_EQ(all.size(), period * kCopies);
  for (std::size_t i = 0; i < all.size(); ++i) {
    ASSERT_EQ(all[i].text(), one[i % period].text()) << i;
    ASSERT_EQ(all[i].positions(), one[i % period].positions()) << i;
  }
}

TEST(Corrections, EndAndKeepEveryCharacterOnceWhateverTheMixture) {
  const std::vector<std::string> texts = {"漢", "漢字か", "」", "」", "「",   "。",     "　",
                                          "”",  "ab ",    " ",  "\n", "كان ", "\u3099", "\u200B"};
  std::mt19937 random(1);
  const auto text = [&] {
    std::string joined;
    for (auto count = random() % 7; count > 0; --count) joined += texts[random() % texts.size()];
    return joined;
  };
  for (int round = 0; round < 150; ++round) {
    Flow flow{{}, aligned(round % 2 == 0 ? style::TextAlign::Justify : style::TextAlign::Center)};
    std::string expected;
    for (auto count = random() % 90; count > 0; --count) {
      const auto kind = random() % 8;
      const std::string own = kind == 0 ? "\uFFFC" : text();
      flow.items.push_back(kind == 0 ? image(20, 10) : kind < 3 ? ruby(own, text() + text() + text()) : Item(own));
      expected += own;
    }
    std::erase(expected, '\n');

    const Lines lines = lay_out(flow, static_cast<double>(random() % 150));
    std::string found;
    std::size_t placed = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      found += lines[i].text();
      placed += lines[i].children().size() - lines[i].pieces().size();
      for (const double x : lines[i].positions()) placed += std::isfinite(x) ? 1 : 0;
    }
    ASSERT_EQ(found, expected) << round;
    ASSERT_EQ(placed, count_chars(expected)) << round;
  }
}

// Over the piece that holds a base: where its annotation starts, and how wide it may be.
std::pair<double, double> annotation_room(const Line& line, std::size_t piece) {
  const TextFragment base = line.pieces().at(piece);
  const layout::TextDetails& details = line.details(base);
  return {base.x - details.ruby_spread_before, details.ruby_spread_before + base.width + details.ruby_spread_after};
}

TEST(Ruby, TheBaseMakesRoomForItsAnnotation) {
  const std::string eight = "かかかかかかかか";
  const struct {
    std::string_view why;
    std::vector<Item> items;
    std::vector<double> positions;
    std::pair<double, double> room;
  } cases[] = {
      {"narrower", {"あああ", ruby("漢字", "かな"), "あ"}, {0, 16, 32, 48, 64, 80}, {48, 32}},
      {"wider", {"あああ", ruby("漢字", eight), "あああ"}, {0, 16, 32, 52, 84, 104, 120, 136}, {44, 64}},
      {"centred", {"あああ", ruby("漢字", eight, RubyAlign::Center), "あ"}, {0, 16, 32, 60, 76, 104}, {44, 64}},
      {"over one character", {"あ", ruby("漢", "かかかか"), "あ"}, {0, 20, 40}, {12, 32}},
      {"no overhang over ruby", {ruby("字", "じ"), ruby("漢", "かかかか"), ruby("字", "じ")}, {0, 24, 48}, {16, 32}},
      {"nor over larger text", {{"あ", font_size(20)}, ruby("漢", "かかかか")}, {0, 28}, {20, 32}},
      {"a selector stays with its base", {"あ", ruby("葛\U000E0100", "かかかか"), "あ"}, {0, 20, 32, 40}, {12, 32}},
  };
  for (const auto& [why, items, positions, room] : cases) {
    const Lines lines = lay_out({items}, 500);
    EXPECT_EQ(lines[0].positions(), positions) << why;
    EXPECT_EQ(annotation_room(lines[0], 1), room) << why;
  }
}

// Annotations at half the size: "x" 4 px and a space 2 px over bases of 8 px letters and 4 px spaces.
TEST(Ruby, KeepsWordsOfNeighbouringAnnotationsApart) {
  const struct {
    std::string_view why;
    std::vector<Item> items;
    std::map<std::size_t, std::pair<double, double>> rooms;  // By piece.
  } cases[] = {
      {"two wider annotations", {ruby("o", "xxxx"), ruby("n", "xxxx")}, {{0, {0, 16}}, {1, {18, 16}}}},
      {"three",
       {ruby("o", "xxxx"), ruby("n", "xxxx"), ruby("o", "xxxxxx")},
       {{0, {0, 16}}, {1, {18, 16}}, {2, {36, 24}}}},
      {"a narrower one next", {ruby("o", "xxxx"), ruby("nnnn", "x")}, {{0, {0, 16}}, {1, {16, 32}}}},
      {"kana meet", {ruby("o", "かかかか"), ruby("n", "かかかか")}, {{0, {0, 32}}, {1, {32, 32}}}},
      // Each reaches 1 px over the space, which leaves 2 px between them.
      {"split by a space", {ruby("o", "xxxx"), " ", ruby("n", "xxxx")}, {{0, {0, 16}}, {2, {18, 16}}}},
      {"with a narrower one beyond", {ruby("o", "xxxx"), " ", ruby("nnnn", "x")}, {{0, {0, 16}}, {2, {18, 32}}}},
  };
  for (const auto& [why, items, rooms] : cases) {
    const Lines lines = lay_out({items}, 500);
    for (const auto& [piece, room] : rooms) EXPECT_EQ(annotation_room(lines[0], piece), room) << why << " " << piece;
  }
}

// The room over the pieces of one base, from the first to the last.
std::pair<double, double> base_room(const Line& line, std::size_t first, std::size_t last) {
  const double left = annotation_room(line, first).first;
  const auto [start, width] = annotation_room(line, last);
  return {left, start + width - left};
}

// A base of three items, "o", an "n" of 8 px and 4 px wide that is lowered, and "o", between two "x".
TEST(Ruby, ABaseOfSeveralItemsIsSpreadAsOne) {
  const auto lowered = [] { return raised(Item("n", font_size(8)), -3); };
  const struct {
    std::string_view why;
    std::vector<Item> items;
    std::vector<double> positions;
    std::pair<double, double> room;
  } cases[] = {
      {"narrower", concat({{"x"}, ruby_over({"o", lowered(), "o"}, "xx"), {"x"}}), {0, 8, 16, 20, 28}, {8, 20}},
      // 12 px short: it reaches 4 px over either neighbour and takes the other 4 after its last letter, its glyphs
      // moved by half of what it reaches over.
      {"wider", concat({{"x"}, ruby_over({"o", lowered(), "o"}, "xxxxxxxx"), {"x"}}), {0, 10, 18, 22, 32}, {4, 32}},
      {"centred",
       concat({{"x"}, ruby_over({"o", lowered(), "o"}, "xxxxxxxx", RubyAlign::Center), {"x"}}),
       {0, 10, 18, 22, 32},
       {4, 32}},
      // Its neighbour is another base: it reaches over nothing, and its 12 px go 6 before and 6 after its glyphs.
      {"beside another base",
       concat({{ruby("x", "x")}, ruby_over({"o", lowered(), "o"}, "xxxxxxxx"), {ruby("x", "x")}}),
       {0, 14, 22, 26, 40},
       {8, 32}},
  };
  for (const auto& [why, items, positions, room] : cases) {
    const Lines lines = lay_out({items}, 500);
    EXPECT_EQ(lines[0].positions(), positions) << why;
    EXPECT_EQ(base_room(lines[0], 1, 3), room) << why;
    const std::vector<TextFragment> pieces = lines[0].pieces();
    ASSERT_EQ(pieces.size(), 5U) << why;
    EXPECT_EQ(pieces[2].width, 4) << why;
    EXPECT_GT(pieces[2].y, pieces[1].y) << why;
  }

  // A picture 4 px wide in place of the "n": the text after it is still part of the base, which is spread once it is
  // placed on its line, to the annotation's 32 px, reaching over neither neighbour.
  const Lines pictured = lay_out({concat({{"x"}, ruby_over({"o", image(4, 4), "o"}, "xxxxxxxx"), {"x"}})}, 500);
  ASSERT_EQ(pictured[0].pieces().size(), 4U);
  EXPECT_EQ(base_room(pictured[0], 1, 2), std::pair(8.0, 32.0));
}

TEST(Ruby, ASplitBaseMakesRoomOnEachLine) {
  // The word goes over the second half of the base, which lacks 16 px for it.
  const Lines lines = lay_out({{"あああ", ruby("漢字漢字", "かかかかかかかか"), "あ"}}, 70);
  EXPECT_EQ(lines.text(), "あああ漢|字漢字|あ");
  EXPECT_THAT(lines[1].positions(),
              ElementsAre(0, ::testing::DoubleNear(16 + 16.0 / 3, 0.01), ::testing::DoubleNear(32 + 32.0 / 3, 0.01)));
}

// A base that starts a line cannot reach over the text before it, so it is spread further, on top of its own spreading.
TEST(Ruby, ReachesOverNoTextBeyondItsLine) {
  const std::vector<Item> items = {"あああ", ruby("漢字漢字", "かかかかかかかかかかかか"), "あ"};
  const Lines starting = lay_out({items}, 120);
  ASSERT_EQ(starting.text(), "あああ|漢字漢字あ");
  EXPECT_EQ(annotation_room(starting[1], 0).first, 0);
  EXPECT_THAT(starting[1].positions(), ElementsAre(4, 29, 54, 79, 91.5));

  const Lines ending = lay_out({items}, 90);
  ASSERT_EQ(ending.text(), "あああ漢|字漢字|あ");
  EXPECT_EQ(annotation_room(ending[0], 1), std::pair(44.0, 28.0));
}

TEST(Ruby, AStartTooNarrowForItsAnnotationMovesDown) {
  EXPECT_EQ(lay_out({{"ああ", ruby("漢字漢字", "かかかかかかかか")}}, 70).text(), "ああ|漢字漢字");
  EXPECT_EQ(lay_out({{image(16, 10), "あ", ruby("漢字漢字", "かかかかかかかか")}}, 70).text(), "\uFFFCあ|漢字漢字");
}

// Noto Serif CJK rises 1151 thousandths of an em above the baseline and falls 286 below it; its em box reaches from
// 880 thousandths above the baseline to 120 below.
TEST(Ruby, LinesGrowByWhatTheAnnotationLacks) {
  const std::vector<Item> items = {ruby("漢", "か"), "\n", ruby("漢", "か")};
  const Lines lines = lay_out({items}, 100, cjk_font());
  EXPECT_EQ(lines[0].excess(), 5);               // ceil(14 + 8 + 1 - 18.416)
  EXPECT_NEAR(lines[1].excess(), 2.008, 0.001);  // 23 - 18.416 - (4.576 - 2)
  EXPECT_NEAR(lines[0].baseline, 23.416, 0.001);
  EXPECT_EQ(lines[0].pieces()[0].y, 5);

  style::LayoutStyle padded;
  padded.padding.top = {style::LengthPercentage::px(2)};
  EXPECT_EQ(lay_out({items, {}, padded}, 100, cjk_font())[0].excess(), 3);

  const Restyle vertical = [](Style& s) { s.writing_mode = style::WritingMode::VerticalRl; };
  EXPECT_NEAR(lay_out({items, vertical}, 100, cjk_font())[0].excess(), 8.5 - (22.992 - 16) / 2, 0.001);
}

TEST(Ruby, AnnotationsAreMeasuredWithoutSpacing) {
  Style spaced;
  spaced.text.letter_spacing = style::LengthPercentage::px(3);
  const layout::RubyMeasurement measured = cjk_font().measure_ruby_annotation(spaced, "漢字", "かんじ", 8);
  EXPECT_THAT(measured.run.pieces, ElementsAre(layout::ClusterPosition{0, 0}, layout::ClusterPosition{8, 3},
                                               layout::ClusterPosition{16, 6}));
  EXPECT_EQ(measured.run.advance, 24);
  EXPECT_EQ(measured.baseline_offset, 15 + 1);
  EXPECT_EQ(measured.annotation_ascent, 7.046875);
  EXPECT_EQ(cjk_font().measure_run(spaced, "かんじ").advance, 57);
}

}  // namespace
}  // namespace vesk::testing
