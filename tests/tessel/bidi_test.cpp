/*
 * Checks the bidi resolver against Unicode's two conformance files and one case of its own. Lines
 * are cut into fields from the left, turned into a text, resolved, and compared as a string of
 * levels. One resolver serves a whole test, so state left over from an earlier text would show up
 * as a failure.
 */
#include "tessel/bidi.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/white_space.h"
#include "support/unicode_data.h"

namespace vesk::tessel {
namespace {

using enum text::BidiClass;

// As the conformance files write them: "x" for a removed character, and the text taken as one line, whose trailing
// white space returns to the paragraph's level.
std::string resolved_levels(BidiResolver& resolver, std::u32string_view text, std::optional<BidiLevel> level) {
  resolver.resolve(text, level);
  std::string levels;
  bool at_line_end = true;
  // Runs from the end because trailing white space is known only from that side; at_line_end stays
  // true until the first character that is neither removed, white space nor an isolate control. A
  // newline or a tab ends the stretch too, and from there on the resolver's own levels are used.
  for (std::size_t i = text.size(); i-- > 0;) {
    const text::BidiClass c = text::properties(text[i]).bidi_class;
    const bool removed = c == LRE || c == RLE || c == LRO || c == RLO || c == PDF || c == BN;
    at_line_end &= removed || c == WS || c == LRI || c == RLI || c == FSI || c == PDI;
    levels.insert(0, removed ? "x" : std::to_string(at_line_end ? resolver.paragraph_level() : resolver.levels()[i]));
    if (i > 0) levels.insert(0, " ");
  }
  return levels;
}

std::string_view take_field(std::string_view& line) {
  const std::string_view field = line.substr(0, line.find(';'));
  // The extra 1 skips the semicolon; the minimum covers the last field, which has none, and leaves
  // the line empty.
  line.remove_prefix(std::min(field.size() + 1, line.size()));
  return trim(field);
}

TEST(Bidi, PassesUnicodesCharacterTests) {
  const auto lines = testing::unicode_test_lines("BidiCharacterTest.txt");
  // A cut or nearly empty file would otherwise pass with little tested.
  ASSERT_GT(lines.size(), 90'000U);
  BidiResolver resolver;
  for (const std::string& line : lines) {
    std::string_view fields = line;
    std::u32string text;
    for (const std::string_view hex : split_white_space(take_field(fields))) text += testing::parse_code_point(hex);
    const std::string_view direction = take_field(fields);
    const std::string_view paragraph_level = take_field(fields);
    // "0" and "1" become the levels 0 and 1; "2" leaves the level open, so the text decides it.
    const auto level = direction == "2" ? std::nullopt : std::optional<BidiLevel>(direction == "1");
    // The fourth field is taken here, so this must stay after the two reads above. The next check
    // reads the level that this call has just resolved.
    ASSERT_EQ(resolved_levels(resolver, text, level), take_field(fields)) << line;
    ASSERT_EQ(std::to_string(resolver.paragraph_level()), paragraph_level) << line;
  }
}

TEST(Bidi, PassesUnicodesClassTests) {
  // One character stands for each class that the file names; at() throws on a name that is missing
  // here.
  const std::map<std::string_view, char32_t> samples = {
      {"L", U'a'},     {"R", 0x5D0},    {"AL", 0x627},   {"EN", U'1'},    {"ES", U'+'},    {"ET", U'$'},
      {"AN", 0x660},   {"CS", U','},    {"NSM", 0x301},  {"BN", 0xAD},    {"B", U'\n'},    {"S", U'\t'},
      {"WS", U' '},    {"ON", U'!'},    {"LRE", 0x202A}, {"RLE", 0x202B}, {"PDF", 0x202C}, {"LRO", 0x202D},
      {"RLO", 0x202E}, {"LRI", 0x2066}, {"RLI", 0x2067}, {"FSI", 0x2068}, {"PDI", 0x2069}};
  // The position is the number of the bit in the file's direction field: 7 asks for all three, 4
  // only for level 1.
  const std::optional<BidiLevel> directions[] = {std::nullopt, 0, 1};
  BidiResolver resolver;
  std::string expected;
  int count = 0;
  for (const std::string& line : testing::unicode_test_lines("BidiTest.txt")) {
    std::string_view fields = line;
    // A levels line holds for the test lines after it until the next one; other lines with an @
    // are skipped.
    if (line.starts_with("@Levels:")) expected = trim(fields.substr(line.find(':') + 1));
    if (line.starts_with('@')) continue;
    std::u32string text;
    for (const std::string_view name : split_white_space(take_field(fields))) text += samples.at(name);
    const int direction_bits = take_field(fields)[0] - '0';
    for (int bit = 0; bit < 3; ++bit) {
      if ((direction_bits >> bit & 1) == 0) continue;
      ASSERT_EQ(resolved_levels(resolver, text, directions[bit]), expected) << line << ", bit " << bit;
      ++count;
    }
  }
  EXPECT_GT(count, 700'000);
}

TEST(Bidi, ANewlineClosesEmbeddingsAndTrailingSpacesKeepTheirLevel) {
  BidiResolver resolver;
  resolver.resolve(std::u32string_view(U"a\u2067\u05D0 \nb\u202B\u05D0 "));
  // The space before the newline returns to 0 although its isolate is still open. The last space
  // has no newline after it and keeps level 1 from the embedding: the resolver knows nothing of
  // line ends.
  EXPECT_TRUE(std::ranges::equal(resolver.levels(), std::vector{0, 0, 1, 0, 0, 0, 0, 1, 1}));
}

}  // namespace
}  // namespace vesk::tessel
