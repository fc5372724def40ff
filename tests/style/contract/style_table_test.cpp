/*
 * Checks the tables that store each distinct style record once and hand out ids counted from 0.
 * The layout table also ties node slots to those ids, and each slot can be filled only once.
 */
#include "style/contract/style_table.h"

#include <gtest/gtest.h>

namespace vesk::style {
namespace {

InlineFormattingStyle set_in(std::string family) {
  return {.font = {.families = *FontFamilies::make({NamedFontFamily{std::move(family)}, GenericFontFamily::Serif})}};
}

TEST(StyleTable, GivesEqualRecordsOneIdAndOthersTheNext) {
  InlineStyleTable table;
  InlineFormattingStyle declared = set_in("A");
  // This flag alone makes the record a different one, though the font families are equal.
  declared.font.line_height_declared = true;

  EXPECT_EQ(table.intern(set_in("A")), StyleId{0});
  EXPECT_EQ(table.intern(set_in("B")), StyleId{1});
  EXPECT_EQ(table.intern(declared), StyleId{2});
  EXPECT_EQ(table.intern(set_in("A")), StyleId{0});
  EXPECT_EQ(table.style_count(), 3U);
  // The two records were built apart, yet their family lists share one storage, so the table
  // merges equal lists even across different records.
  EXPECT_EQ(table[StyleId{0}].font.families.items().data(), table[StyleId{2}].font.families.items().data());
}

TEST(StyleTable, FingerprintFollowsContentAlone) {
  const auto fingerprint = [](const InlineFormattingStyle& record) {
    InlineStyleTable table;
    // A fresh table with a single record is used each time, so equal fingerprints cannot come from
    // shared state.
    EXPECT_TRUE(table.intern(record));
    return table.fingerprint();
  };
  InlineFormattingStyle centered = set_in("A");
  centered.text.ruby_align = RubyAlign::Center;

  EXPECT_EQ(fingerprint(set_in("A")), fingerprint(set_in("A")));
  EXPECT_NE(fingerprint(set_in("A")), fingerprint(set_in("B")));
  EXPECT_NE(fingerprint(set_in("A")), fingerprint(centered));
}

TEST(StyleTable, FillsEachSlotOnce) {
  LayoutStyleTable table(3);
  EXPECT_EQ(table.intern_for_node(2, {}), LayoutStyleId{0});
  EXPECT_EQ(table.assign(1, LayoutStyleId{0}), LayoutStyleId{0});
  // The refused record must not be stored either, which is why the style count below is still 1.
  EXPECT_EQ(table.intern_for_node(2, anonymous_block_style()).error().message,
            "node index 2 already has layout style 0");
  EXPECT_EQ(table.intern_for_node(3, anonymous_block_style()).error().message, "node index 3 is outside 3 slots");
  EXPECT_EQ(table.assign(0, LayoutStyleId{1}).error().message, "layout style id 1 is outside 1 interned styles");

  EXPECT_EQ(table.style_count(), 1U);
  // An empty slot and an index past the end both read as no style.
  EXPECT_EQ(table.node_style(0), std::nullopt);
  EXPECT_EQ(table.node_style(1), LayoutStyleId{0});
  EXPECT_EQ(table.node_style(3), std::nullopt);
}

TEST(StyleTable, RefusesForeignIds) {
  const InlineStyleTable table;
  EXPECT_EQ(table.style(StyleId{0}).error().message, "style id 0 is outside 0 interned styles");
  // The operator throws where style() returns an error.
  EXPECT_THROW(table[StyleId{0}], InvariantStop);
}

}  // namespace
}  // namespace vesk::style
