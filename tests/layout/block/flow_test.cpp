/*
 * Lays out small trees of boxes on pages 100 wide and compares the result with a line of text.
 * Helpers such as leaf, lines, words and block build the boxes from a rules string, and
 * expect_layouts runs them at a given page height. The expected text gives a named box as its
 * position and size, with a bar between pages; a + after the name adds where its content starts,
 * and a * the start of its lines. A line of text is 10 high and a word 10 wide, so the numbers can
 * be worked out by hand. The last tests call the formatting context directly, for its errors and
 * its intrinsic sizes.
 */
#include <gtest/gtest.h>

#include "scene.h"

namespace vesk::layout::scene {
namespace {

TEST(BlockFlow, Margins) {
  // Adjoining margins collapse to the largest positive plus the most negative one: 20, 30 and -15
  // through nested first children give 15, where parent and child both start. An empty block lets
  // margins through but is itself placed by those up to its own top: after a leaf of 10 with a
  // margin of 10, e stands at 20, while b also counts the 15 and its own 20 and stands at 30. In
  // the last case 10.0078125 is 10 and 1/128, so the container moves up to the next 1/64, at
  // 10.015625, and the leaf stays.
  expect_layouts(
      kTallPage,
      {
          {"the larger wins", {leaf("mb:20", 10), leaf("#b mt:30", 10)}, "b 0,40 100x10"},
          {"a negative subtracts", {leaf("mb:-10", 10), leaf("#b mt:30", 10)}, "b 0,30 100x10"},
          {"the most negative wins", {leaf("mb:-10", 30), leaf("#b mt:-5", 10)}, "b 0,20 100x10"},
          {"percentages are of the width", {leaf("#a mt:25%", 10)}, "a 0,25 100x10"},
          {"through first children",
           {block("#a mt:20", {block("mt:30", {leaf("#b mt:-15", 10)})})},
           "a 0,15 100x10; b 0,15 100x10"},
          {"not through padding", {block("#a mt:20 pt:1", {leaf("#b mt:30", 10)})}, "a 0,20 100x41; b 0,51 100x10"},
          {"not into a formatting context",
           {block("#a mt:20 flow-root", {leaf("#b mt:30", 10)})},
           "a 0,20 100x40; b 0,50 100x10"},
          {"past a leading float",
           {block("#a", {leaf("float:left w:10", 5), leaf("#b mt:30", 10)})},
           "a 0,30 100x10; b 0,30 100x10"},
          {"not when it is cleared",
           {block("#a", {leaf("float:left w:10", 5), leaf("#b mt:30 clear:left", 10)})},
           "a 0,0 100x15; b 0,5 100x10"},
          {"through an empty block",
           {leaf("mb:10", 10), block("#e mb:15"), leaf("#b mt:20", 10)},
           "e 0,20 100x0; b 0,30 100x10"},
          {"through a block of nothing but a float, which stands at the block's top",
           {leaf("mb:10", 10), block("#e mt:15 mb:15", {leaf("#f float:left w:10", 5)}), leaf("#b mt:20", 10)},
           "e 0,25 100x0; f 0,25 10x5; b 0,30 100x10"},
          {"through an empty paragraph", {leaf("mb:10", 10), lines("mt:25", 0), leaf("#b", 10)}, "b 0,35 100x10"},
          {"a last margin stays inside", {block("#a pb:2", {leaf("mb:7", 10)})}, "a 0,0 100x19"},
          {"containers start on the grid, leaves anywhere",
           {leaf("", 10.0078125), leaf("#a", 0), block("#b", {leaf("", 1)})},
           "a 0,10.0078125 100x0; b 0,10.015625 100x1"},
      });
}

TEST(BlockFlow, RootAppliesItsOwnTopOnTheFirstPageOnly) {
  const Scene scene(block("#root mt:5 pt:10 pl:4", {leaf("#a", 80), leaf("#b mb:3", 20)}));
  // The margin of 5 counts in the root's height instead of moving the root: a starts at 5 + 10 =
  // 15 and the root is 95 high. On the second page neither the margin nor the top padding returns,
  // while the left padding of 4 still applies.
  EXPECT_EQ(scene.describe(100), "root 0,0 100x95; a 4,15 96x80 | root 0,0 100x23; b 4,0 96x20");
  // Here the last margin stays out of the root's height, whereas above it is counted: 20 + 3 = 23.
  EXPECT_EQ(Scene(block("#root", {leaf("mb:3", 20)})).describe(100), "root 0,0 100x20");
}

TEST(BlockFlow, Sizing) {
  // Auto margins share what the box leaves of the width: 40 left beside 60 gives 20 on the left,
  // and a box of 120 leaves nothing to share, so it starts at 0. A maximum limits the content
  // alone: 40 with paddings of 5 makes 50, centred at 25. The margin of -0.3 is cut towards zero
  // to -19/64. In the flex cases with a top padding of 20, a lone image is centred in the 300
  // below it, at 20 + 100 = 120, but two lines are centred in the whole 320, at 110.
  expect_layouts(
      kTallPage,
      {
          {"centred", {leaf("#a w:60 m:auto", 1)}, "a 20,0 60x1"},
          {"pushed right", {leaf("#a w:60 ml:auto mr:4", 1)}, "a 36,0 60x1"},
          {"too wide to centre", {leaf("#a w:120 m:auto", 1)}, "a 0,0 120x1"},
          {"a maximum that binds", {leaf("#a max-w:40 p:5 m:auto", 1)}, "a 25,0 50x1"},
          {"a maximum that does not", {leaf("#a max-w:95 p:5 m:auto", 1)}, "a 0,0 100x1"},
          {"a maximum below the width", {leaf("#a w:50% max-w:30", 1)}, "a 0,0 30x1"},
          {"border box", {block("#a w:50 pl:15 pr:15 border-box", {leaf("#b", 1)})}, "a 0,0 50x1; b 15,0 20x1"},
          {"never narrower than the paddings", {leaf("#a w:20 p:15 border-box", 1)}, "a 0,0 30x1"},
          {"margins are cut to the grid", {leaf("#a ml:-0.3", 1)}, "a -0.296875,0 100.296875x1"},
          {"fixed heights", {block("#a h:30 p:5"), block("#b h:30 p:5 border-box")}, "a 0,0 100x40; b 0,40 100x30"},
          {"a percentage height is auto", {block("#a h:50%", {leaf("", 7)})}, "a 0,0 100x7"},
          {"keyword sizes are auto",
           {block("#a w:fit-content h:fit-content", {lines("#b w:fit-content h:fit-content", 1)})},
           "a 0,0 100x10; b 0,0 100x10"},
          {"a padded paragraph", {lines("#a+ p:5", 3)}, "a+ 0,0 100x40 (5,5)"},
          {"a flex paragraph centres", {images("#a+ h:300 flex center", {100})}, "a+ 0,0 100x300 (0,100)"},
          {"an image without the padding", {images("#a+ h:300 pt:20 flex center", {100})}, "a+ 0,0 100x320 (0,120)"},
          {"other lines with it", {images("#a+ h:300 pt:20 flex center", {50, 50})}, "a+ 0,0 100x320 (0,110)"},
          {"a plain one does not", {images("#a+ h:300 center", {100})}, "a+ 0,0 100x300 (0,0)"},
      });
}

// When neither margin is `auto`, the one at the end of the containing block gives way: a right-to-left container keeps
// its children to its right.
TEST(BlockFlow, TheContainersDirectionPlacesASizedChild) {
  // Puts the direction on the container, since a child's own direction does not affect where it is
  // placed.
  const auto rtl = [](Box child) { return block("rtl", {std::move(child)}); };
  // The table has no width of its own and shrinks to its one word, so there is room on one side
  // and the container's direction decides which.
  const Box narrow_table = table("#t", {row("", {cell("", {lines("", 1)})})});
  // With a width of 60 and margins of 10 and 4, the left margin holds from left to right and gives
  // x 10; from right to left the right one holds and gives 100 - 4 - 60 = 36. A child that is too
  // wide then overflows on the left, at -20. An auto margin takes up the free room before the
  // direction can matter, and a float goes by its own side, whatever the container's direction.
  expect_layouts(kTallPage, {
                                {"left to right", {leaf("#a w:60 ml:10 mr:4", 1)}, "a 10,0 60x1"},
                                {"right to left", {rtl(leaf("#a w:60 ml:10 mr:4", 1))}, "a 36,0 60x1"},
                                {"without margins", {rtl(leaf("#a w:60", 1))}, "a 40,0 60x1"},
                                {"too wide", {rtl(leaf("#a w:120", 1))}, "a -20,0 120x1"},
                                {"a percentage", {rtl(leaf("#a w:50% mr:10%", 1))}, "a 40,0 50x1"},
                                {"an auto left margin", {rtl(leaf("#a w:60 ml:auto mr:4", 1))}, "a 36,0 60x1"},
                                {"an auto right margin", {rtl(leaf("#a w:60 ml:10 mr:auto", 1))}, "a 10,0 60x1"},
                                {"centred", {rtl(leaf("#a w:60 m:auto", 1))}, "a 20,0 60x1"},
                                {"a filling child", {rtl(leaf("#a ml:10 mr:4", 1))}, "a 10,0 86x1"},
                                {"a narrow table", {narrow_table}, "t 0,0 10x10"},
                                {"a narrow table, right to left", {rtl(narrow_table)}, "t 90,0 10x10"},
                                {"its own direction does not count", {leaf("#a w:60 rtl", 1)}, "a 0,0 60x1"},
                                {"a float keeps its margin", {rtl(lines("#a w:30 ml:5 float:left", 1))}, "a 5,0 30x10"},
                                {"padded", {block("rtl pl:10 pr:20", {leaf("#a w:30", 1)})}, "a 50,0 30x1"},
                            });
}

// The empty line that brings the marker of an item without a line of its own stands at the top of the item's content.
TEST(BlockFlow, AMarkerLineStandsBesideTheBoxesAtTheItemsTop) {
  // An ordinary paragraph of one line, turned into a marker's line by setting the flag on its
  // content.
  const auto marker_line = [] {
    Box line = lines("#m", 1);
    std::get<InlineFlow>(line.content).marker_only = true;
    return line;
  };
  // A marker line takes no room after its siblings; it only sets a least height. Beside a rule of
  // 2 the item becomes 10 high, not 12, and beside a box of 30 it stays at 30. With a padding of
  // 4, a margin of 6 and a rule of 2, the boxes end at 12, but the marker line, which starts at 4
  // and ignores the margin, ends at 14.
  expect_layouts(
      kTallPage,
      {
          {"beside a rule, and the item grows to hold it",
           {block("#i", {leaf("", 2), marker_line()}), leaf("#b", 1)},
           "i 0,0 100x10; m 0,0 100x10; b 0,10 100x1"},
          {"beside a taller box", {block("#i", {leaf("", 30), marker_line()})}, "i 0,0 100x30; m 0,0 100x10"},
          {"inside the item's padding, above a margin",
           {block("#i pt:4", {leaf("mt:6", 2), marker_line()})},
           "i 0,0 100x14; m 0,4 100x10"},
      });
  // The leaf is breakable and is cut at 20. The marker must not come again beside the 10 that go
  // on to the second page.
  expect_layouts(20, {{"on the item's first page only",
                       {block("#i", {leaf("", 30, true), marker_line()})},
                       "i 0,0 100x20; m 0,0 100x10 | i 0,0 100x10"}});
}

TEST(BlockFlow, WidowsAndOrphans) {
  // Of 11 lines ten would fit, but that leaves one alone, so 9 and 2 are placed. Of three lines at
  // 80, two stay and one goes on, as holding back another would leave a single line at the bottom.
  // At 85 only one line fits, so the whole paragraph moves and the first page is empty, which
  // shows as nothing before the bar. On an empty page a lone line must be accepted, or layout
  // would never advance. Below a margin of 10, an image of 95 moves to a fresh page, while one of
  // 150, which fits no page, overflows at once at y 0.
  expect_layouts(
      100,
      {
          {"an exact fit", {lines("#a", 10)}, "a 0,0 100x100"},
          {"a widow takes a line with it", {lines("#a", 11)}, "a 0,0 100x90 | a 0,0 100x20"},
          {"but not from three", {leaf("", 80), lines("#a", 3)}, "a 0,80 100x20 | a 0,0 100x10"},
          {"an orphan moves on", {leaf("", 85), lines("#a", 5)}, " | a 0,0 100x50"},
          {"except from an empty page", {images("#a", {60, 60})}, "a 0,0 100x60 | a 0,0 100x60"},
          {"a line taller than the page overflows",
           {images("#a", {150}), leaf("#b", 5)},
           "a 0,0 100x150 | b 0,0 100x5"},
          {"or below a margin, without it", {images("#a mt:10", {100})}, "a 0,0 100x100"},
          {"but one that fits below a margin moves on", {images("#a mt:10", {95})}, " | a 0,0 100x95"},
          {"and a paragraph that fits below one", {images("#a mt:50", {60, 60})}, " | a 0,0 100x60 | a 0,0 100x60"},
          {"one taller than the page overflows without its margin",
           {images("#a mt:10", {150}), leaf("#b", 5)},
           "a 0,0 100x150 | b 0,0 100x5"},
          {"nor inside a box below a margin",
           {block("#c mt:10", {images("#a", {150})}), leaf("#b", 5)},
           "c 0,0 100x150; a 0,0 100x150 | b 0,0 100x5"},
          {"lines of no height are not repeated",
           {images("#a", {0, 0, 150, 0, 0})},
           "a 0,0 100x0 | a 0,0 100x150 | a 0,0 100x0"},
      });
}

TEST(BlockFlow, PageBreaks) {
  // A margin is dropped after a break. Twelve lines in paddings of 10 fill the first page with 10
  // + 90 and the second with 30 + 10, so neither padding is repeated. A bottom padding counts with
  // the last lines: at 75, two lines end at 95 but the padding of 8 would reach 103, so the
  // paragraph moves as a whole. Ten lines and that padding fit no page together, so there the
  // padding alone goes on. Likewise a top padding stays behind alone only where the line after it
  // could not share a page with it.
  expect_layouts(
      100,
      {
          {"forced before, dropping the margin",
           {leaf("#a", 5), leaf("#b mt:9 break-before", 5)},
           "a 0,0 100x5 | b 0,0 100x5"},
          {"forced after", {leaf("#a break-after", 5), leaf("#b", 5)}, "a 0,0 100x5 | b 0,0 100x5"},
          {"not on an empty page", {leaf("#a break-before", 5)}, "a 0,0 100x5"},
          {"a breakable leaf", {leaf("", 70), leaf("#a", 150, true)}, "a 0,70 100x30 | a 0,0 100x100 | a 0,0 100x20"},
          {"an oversized leaf gets a page",
           {leaf("", 5), leaf("#a w:10", 150), leaf("#b", 5)},
           " | a 0,0 100x150 | b 0,0 100x5"},
          {"paddings go on the first and last page",
           {block("#a pt:10 pb:10", {lines("#b", 12)})},
           "a 0,0 100x100; b 0,10 100x90 | a 0,0 100x40; b 0,0 100x30"},
          {"a container does not start with padding alone",
           {leaf("", 90), block("#a pt:5", {lines("", 2)})},
           " | a 0,0 100x25"},
          {"a top padding makes way for a tall line", {images("#a pt:10", {95})}, "a 0,0 100x10 | a 0,0 100x95"},
          {"a paragraph stays with its bottom padding", {leaf("", 75), lines("#a pb:8", 2)}, " | a 0,0 100x28"},
          {"unless that fits no page", {lines("#a pb:8", 10)}, "a 0,0 100x100 | a 0,0 100x8"},
      });
}

TEST(Floats, Placement) {
  // In the first case c is 50 wide and has only 40 between a and b, so it drops to y 20, where b
  // ends. A later float never starts above an earlier one: in the second case the last float would
  // fit at the top but starts at 50. Float margins do not collapse: 10 + 4 + 5 = 19. A float
  // without a width takes that of its content, up to the container's: 15 words give two lines and
  // not 150. The text inset is the larger of the float's edge and the paragraph's own, not their
  // sum, hence 50 and not 75.
  expect_layouts(
      kTallPage,
      {
          {"both sides, then below",
           {leaf("#a float:left w:30", 50), leaf("#b float:right w:30", 20), leaf("#c float:left w:50", 5)},
           "a 0,0 30x50; b 70,0 30x20; c 30,20 50x5"},
          {"never above an earlier one",
           {leaf("float:left w:60", 50), leaf("float:left w:60", 5), leaf("#c float:right w:10", 5)},
           "c 90,50 10x5"},
          {"with margins", {leaf("mb:4", 10), leaf("#a float:right w:30 m:5", 10)}, "a 65,19 30x10"},
          {"too wide for the page", {leaf("float:left w:10", 8), leaf("#a float:right w:120", 5)}, "a -20,8 120x5"},
          {"shrinks to fit", {words("#a+ float:left p:2", 3)}, "a+ 0,0 34x14 (2,2)"},
          {"a keyword width too", {block("#a float:left w:fit-content", {words("ml:5", 3)})}, "a 0,0 35x10"},
          {"with the padding of what it holds", {block("#a float:left p:3", {words("ml:4 pr:6", 2)})}, "a 0,0 36x16"},
          {"and of a table that it holds",
           {block("#a float:left", {table("p:5", {row("", {cell("", {words("", 2)})})})})},
           "a 0,0 30x20"},
          {"but not beyond its container", {words("#a float:left", 15)}, "a 0,0 100x20"},
          {"a table",
           {table("#a float:right", {row("", {cell("", {words("", 2)}), cell("", {words("", 3)})})})},
           "a 50,0 50x10"},
          {"text flows around", {leaf("float:left w:50", 20), words("#a+", 20)}, "a+ 0,0 100x30 (50,0)"},
          {"margin and padding count towards the inset",
           {leaf("float:left w:50", 20), words("#a+ ml:20 pl:5", 5)},
           "a+ 20,0 80x10 (50,0)"},
          {"a float escapes its container",
           {block("#a", {leaf("float:left w:50", 30), lines("", 1)}), lines("#b+", 1)},
           "a 0,0 100x10; b+ 0,10 100x10 (50,10)"},
          {"unless that keeps it",
           {block("#a hidden", {leaf("float:left w:50", 30), lines("", 1)}), lines("#b+", 1)},
           "a 0,0 100x30; b+ 0,30 100x10 (0,30)"},
      });
}

// A float that interrupts its container's text stands in the line that holds the text before it where it fits there.
TEST(Floats, StandInTheLineOfTheTextBeforeThem) {
  // Thirteen words fill one line and 30 of the second, so a float has 70 to stand in at y 10.
  // Floats of 20 may join until the line holds 30 + 3 × 20 = 90; the fourth then goes below, at y
  // 20. A left float also shifts the start of the line that is already set, from 0 to 30, so that
  // line must be placed again. The paragraph built by words is a block of its own, unlike the text
  // before it, and its last line takes in no float that follows.
  expect_layouts(kTallPage,
                 {
                     {"on the right",
                      {text("#t*", 13), leaf("#f float:right w:30", 15), text("#u*", 5)},
                      "t* 0,0 100x20 [0,0] [0,10]; f 70,10 30x15; u* 0,20 100x10 [0,20]"},
                     {"on the left, which moves the line's text aside",
                      {text("#t*", 13), leaf("#f float:left w:30", 15), text("#u*", 5)},
                      "t* 0,0 100x20 [0,0] [30,10]; f 0,10 30x15; u* 0,20 100x10 [30,20]"},
                     {"several, until the line has no room for the next",
                      {text("#t*", 13), leaf("#a float:left w:20", 15), leaf("#b float:right w:20", 15),
                       leaf("#c float:left w:20", 15), leaf("#d float:left w:20", 5)},
                      "t* 0,0 100x20 [0,0] [40,10]; a 0,10 20x15; b 80,10 20x15; c 20,10 20x15; d 40,20 20x5"},
                     {"too wide for the rest of the line",
                      {text("#t*", 17), leaf("#f float:right w:40", 15)},
                      "t* 0,0 100x20 [0,0] [0,10]; f 60,20 40x15"},
                     {"one that clears goes below",
                      {text("#t*", 13), leaf("float:left w:20", 5), leaf("#f float:right clear:left w:20", 5)},
                      "t* 0,0 100x20 [0,0] [20,10]; f 80,20 20x5"},
                     {"nor after a forced break, which begins the next line",
                      {text("#t*", 12, "\n "), leaf("#f float:right w:30", 15)},
                      "t* 0,0 100x20 [0,0] [0,10]; f 70,20 30x15"},
                     {"not beside a block's last line",
                      {words("#p*", 13), leaf("#f float:right w:30", 15)},
                      "p* 0,0 100x20 [0,0] [0,10]; f 70,20 30x15"},
                     {"nor after anything else in the flow",
                      {text("#t*", 13), leaf("h:0", 0), leaf("#f float:right w:30", 15)},
                      "t* 0,0 100x20 [0,0] [0,10]; f 70,20 30x15"},
                 });
  // Beside the line only if it also fits on the page there.
  const std::vector<Box> at_page_end{text("#t*", 13), leaf("#f float:right w:30", 15)};
  // The line starts at 10 and the float is 15 high, so it ends exactly at 25.
  expect_layouts(25, {{"fits on the page", at_page_end, "t* 0,0 100x20 [0,0] [0,10]; f 70,10 30x15"}});
  // At 20 the float would be cut, so it moves to the next page by itself while its line stays.
  expect_layouts(20, {{"does not", at_page_end, "t* 0,0 100x20 [0,0] [0,10] | f 70,0 30x15"}});
}

TEST(Floats, Clearance) {
  // The heights differ, 60 on the left and 90 on the right, so the resulting y shows which float
  // was cleared.
  const Box left = leaf("float:left w:30", 60);
  const Box right = leaf("float:right w:30", 90);
  const Box wide = leaf("float:left w:100", 40);
  const Box narrow_table = table("#a", {row("", {cell("", {words("", 2)})})});
  // Clearance replaces a margin that falls short: 40 does not reach the float's end, so the box
  // stands at 60, not at 100, while a margin of 70 already passes it and holds unchanged. An empty
  // box that clears has used up its 10, so of the next margin of 25 only 15 are left, giving 75.
  // Text needs just some room and stops at 20, where the left float ends; a formatting context has
  // to avoid the floats with its full width, so a block of 100 waits until 90. The narrow table is
  // not moved sideways past a left float but goes below it.
  expect_layouts(
      kTallPage,
      {
          {"left, losing the margin", {left, right, leaf("#a clear:left mt:40", 1)}, "a 0,60 100x1"},
          {"both", {left, right, leaf("#a clear:both", 1)}, "a 0,90 100x1"},
          {"the other side", {left, leaf("#a clear:right", 1)}, "a 0,0 100x1"},
          {"a margin that suffices", {left, leaf("#a clear:left mt:70", 1)}, "a 0,70 100x1"},
          {"an empty box uses up the next margin",
           {left, block("clear:left mt:10"), leaf("#a mt:25", 1)},
           "a 0,75 100x1"},
          {"text finds no room", {wide, lines("#a", 1)}, "a 0,40 100x10"},
          {"nor does a container", {wide, block("#a", {lines("", 1)})}, "a 0,40 100x10"},
          {"only down to the first room", {leaf("float:left w:70", 20), right, lines("#a", 1)}, "a 0,20 100x10"},
          {"a narrow paragraph behind a float", {left, lines("#a w:30", 1)}, "a 0,60 30x10"},
          {"a column that stands clear",
           {leaf("float:left w:50", 60), block("ml:55", {lines("#a+", 1)})},
           "a+ 55,0 45x10 (55,0)"},
          {"a formatting context overlaps nothing", {left, right, block("#a hidden", {lines("", 1)})}, "a 0,90 100x10"},
          {"and stays where it fits", {left, block("#a hidden ml:30", {lines("", 1)})}, "a 30,0 70x10"},
          {"a table overlaps nothing", {left, narrow_table}, "a 0,60 20x10"},
          {"and stays where it fits", {right, narrow_table}, "a 0,0 20x10"},
      });
}

TEST(Floats, AcrossPages) {
  // Thirteen lines are 130 high, so on a page of 100 there are 30 left over to push things aside
  // on the next one.
  const Box tall = block("#f float:left w:50", {lines("", 13)});
  // The rest of a cut float still counts on the next page, even after its container has ended:
  // text moves to x 50, and a float of 60, which does not fit beside it, drops to 30. A split
  // paragraph keeps the line breaks it already has: of 70 words, 50 stand beside the float on the
  // first page, and the other 20 are two lines of full width, which must wait until y 30. Lines
  // that are short enough to fit beside the float start at the top. The last float is 230 high, so
  // the paragraph after it starts on the third page, at 30.
  expect_layouts(
      100, {
               {"a container is cut, and text goes on beside it",
                {leaf("", 60), tall, lines("", 4), lines("#a+", 1)},
                "f 0,60 50x40 | f 0,0 50x90; a+ 0,0 100x10 (50,0)"},
               {"the rest still pushes later text aside",
                {block("", {tall}), lines("#a+", 1)},
                "f 0,0 50x100 | f 0,0 50x30; a+ 0,0 100x10 (50,0)"},
               {"but not one that another float fills",
                {tall, block("", {leaf("#g float:left w:60", 50)})},
                "f 0,0 50x100 | f 0,0 50x30; g 0,30 60x50"},
               {"a split paragraph keeps its lines",
                {leaf("", 60), leaf("float:left w:50", 40), words("#a", 40)},
                "a 0,60 100x40 | a 0,0 100x20"},
               {"which wait below the rest of a float",
                {tall, words("#a", 70)},
                "f 0,0 50x100; a 0,0 100x100 | f 0,0 50x30; a 0,30 100x20"},
               {"unless they miss it",
                {block("#f float:right w:50", {lines("", 13)}), lines("#a", 12)},
                "f 50,0 50x100; a 0,0 100x100 | f 50,0 50x30; a 0,0 100x20"},
               {"a line that floats hold below the page waits for the next",
                {tall, leaf("float:left w:40", 20), block("#b pl:5", {lines("#a+", 1)})},
                "f 0,0 50x100; b 0,0 100x0 | f 0,0 50x30; b 0,0 100x10; a+ 5,0 95x10 (55,0)"},
               {"beside a floated paragraph that the page cuts",
                {words("#f float:left w:50", 70), leaf("float:left w:40", 20), block("#b pl:5", {lines("#a+", 1)})},
                "f 0,0 50x100; b 0,0 100x0 | f 0,0 50x40; b 0,0 100x10; a+ 5,0 95x10 (55,0)"},
               {"on the right, deeper down",
                {block("#f float:right w:50", {lines("", 13)}), leaf("float:right w:40", 20),
                 block("pr:5", {block("#b", {lines("#a+", 1)})})},
                "f 50,0 50x100; b 0,0 95x0 | f 50,0 50x30; b 0,0 95x10; a+ 0,0 95x10 (0,0)"},
               {"a paragraph that waits keeps its padding",
                {block("float:left w:100", {lines("", 23)}), lines("#a+ pt:5", 1)},
                " |  | a+ 0,30 100x15 (0,35)"},
           });
}

// A floated paragraph goes on to the next page line by line, as a floated container of paragraphs does.
TEST(Floats, ParagraphsGoOnLineByLine) {
  // In a width of 50 a line holds five words, so 150 words make 30 lines and three full pages,
  // while the paragraph after the float still starts beside it on the first. The rules for widows
  // hold here too: four lines at 70 are split 2 and 2, although three would fit. The top padding
  // comes before the first line only and the bottom one after the last: from 40, five lines start
  // at 45, and the second page holds seven lines and 7 of padding, 77 in all.
  expect_layouts(
      100,
      {
          {"text in a wrapper, with a paragraph after it",
           {block("", {words("#f float:left w:50", 150), lines("#a+", 1)})},
           "f 0,0 50x100; a+ 0,0 100x10 (50,0) | f 0,0 50x100 | f 0,0 50x100"},
          {"text without a wrapper",
           {words("#f float:left w:50", 150), lines("#a+", 12)},
           "f 0,0 50x100; a+ 0,0 100x100 (50,0) | f 0,0 50x100 | f 0,0 50x100 | a+ 0,0 100x20 (0,0)"},
          {"on the right",
           {words("#f float:right w:50", 60), lines("#a+", 1)},
           "f 50,0 50x100; a+ 0,0 100x10 (0,0) | f 50,0 50x20"},
          {"lines below some content", {leaf("", 60), lines("#f float:left", 5)}, "f 0,60 10x30 | f 0,0 10x20"},
          {"a last line does not go alone", {leaf("", 70), lines("#f float:left", 4)}, "f 0,70 10x20 | f 0,0 10x20"},
          {"and overflows no page", {lines("#f float:left", 15)}, "f 0,0 10x100 | f 0,0 10x50"},
          {"its padding stays with its first and last lines",
           {leaf("", 40), lines("#f* float:left pt:5 pb:7", 12)},
           "f* 0,40 10x55 [0,45] [0,55] [0,65] [0,75] [0,85] | f* 0,0 10x77 [0,0] [0,10] [0,20] [0,30] [0,40] [0,50] "
           "[0,60]"},
          {"beside text of its container's",
           {text("#t*", 3), lines("#f* float:right", 12), text("#u*", 1)},
           "t* 0,0 100x10 [0,0]; f* 90,10 10x90 [90,10] [90,20] [90,30] [90,40] [90,50] [90,60] [90,70] [90,80] "
           "[90,90]; u* 0,10 100x10 [0,10] | f* 90,0 10x30 [90,0] [90,10] [90,20]"},
          {"nested in a float",
           {block("#g float:left w:60", {lines("#f* float:left", 12)})},
           "g 0,0 60x100; f* 0,0 10x100 [0,0] [0,10] [0,20] [0,30] [0,40] [0,50] [0,60] [0,70] [0,80] [0,90] | g 0,0 "
           "60x20; f* 0,0 10x20 [0,0] [0,10]"},
      });
}

// A float that hangs below its container is avoided where it stands, not at the edge of the outer flow.
TEST(Floats, HangingBelowAnIndentedContainer) {
  // The float is 40 high beside a single line of 10, so it hangs 30 below the end of its
  // container.
  const auto hanging = [](std::string rules, std::string side, double width) {
    // The width goes through int because to_string of a double would write six decimals into the
    // rule.
    return block(std::move(rules), {leaf("#f float:" + side + " w:" + std::to_string(int(width)), 40), lines("", 1)});
  };
  // What follows has to see the float in the coordinates of the outer flow. With a margin of 20
  // the float spans 20 to 50, so later lines start at 50; measured from the outer edge they would
  // start at 30 and run into it. On the right it spans 50 to 80, which leaves 50, so 12 words need
  // three lines. In the last case the block would start at 40, inside the float, and so goes below
  // it.
  expect_layouts(
      kTallPage,
      {
          {"a quotation's margins",
           {hanging("ml:20 mr:20", "left", 30), lines("#a*", 3)},
           "f 20,0 30x40; a* 0,10 100x30 [50,10] [50,20] [50,30]"},
          {"on the right", {hanging("ml:20 mr:20", "right", 30), words("#a", 12)}, "f 50,0 30x40; a 0,10 100x30"},
          {"a padded box",
           {hanging("pl:15", "left", 20), lines("#a*", 2)},
           "f 15,0 20x40; a* 0,10 100x20 [35,10] [35,20]"},
          {"a margin on the right", {hanging("mr:25", "right", 20), words("#a", 12)}, "f 55,0 20x40; a 0,10 100x30"},
          {"an item of a padded list",
           {block("pl:20", {hanging("", "left", 30)}), lines("#a*", 2)},
           "f 20,0 30x40; a* 0,10 100x20 [50,10] [50,20]"},
          {"beside an outer float",
           {leaf("float:left w:20", 50), hanging("ml:10", "left", 30), lines("#a*", 2)},
           "f 30,0 30x40; a* 0,10 100x20 [60,10] [60,20]"},
          {"a block that cannot flow around it",
           {hanging("ml:20", "left", 30), block("#b hidden ml:40", {lines("", 1)})},
           "f 20,0 30x40; b 40,40 60x10"},
      });
}

// Floats that stand in the line of their container's text keep clear of each other and of the text beside them, when
// several of them stand on one side.
TEST(Floats, InTheLinesOfSeveralContainers) {
  // Stands outside the containers that follow and reaches past them, so their own floats have to
  // start beyond it.
  const Box first = leaf("#a float:left w:20", 40);
  // The insets on one side add up: a takes 20 and b another 20, so their text starts at 40, and at
  // y 20 a third float of 30 moves v to 70. On the right, a and b leave 60 until b ends at 30, so
  // 14 words are set as 6, 6 and 2. In the last case c starts at 50, behind both earlier floats,
  // and its line at 80, where two words just fit.
  expect_layouts(kTallPage,
                 {
                     {"the line moves past an outer float and its own",
                      {first, block("", {text("#t*", 2), leaf("#b float:left w:20", 30)})},
                      "a 0,0 20x40; t* 0,0 100x10 [40,0]; b 20,0 20x30"},
                     {"three on one side",
                      {first, block("", {text("#t*", 2), leaf("#b float:left w:20", 30), text("#u*", 1)}),
                       block("", {text("#v*", 2), leaf("#c float:left w:30", 10), text("#w*", 1)})},
                      "a 0,0 20x40; t* 0,0 100x10 [40,0]; b 20,0 20x30; u* 0,10 100x10 [40,10]; v* 0,20 100x10 "
                      "[70,20]; c 40,20 30x10; w* 0,30 100x10 [40,30]"},
                     {"on the right",
                      {leaf("#a float:right w:20", 40), block("", {text("#t*", 2), leaf("#b float:right w:20", 30)}),
                       words("#v", 14)},
                      "a 80,0 20x40; t* 0,0 100x10 [0,0]; b 60,0 20x30; v 0,10 100x30"},
                     {"in an indented container",
                      {first, block("ml:10", {text("#t*", 2), leaf("#b float:left w:20", 30)}), lines("#v*", 2)},
                      "a 0,0 20x40; t* 10,0 90x10 [50,0]; b 30,0 20x30; v* 0,10 100x20 [50,10] [50,20]"},
                     {"a later container's beside both",
                      {first, block("", {text("#t*", 5), leaf("#b float:left w:30", 30)}),
                       block("", {text("#v*", 2), leaf("#c float:left w:30", 10)})},
                      "a 0,0 20x40; t* 0,0 100x10 [50,0]; b 20,0 30x30; v* 0,10 100x10 [80,10]; c 50,10 30x10"},
                 });
}

TEST(BlockFormattingContext, RefusesWhatItCannotLayOut) {
  // Nodes are numbered in document order, parents first: 0 the root, 1 the block, 2 its leaf, 3
  // the table, 4 the row, 5 and 6 the cells. The cases below name nodes by these numbers, so a
  // change to the scene changes their meaning.
  const Scene scene(block("", {block("", {leaf("", 1)}), table("", {row("", {cell("", {}), cell("", {})})})}));
  // A step names a node and its index among its parent's children; the two must agree with the
  // tree.
  const PathStep inner{{1}, 0};
  const PathStep table_step{{3}, 1};
  // A token is checked against the tree before it is followed: the path must lead from parent to
  // child, and a row's cells must be listed in order, so 6 before 5 is refused. The last case has
  // a valid path and fails for want of room.
  const struct {
    std::uint32_t node;
    std::optional<BreakToken> token;
    std::string_view message;
  } cases[] = {
      {2, {}, "a sized leaf has no formatting context of its own; lay out its container"},
      {4, {}, "table rows and cells lay out through their table"},
      {0, BreakToken{}, "break token carries an empty resume path"},
      {0, BreakToken{{{{2}, 0}}}, "break token resumes at unknown child 2"},
      {0, BreakToken{{inner}, 5},
       "a break token cannot resume inside a block container without naming the interrupted descendant"},
      {0, BreakToken{.path = {table_step}, .floats = {{.depth = 1}}},
       "a table break token must name the interrupted row"},
      {0, BreakToken{{table_step, inner}}, "table break token names a foreign row"},
      {0, BreakToken{{table_step, {{4}, 0}, {{5}, 0}}},
       "a table break token resumes inside a cell only in a single-cell row"},
      {0, BreakToken{.path = {table_step, {{4}, 0}}, .cells = {{{{6}, 0}, {}}}},
       "table break token names a foreign cell"},
      {0, BreakToken{.path = {table_step, {{4}, 0}}, .cells = {{{{6}, 1}, {}}, {{{5}, 0}, {}}}},
       "a table break token lists a row's cells once each, in order"},
      {0, BreakToken{{inner, {{2}, 0}}}, "layout made no progress: the page ends where it began"},
  };
  FakeInlineContext inline_context;
  BlockFormattingContext context(inline_context);
  // No space is left on the page, so a layout that resumes correctly still ends where it began and
  // has to report that instead of repeating forever.
  const LayoutConstraints no_room{.available_block_size = 0, .fragmentainer_block_size = 100, .inline_size = 100};
  for (const auto& [node, token, message] : cases) {
    const auto outcome = context.layout(scene.tree(), {node}, no_room, token ? &*token : nullptr, {});
    // A layout that succeeds by mistake turns into an empty string and so fails the comparison
    // under the expected message.
    EXPECT_EQ(outcome ? "" : outcome.error().message, message);
  }
  // The scene has seven nodes, 0 to 6, so 7 is the first number out of range.
  EXPECT_EQ(context.intrinsic_inline_sizes(scene.tree(), {7}).error().message,
            "intrinsic-size query for out-of-bounds node 7");

  const CancelFlag cancel;
  // Set before the call, so the layout has to notice the flag by itself and return the error for
  // cancellation.
  cancel.cancel();
  EXPECT_EQ(context.layout(scene.tree(), {0}, no_room, nullptr, cancel).error(), LayoutError::cancelled());

  // For a tree that is refused, the expected text is the error's message in place of a layout.
  expect_layouts(100, {
                          {"a stray row", {row("", {})}, "table rows and cells appear only inside a table"},
                          {"a stray cell", {table("", {cell("", {})})}, "table children must be rows"},
                          {"a stray block", {table("", {row("", {block("")})})}, "table-row children must be cells"},
                      });
}

TEST(BlockFormattingContext, IntrinsicSizesAreThoseOfTheTreeAskedAbout) {
  // The first number is the narrowest width, the second the width without line breaks. Margin and
  // paddings of the first block take 21; its widest word with a margin of 2 makes 33, and four
  // words make 61. In the third case percentages count as nothing, leaving 25 + 2. A table takes
  // the widest cell of each column and adds the columns: 28 + 10 = 38 at least, and 70 + 30 = 100
  // at most.
  const struct {
    Box root;
    IntrinsicInlineSizes expected;
  } cases[] = {
      {block("ml:3 p:9", {words("", 4), words("mr:2", 2)}), {33, 61}},
      {block("ml:3 p:9", {words("", 4), leaf("w:500", 1)}), {521, 521}},
      {block("w:25 pl:2 pr:10% ml:10%", {words("", 4)}), {27, 27}},
      {table("",
             {row("", {cell("p:9", {words("", 2)}), cell("", {words("", 3)})}), row("", {cell("", {words("", 7)})})}),
       {38, 100}},
  };
  FakeInlineContext inline_context;
  // One context serves all the trees, and each is asked about its node 0. Sizes remembered by node
  // number alone would carry over from one tree to the next and fail here.
  BlockFormattingContext context(inline_context);
  for (const auto& [root, expected] : cases) {
    EXPECT_EQ(context.intrinsic_inline_sizes(Scene(root).tree(), {0}).value(), expected);
  }
}

}  // namespace
}  // namespace vesk::layout::scene
