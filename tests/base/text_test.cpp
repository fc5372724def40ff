/*
 * Checks the text helpers on short literals whose bytes and UTF-16 units can be counted by hand.
 * The broken inputs are spelled as byte escapes, and the expected results pin down exact indexes,
 * replacement characters and escapes. The tests share no state, so each can be read alone.
 */
#include <gmock/gmock.h>

#include "base/ascii.h"
#include "base/case_mapping.h"
#include "base/debug_form.h"
#include "base/utf16.h"
#include "base/utf8.h"
#include "base/white_space.h"

namespace vesk {
namespace {

using ::testing::ElementsAre;

TEST(Utf8, SaysWhereAndHowTextIsInvalid) {
  const struct {
    std::string_view why, bytes, message;
  } cases[] = {
      {"stray continuation", "0123456789\x80", "invalid utf-8 sequence of 1 bytes from index 10"},
      {"overlong", "\xE0\x80\x80", "invalid utf-8 sequence of 1 bytes from index 0"},
      {"surrogate", "é\xED\xA0\x80", "invalid utf-8 sequence of 1 bytes from index 2"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "invalid utf-8 sequence of 1 bytes from index 0"},
      {"broken off", "\xF0\x9F\x98!", "invalid utf-8 sequence of 3 bytes from index 0"},
      {"cut short", "a\xE2\x82", "incomplete utf-8 byte sequence from index 1"},
  };
  for (const auto& [why, bytes, message] : cases) {
    const auto checked = validate_utf8(bytes);
    ASSERT_FALSE(checked) << why;
    EXPECT_EQ(checked.error().message(), message) << why;
  }
  // A broken run becomes one U+FFFD however many bytes it has: the three before `!` give one, the
  // lone FF one, and the two cut off at the end one.
  EXPECT_EQ(to_utf8_lossy("a\xF0\x9F\x98!\xFF\xE2\x82"), "a\uFFFD!\uFFFD\uFFFD");
}

TEST(Utf8, EveryScalarValueComesBack) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (!is_scalar_value(c)) continue;
    const std::string text = to_utf8(c);
    ASSERT_TRUE(is_valid_utf8(text) && first_char(text) == c && last_char(text) == c) << static_cast<unsigned>(c);
    ASSERT_EQ(utf16_length(text), utf16_length(c));
  }
}

TEST(Utf16, OffsetsNeverSplitAPair) {
  // In UTF-16 units and bytes the characters take 1 and 1, 2 and 4, 1 and 3, so unit 3 is byte 5
  // and unit 4, the end, is byte 8.
  constexpr std::string_view text = "a😀草";
  EXPECT_EQ(byte_offset_of_utf16(text, 2), std::nullopt);
  EXPECT_EQ(byte_offset_of_utf16(text, 3), 5u);
  EXPECT_EQ(byte_offset_of_utf16(text, 4), 8u);
  EXPECT_EQ(byte_offset_of_utf16(text, 5), std::nullopt);
  // The numbers are a start and an end, and either one moves forward out of a pair: 1 to 2 becomes
  // 1 to 3. An end past the text is clamped, and an end before the start gives nothing.
  EXPECT_EQ(slice_utf16(text, 1, 2), "😀");
  EXPECT_EQ(slice_utf16(text, 2, 99), "草");
  EXPECT_EQ(slice_utf16(text, 3, 1), "");

  std::u16string units;
  append_utf16(units, text);
  EXPECT_EQ(units, u"a😀草");
  EXPECT_EQ(to_utf8(units), text);
  EXPECT_EQ(to_utf8(units.substr(0, 2)), "a\uFFFD");
}

TEST(WhiteSpace, TheUnicodeSetIsWiderThanTheAsciiOne) {
  EXPECT_EQ(trim("\u3000\v a b\u00A0\n"), "a b");
  EXPECT_EQ(trim_ascii_whitespace("\f\va\u00A0\r"), "\va\u00A0");
  EXPECT_FALSE(is_blank("\u200B"));
  EXPECT_THAT(split_white_space(" a\u2003b  c"), ElementsAre("a", "b", "c"));
  EXPECT_THAT(split_ascii_whitespace(" a\u2003b  c "), ElementsAre("a\u2003b", "c"));
  EXPECT_THAT(split("/a//", '/'), ElementsAre("", "a", "", ""));
}

TEST(CaseMapping, IsFullAndKnowsTheFinalSigma) {
  EXPECT_EQ(to_lowercase("İSTANBUL ẞ"), "i\u0307stanbul ß");
  // The sigma that ends a word becomes ς; the last one has no letter before it and becomes σ.
  EXPECT_EQ(to_lowercase("ΟΔΥΣΣΕΥΣ. Σ"), "οδυσσευς. σ");
}

TEST(DebugForm, EscapesWhatCannotBeSeen) {
  // The length is given because the NUL would otherwise end the string early; é counts as 2 bytes
  // and U+200B as 3.
  EXPECT_EQ(quoted(std::string("a \"é\"\\\t\r\n\0\x7F\u200B\xFF", 16)), R"("a \"é\"\\\t\r\n\0\u{7f}\u{200b}�")");
  EXPECT_EQ(debug_form(std::optional(12)), "Some(12)");
  EXPECT_EQ(debug_list(std::vector{2.0f, 0.1f}), "[2.0, 0.1]");
}

}  // namespace
}  // namespace vesk
