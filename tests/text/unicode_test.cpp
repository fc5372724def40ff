/*
 * Checks the Unicode property lookups, one-step composition, grapheme clusters and line breaking
 * against fixed values, Unicode's published test files and ICU. The segmentation tests reduce
 * their results to one flag per code point, true when a break falls before it, so that vectors
 * from different sources compare directly. Line-break answers come from a segmenter that is reused
 * within a test, while ICU serves as the second opinion on the same text.
 */
#include "text/unicode.h"

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unicode/ubrk.h>
#include <unicode/utf16.h>

#include "base/utf8.h"
#include "support/unicode_data.h"
#include "text/font_attributes.h"
#include "text/graphemes.h"
#include "text/line_segmenter.h"

namespace vesk::text {
namespace {

using testing::parse_segmentation_case;
using testing::unicode_test_lines;

// Decisions start as Undecided, and anything other than Allow after the call counts as no break.
std::vector<bool> breaks_of(LineSegmenter& segmenter, std::u32string_view text, WordBreak word_break = {}) {
  std::vector decisions(text.size(), BreakDecision::Undecided);
  segmenter.decide(text, word_break, decisions);
  std::vector<bool> breaks;
  for (const BreakDecision decision : decisions) breaks.push_back(decision == BreakDecision::Allow);
  return breaks;
}

// ICU's answers when it is shown the whole text as it stands.
class WholeTextBreaks {
 public:
  // ICU counts in UTF-16 units, so the first unit of each code point is recorded and only those
  // offsets are queried: for U"a𠮷b" they are 0, 1 and 3. ICU treats offset 0 as a boundary, hence
  // the start > 0 test.
  std::vector<bool> operator()(std::u32string_view text) {
    std::u16string units;
    std::vector<std::int32_t> starts;
    for (const char32_t c : text) {
      starts.push_back(static_cast<std::int32_t>(units.size()));
      if (!U_IS_BMP(c)) units += U16_LEAD(c);
      units += U_IS_BMP(c) ? static_cast<char16_t>(c) : U16_TRAIL(c);
    }
    // The iterator refers to this buffer without copying it, so units must outlive the queries
    // below; the next call sets a new text before asking anything.
    ubrk_setText(iterator_.get(), units.data(), static_cast<std::int32_t>(units.size()), &status_);
    std::vector<bool> breaks;
    for (const std::int32_t start : starts) breaks.push_back(start > 0 && ubrk_isBoundary(iterator_.get(), start) != 0);
    return breaks;
  }

 private:
  // Must stay declared before iterator_, whose initializer passes its address to ubrk_open.
  UErrorCode status_ = U_ZERO_ERROR;
  std::unique_ptr<UBreakIterator, void (*)(UBreakIterator*)> iterator_{
      ubrk_open(UBRK_LINE, "@lb=strict", nullptr, 0, &status_), ubrk_close};
};

TEST(Unicode, Properties) {
  EXPECT_EQ(script_tag(properties(U'あ').script), tag("Hira"));
  EXPECT_FALSE(is_real_script(properties(U'。').script));
  // Comparing addresses shows that a value past U+10FFFF shares the very record of U+FFFD.
  EXPECT_EQ(&properties(0x110000), &properties(0xFFFD));
  // Looping over a literal also visits its terminating zero, which is expected not to contribute.
  for (const char32_t c : U"a \u200C\u200D\u0301\uFE0F") EXPECT_EQ(properties(c).contributes_to_shaping, c != 0);
  for (const char32_t c : U"\n\u00AD\u200B\u200F\u2028\uFEFF") EXPECT_FALSE(properties(c).contributes_to_shaping);
  EXPECT_EQ(vertical_orientation(U'漢'), VerticalOrientation::Upright);
  EXPECT_EQ(vertical_orientation(U'a'), VerticalOrientation::Rotated);
  EXPECT_EQ(vertical_orientation(U'。'), VerticalOrientation::TransformedUpright);
  EXPECT_EQ(vertical_orientation(U'「'), VerticalOrientation::TransformedRotated);
}

TEST(Unicode, ComposesAndDecomposesOneStep) {
  const struct {
    char32_t whole, first, second;
  } cases[] = {{0xE9, U'e', 0x301},
               {0x1EBF, 0xEA, 0x301},
               {0xAC00, 0x1100, 0x1161},
               {0xAC01, 0xAC00, 0x11A8},
               {0x1109A, 0x11099, 0x110BA}};
  for (const auto& [whole, first, second] : cases) {
    EXPECT_EQ(compose(first, second), whole);
    EXPECT_EQ(decompose(whole), std::pair(first, second));
  }
  EXPECT_EQ(compose(U'a', U'b'), std::nullopt);
  // None of these has a canonical pair: U+212B and U+2F803 map to a single character, and U+FB01
  // has only a compatibility mapping.
  for (const char32_t c : U"a\u212B\uFB01\U0002F803") EXPECT_EQ(decompose(c), std::nullopt);
}

TEST(Graphemes, PassUnicodesOwnTests) {
  const auto lines = unicode_test_lines("auxiliary/GraphemeBreakTest.txt");
  // Without a minimum count, an empty list would pass with nothing checked.
  ASSERT_GT(lines.size(), 600U);
  for (const std::string& line : lines) {
    const auto [text, expected] = parse_segmentation_case(line);
    // The breaker is fed one character at a time and carries context between calls, so each case
    // needs a fresh one.
    GraphemeBreaker breaker;
    std::vector<bool> breaks;
    for (const char32_t c : text) breaks.push_back(breaker.starts_cluster(c));
    EXPECT_EQ(breaks, expected) << line;
  }
}

TEST(LineSegmenter, PassesUnicodesOwnTestsWhereIcuDoes) {
  const auto lines = unicode_test_lines("auxiliary/LineBreakTest.txt");
  ASSERT_GT(lines.size(), 7000U);
  LineSegmenter segmenter;
  WholeTextBreaks icu;
  int differences = 0;
  for (const std::string& line : lines) {
    const auto [text, expected] = parse_segmentation_case(line);
    const std::vector<bool> breaks = breaks_of(segmenter, text);
    if (breaks == expected) continue;
    ++differences;
    // A departure from the published answer is accepted only if ICU departs identically, and the
    // limit below caps how many there may be.
    EXPECT_EQ(breaks, icu(text)) << line;
  }
  EXPECT_LE(differences, 22);
}

TEST(LineSegmenter, ExcerptsGiveTheAnswersOfTheWholeText) {
  const std::u32string_view alphabet =
      U"aaaéب漢漢あ𠮷    \n\r\u0301\u200D\u200B\u2060\u00A0\u00AD-‐—/([)]「」。ょー“”'!?.,:…$%+12א한🇯👍🏽\uFFFC";
  // The fixed seed and plain modulo make the same texts on every run; characters repeated in the
  // alphabet, such as spaces, are drawn more often.
  std::mt19937 random(1);
  LineSegmenter segmenter;
  WholeTextBreaks icu;
  for (int round = 0; round < 3000; ++round) {
    std::u32string text(30, U' ');
    std::ranges::generate(text, [&] { return alphabet[random() % alphabet.size()]; });
    ASSERT_EQ(breaks_of(segmenter, text), icu(text)) << ::testing::PrintToString(text);
  }
}

TEST(LineSegmenter, Tailorings) {
  using enum WordBreak;
  const struct {
    WordBreak word_break;
    std::string_view marked;
  } cases[] = {
      {Normal, "ab |c1 |漢|字。|ちょっ|と |한|글"},
      {Normal, "ภาษาไทยง่าย |ดี"},
      {BreakAll, "a|b, |c|1|e\u0301|א|漢。|ภ|า"},
      {KeepAll, "ab |漢字ちょっと。|한글 |말"},
  };
  LineSegmenter segmenter;
  for (const auto& [word_break, marked] : cases) {
    std::u32string text;
    // A bar is appended zero times, so "ab |c1" becomes "ab c1"; the flag at index 3 then puts the
    // bar back when found is built.
    for (const Utf8Char c : Chars(marked)) text.append(c.value == U'|' ? 0 : 1, c.value);
    const std::vector<bool> breaks = breaks_of(segmenter, text, word_break);
    std::string found;
    for (std::size_t i = 0; i < text.size(); ++i) found += (breaks[i] ? "|" : "") + to_utf8(text[i]);
    EXPECT_EQ(found, marked);
  }
}

}  // namespace
}  // namespace vesk::text
