#include <gmock/gmock.h>

#include "layout/block/column_widths.h"
#include "scene.h"

namespace vesk::layout::scene {
namespace {

using Columns = std::vector<TableColumnInput>;

// Space is handed out in stages. With 60 to share, the 25% takes 15, the automatic column keeps
// its minimum of 10 and the fixed one gets the remaining 35 of its 50. With 90, the minimums 10
// and 20 leave 60 for contents that could still grow by 90 and 30, so half of each is granted: 55
// and 35.
TEST(ColumnWidths, Distribution) {
  // Takes 15 of 60 and 100 of 400; its own maximum of 20 does not cap the percentage.
  const TableColumnInput percent{.min = 10, .max = 20, .percentage = 0.25};
  const TableColumnInput fixed{.min = 10, .max = 50, .specified = 50};
  const TableColumnInput automatic{10, 100};
  const struct {
    std::string_view why;
    Columns columns;
    double target;
    // Expected widths in column order. In the last case the percentages take 60 and 30 of 240, and
    // the 150 left is split two to one, which gives 160 and 80.
    std::vector<double> widths;
  } cases[] = {
      {"never below the minimums", {automatic, {20, 50}}, 5, {10, 20}},
      {"percentages come first", {percent, fixed, automatic}, 60, {15, 35, 10}},
      {"then fixed widths", {fixed, automatic}, 40, {30, 10}},
      {"then content", {automatic, {20, 50}}, 90, {55, 35}},
      {"excess goes by content", {automatic, {20, 50}}, 300, {200, 100}},
      {"to automatic columns alone", {percent, fixed, automatic}, 400, {100, 50, 250}},
      {"or else to fixed ones", {percent, fixed}, 400, {100, 300}},
      {"or else by percentage", {percent, {.percentage = 0.125}}, 240, {160, 80}},
  };
  // The widths are compared exactly as doubles, so a new case needs numbers that come out without
  // rounding.
  for (const auto& [why, columns, target, widths] : cases)
    EXPECT_EQ(distribute_columns(columns, target), widths) << why;
}

// The table takes its preferred width where that fits, is squeezed to what is available, and stops
// at the sum of its minimums: 500, 400 and 300 for these columns.
TEST(ColumnWidths, AssignableWidth) {
  const Columns plain = {{100, 200}, {200, 300}};
  EXPECT_EQ(assignable_table_width(plain, 800), 500);
  EXPECT_EQ(assignable_table_width(plain, 400), 400);
  EXPECT_EQ(assignable_table_width(plain, 200), 300);
  // A percentage works backwards from the content: 100 has to be half of the table, so the table
  // wants 200.
  EXPECT_EQ(assignable_table_width(Columns{{.max = 100, .percentage = 0.5}}, 800), 200);
  // The other columns count too: 100 has to fit in the quarter that is left, which asks for 400,
  // more than the 10 / 0.75 of the first column.
  EXPECT_EQ(assignable_table_width(Columns{{.max = 10, .percentage = 0.75}, {0, 100}}, 800), 400);
}

// Four words want 40 on one line and wrap to two lines in a width of 20. The span counts columns.
Box text_cell(std::string rules, std::size_t word_count, std::uint32_t span = 1) {
  return cell(std::move(rules), {words("", word_count)}, span);
}

// The height is that of a single leaf, which cannot break, so the row moves to the next page whole
// or overflows.
Box two_cells(std::string rules, double height) {
  return row(std::move(rules), {cell("w:10", {leaf("", height)}), cell("w:10", {})});
}

// Holds lines, not a leaf, so that the cell can break between them when its rows are too tall for
// a page.
Box spanning(std::string rules, std::size_t line_count, std::uint32_t row_span) {
  return cell(std::move(rules), {lines("", line_count)}, 1, row_span);
}

Box line_cell(std::string rules, std::size_t line_count) { return cell(std::move(rules), {lines("", line_count)}); }

// The fixed width keeps the column 10 wide even where the cell is empty.
Box column(std::string rules, std::vector<Box> children) {
  return cell(std::move(rules) + " w:10", std::move(children));
}

// Spacing stands at both edges and between columns: 2 + 10 + 2 + 20 + 2 + 30 + 2 makes 68, and d
// also covers the gap inside its span, 20 + 2 + 30 = 52. Two thirds of 100 snaps down to 66.65625,
// a whole number of 64ths, and the last column gets 33.34375 so that the widths still add up to
// 100.
TEST(Tables, Geometry) {
  // The expected text gives a box's # name, then x,y and width x height; boxes without a name are
  // left out. A bar starts the next page, where a box that goes on is listed again.
  expect_layouts(
      kTallPage,
      {
          {"spacing and spans",
           {table("#t spacing:2", {row("#r", {text_cell("#a", 1), text_cell("#b", 2), text_cell("#c", 3)}),
                                   row("", {text_cell("", 1), text_cell("#d", 1, 2)})})},
           "t 0,0 68x26; r 2,2 64x10; a 2,2 10x10; b 14,2 20x10; c 36,2 30x10; d 14,14 52x10"},
          {"the last column takes what snapping leaves",
           {table("w:100", {row("", {text_cell("#a", 2), text_cell("#b", 1)})})},
           "a 0,0 66.65625x10; b 66.65625,0 33.34375x10"},
          {"a fixed width beats the content", {table("", {row("", {text_cell("#a w:20 p:1", 4)})})}, "a 0,0 22x22"},
          {"a percentage",
           {table("", {row("", {text_cell("#a w:25%", 1), text_cell("#b", 6)})})},
           "a 0,0 20x10; b 20,0 60x10"},
          {"wider than asked", {table("#t w:5", {row("", {text_cell("", 1), text_cell("", 1)})})}, "t 0,0 20x10"},
          {"centred by its real width",
           {table("#t m:auto p:5", {row("", {text_cell("#a", 3)})})},
           "t 30,0 40x20; a 35,5 30x10"},
          {"without cells", {table("#t spacing:2", {row("#r", {})})}, "t 0,0 0x0"},
          {"vertical alignment",
           {table("", {row("", {cell("", {lines("", 3)}), cell("#m middle", {lines("#a", 1)}),
                                cell("bottom", {lines("#b", 1)})})})},
           "m 10,0 10x30; a 10,10 10x10; b 20,20 10x10"},
          {"a cell keeps its floats",
           {table("", {row("", {cell("", {lines("float:left", 3)})}), row("#r", {text_cell("", 1)})})},
           "r 0,30 10x10"},
      });
}

// A right-to-left table puts its first column on the right, and a cell spanning columns covers them from there.
TEST(Tables, ColumnsRunInTheTablesDirection) {
  // The same rows are laid out twice, and the second text mirrors the first across the table: x
  // becomes table width - x - box width. In a table 68 wide, a at 2 and 10 wide moves to 56.
  const struct {
    std::string_view why;
    double page_height;
    std::string rules;
    std::vector<Box> rows;
    std::string_view left_to_right, right_to_left;
  } cases[] = {
      {"spacing and a span",
       kTallPage,
       "spacing:2",
       {row("", {text_cell("#a", 1), text_cell("#b", 2), text_cell("#c", 3)}),
        row("", {text_cell("#e", 1), text_cell("#d", 1, 2)})},
       "a 2,2 10x10; b 14,2 20x10; c 36,2 30x10; e 2,14 10x10; d 14,14 52x10",
       "a 56,2 10x10; b 34,2 20x10; c 2,2 30x10; e 56,14 10x10; d 2,14 52x10"},
      {"the last column takes what snapping leaves",
       kTallPage,
       "w:100",
       {row("", {text_cell("#a", 2), text_cell("#b", 1)})},
       "a 0,0 66.65625x10; b 66.65625,0 33.34375x10",
       "a 33.34375,0 66.65625x10; b 0,0 33.34375x10"},
      {"a percentage",
       kTallPage,
       "",
       {row("", {text_cell("#a w:25%", 1), text_cell("#b", 6)})},
       "a 0,0 20x10; b 20,0 60x10",
       "a 60,0 20x10; b 0,0 60x10"},
      {"a fixed width and padding",
       kTallPage,
       "",
       {row("", {text_cell("#a w:20 p:1", 4), text_cell("#b", 1)})},
       "a 0,0 22x22; b 22,0 10x22",
       "a 10,0 22x22; b 0,0 10x22"},
      {"inside the table's padding and spacing",
       kTallPage,
       "p:5 spacing:2",
       {row("", {text_cell("#a", 1), text_cell("#b", 2)})},
       "a 7,7 10x10; b 19,7 20x10",
       "a 29,7 10x10; b 7,7 20x10"},
      {"a header over two rows",
       kTallPage,
       "",
       {row("", {spanning("#p", 1, 2), cell("#q", {lines("", 1)}, 2)}),
        row("", {line_cell("#b", 1), line_cell("#c", 1)}), row("", {line_cell("#d", 1)})},
       "p 0,0 10x20; q 10,0 20x10; b 10,10 10x10; c 20,10 10x10; d 0,20 10x10",
       "p 20,0 10x20; q 0,0 20x10; b 10,10 10x10; c 0,10 10x10; d 20,20 10x10"},
      {"cells breaking side by side",
       100,
       "",
       {row("", {column("", {lines("#a", 15)}), column("", {lines("#b", 25)})})},
       "a 0,0 10x100; b 10,0 10x100 | a 0,0 10x50; b 10,0 10x100 | b 10,0 10x50",
       "a 10,0 10x100; b 0,0 10x100 | a 10,0 10x50; b 0,0 10x100 | b 0,0 10x50"},
  };
  for (const auto& [why, page_height, rules, rows, left_to_right, right_to_left] : cases) {
    expect_layouts(page_height, {{why, {table(rules, rows)}, left_to_right},
                                 {why, {table(rules, rows, style::Direction::Rtl)}, right_to_left}});
  }
}

// A cell is as wide as the margin boxes of what it holds.
TEST(Tables, CellsHoldThePaddingOfTheirContent) {
  // Horizontal margins and padding widen the column: the list needs 20 + 5 + 10 = 35. The nested
  // table needs 2 + 2 of padding, three spacings of 3, a cell of 12 with its padding and one of
  // 20, which makes 45.
  expect_layouts(
      kTallPage,
      {
          {"a padded block",
           {table("", {row("", {cell("#a", {words("pl:40", 1)}), text_cell("#b", 1)})})},
           "a 0,0 50x10; b 50,0 10x10"},
          {"a list, its padding outside its items",
           {table("", {row("", {cell("#a", {block("pl:20 ml:5", {lines("", 2)})}), text_cell("#b", 1)})})},
           "a 0,0 35x20; b 35,0 10x20"},
          {"padding around a width",
           {table("", {row("", {cell("#a", {leaf("w:30 p:4", 10)}), text_cell("#b", 1)})})},
           "a 0,0 38x10; b 38,0 10x10"},
          {"a nested table with its spacing, padding and cells' padding",
           {table("",
                  {row("", {cell("#a", {table("p:2 spacing:3", {row("", {text_cell("p:1", 1), text_cell("", 2)})})}),
                            text_cell("#b", 1)})})},
           "a 0,0 45x22; b 45,0 10x22"},
      });
}

// Twelve cells of 1000 would make 12,000 columns; eleven keep their full span and the twelfth is
// cut to one.
TEST(Tables, SpansStopBeyondTenThousandColumns) {
  // Each of the 11,001 empty columns shows by its spacing.
  const std::vector<Box> cells(12, cell("", {}, 1000));
  // The columns are 0 wide, which leaves 11,002 spacings of 1, one more than there are columns.
  // The height is the spacing above and below the empty row.
  expect_layouts(kTallPage, {{"", {table("#t spacing:1", {row("", cells)})}, "t 0,0 11002x2"}});
}

TEST(Tables, AcrossPages) {
  // In the first case b ends at 87, and 89 + 40 passes 100, so c moves on. It starts at 0, without
  // the spacing or padding above, and the table closes at 40 + 2 + 4 = 46. A row of a single cell
  // breaks between its lines instead: of 18 lines, 5 fit below the leaf, 10 fill the next page and
  // 3 are left.
  expect_layouts(
      100, {
               {"between rows",
                {table("#t spacing:2 pt:3 pb:4", {two_cells("#a", 40), two_cells("#b", 40), two_cells("#c", 40)})},
                "t 0,0 26x89; a 2,5 22x40; b 2,47 22x40 | t 0,0 26x46; c 2,0 22x40"},
               {"moved whole, with its padding",
                {leaf("", 80), table("#t pt:5", {two_cells("#a", 40)})},
                " | t 0,0 20x45; a 0,5 20x40"},
               {"a leaf taller than a page overflows its row",
                {table("", {two_cells("#a", 150), two_cells("#b", 5)})},
                "a 0,0 20x150 | b 0,0 20x5"},
               {"inside a single cell",
                {leaf("", 50), table("", {row("", {cell("", {lines("#a", 18)})}), two_cells("#b", 5)})},
                "a 0,50 10x50 | a 0,0 10x100 | a 0,0 10x30; b 0,30 20x5"},
               {"a page-high image below a margin drops the margin",
                {table("", {row("", {cell("", {images("#a mt:5", {100})})})})},
                "a 0,0 10x100"},
               {"a float inside a single cell",
                {table("", {row("", {cell("", {block("#f float:left", {lines("", 13)})})})})},
                "f 0,0 10x100 | f 0,0 10x30"},
               {"a resumed table goes on beside the rest of a float",
                {block("#f float:right w:50", {lines("", 17)}), table("", {two_cells("#a", 40), two_cells("#b", 120)})},
                "f 50,0 50x100; a 0,0 20x40 | f 50,0 50x70; b 0,0 20x120"},
           });
}

// A cell spanning rows keeps its column in each of them, and they grow until it fits.
TEST(Tables, RowSpans) {
  // Rows first get the height of their unspanned cells, and what a spanning cell still lacks is
  // shared in proportion. Rows of 10, 10 and 20 with two spacings of 2 give 44 of the 50 that p
  // needs; the missing 6 splits into 1.5, 1.5 and 3, hence 11.5, 11.5 and 23. Rows of height 0
  // give no proportion, so the last one takes the whole growth.
  expect_layouts(
      kTallPage,
      {
          {"a header over two rows",
           {table("", {row("", {spanning("#p", 1, 2), cell("#q", {lines("", 1)}, 2)}),
                       row("#r", {line_cell("#b", 1), line_cell("#c", 1)}), row("", {line_cell("#d", 1)})})},
           "p 0,0 10x20; q 10,0 20x10; r 0,10 30x10; b 10,10 10x10; c 20,10 10x10; d 0,20 10x10"},
          {"over three rows, which grow by their heights",
           {table("#t spacing:2", {row("", {spanning("#p", 5, 3), line_cell("#a", 1)}), row("", {line_cell("#b", 1)}),
                                   row("", {line_cell("#c", 2)})})},
           "t 0,0 26x54; p 2,2 10x50; a 14,2 10x11.5; b 14,15.5 10x11.5; c 14,29 10x23"},
          {"empty rows leave the growth to the last",
           {table("", {row("#r", {spanning("", 3, 2), cell("", {})}), row("#s", {cell("", {})})})},
           "r 0,0 10x0; s 0,0 10x30"},
          {"in a middle column",
           {table("", {row("", {line_cell("", 1), spanning("#p", 1, 2), line_cell("", 1)}),
                       row("", {line_cell("#d", 1), line_cell("#e", 1)})})},
           "p 10,0 10x20; d 0,10 10x10; e 20,10 10x10"},
          {"rows that a span already covers do not grow",
           {table("", {row("", {spanning("#p", 2, 2), line_cell("", 3)}), row("#s", {line_cell("", 1)})})},
           "p 0,0 10x40; s 0,30 20x10"},
          {"no further than the last row",
           {table("#t", {row("", {spanning("#p", 4, 5), line_cell("", 1)}), row("#s", {line_cell("", 1)})})},
           "t 0,0 20x40; p 0,0 10x40; s 0,20 20x20"},
          {"aligned in the rows that it covers",
           {table("",
                  {row("", {cell("middle", {lines("#x", 1)}, 1, 2), line_cell("", 2)}), row("", {line_cell("", 2)})})},
           "x 0,15 10x10"},
          {"in a float, laid out in one piece",
           {block("float:left",
                  {table("", {row("", {spanning("#p", 3, 2), line_cell("", 1)}), row("#s", {line_cell("", 1)})})})},
           "p 0,0 10x30; s 0,15 20x15"},
          {"ties the next row's spans to its own",
           {table("", {row("", {spanning("#p", 1, 2), line_cell("", 1)}), row("", {spanning("#q", 4, 2)}),
                       row("#s", {line_cell("", 1)})})},
           "p 0,0 10x10; q 10,10 10x40; s 0,10 20x40"},
      });
}

// A cell's height is the least that it takes: content taller than that makes its row taller, beside a cell that spans
// rows as in a row of its own.
TEST(Tables, CellsGrowPastTheirHeight) {
  // Beside a spanning cell the first row must still take the 30 of its content, not the 10 of the
  // rule, so p covers 30 + 20 = 50. Padding adds to the content: 5 and two lines make 25.
  expect_layouts(
      kTallPage,
      {
          {"in a row of its own",
           {table("", {row("#r", {line_cell("#a h:10", 3), line_cell("", 1)}), row("#s", {line_cell("", 1)})})},
           "r 0,0 20x30; a 0,0 10x30; s 0,30 20x10"},
          {"beside a cell that spans rows",
           {table("", {row("#r", {spanning("#p", 1, 2), line_cell("#a h:10", 3)}), row("#s", {line_cell("#b", 2)})})},
           "r 0,0 20x30; p 0,0 10x50; a 10,0 10x30; s 0,30 20x20; b 10,30 10x20"},
          {"with its padding",
           {table("", {row("#r", {line_cell("#a h:10 pt:5", 2)}), row("#s", {line_cell("", 1)})})},
           "r 0,0 10x25; a 0,0 10x25; s 0,25 10x10"},
          {"and is as tall as that when its content is shorter",
           {table("", {row("#r", {line_cell("#a h:40", 2), line_cell("", 1)}), row("#s", {line_cell("", 1)})})},
           "r 0,0 20x40; a 0,0 10x40; s 0,40 20x10"},
      });
}

// Rows that a cell spans go on one page. When they are too tall for any page, the cell breaks with its first row.
TEST(Tables, RowSpansAcrossPages) {
  // Rows joined by a span are measured together: 20 and 20 below 70 would end at 110, so both
  // move, while below 40 they fit. A span of 150 fits no page, so p counts as content of its first
  // row, takes 100 and then 50, and s begins below it instead of beside it.
  expect_layouts(
      100, {
               {"moved whole",
                {table("", {two_cells("#a", 70), row("", {spanning("#p", 3, 2), line_cell("", 2)}),
                            row("#s", {line_cell("", 2)})})},
                "a 0,0 20x70 | p 0,0 10x40; s 0,20 20x20"},
               {"after rows that fit",
                {table("", {two_cells("#a", 40), row("", {spanning("#p", 3, 2), line_cell("", 2)}),
                            row("#s", {line_cell("", 2)})})},
                "a 0,0 20x40; p 0,40 10x40; s 0,60 20x20"},
               {"too tall for a page",
                {table("", {row("", {spanning("#p", 15, 2), line_cell("#a", 1)}), row("#s", {line_cell("#b", 1)})})},
                "p 0,0 10x100; a 10,0 10x100 | p 0,0 10x50; a 10,0 10x50; s 0,50 20x10; b 10,50 10x10"},
               {"too tall for any page, begun where it stands",
                {leaf("", 50), table("", {row("", {spanning("#p", 12, 3)}), row("", {line_cell("#b", 1)}),
                                          row("", {line_cell("#c", 1)})})},
                "p 0,50 10x50 | p 0,0 10x70; b 10,70 10x10; c 10,80 10x10"},
               {"too tall, with a single cell in its first row",
                {table("", {row("", {spanning("#p", 12, 3)}), row("", {line_cell("#b", 1)}),
                            row("", {line_cell("#c", 1)})})},
                "p 0,0 10x100 | p 0,0 10x20; b 10,20 10x10; c 10,30 10x10"},
           });
}

// A row of several cells that the rest of the page cannot hold breaks inside each of them, and each goes on where it
// stopped.
TEST(Tables, CellsOfATallRowBreakSideBySide) {
  // On its last page a row is as tall as the longest rest, so 15 and 25 lines give 100, 100 and
  // 50. With a spacing of 2 the first page has 98 for the row, room for 9 lines; the other 6 make
  // 60, and c stands at 62. Eleven lines break as 9 and 2 although 10 would fit, so no single line
  // is left over.
  expect_layouts(
      100,
      {
          {"each cell to its own end",
           {table("", {row("#r", {column("", {lines("#a", 15)}), column("", {lines("#b", 25)})}), two_cells("#c", 5)})},
           "r 0,0 20x100; a 0,0 10x100; b 10,0 10x100 | r 0,0 20x100; a 0,0 10x50; b 10,0 10x100 | "
           "r 0,0 20x50; b 10,0 10x50; c 0,50 20x5"},
          {"a finished cell keeps its column, empty",
           {table("", {row("", {column("#a", {lines("", 12)}), column("#b", {lines("", 3)})})})},
           "a 0,0 10x100; b 10,0 10x100 | a 0,0 10x20; b 10,0 10x20"},
          {"spacing above the row and below its end, none at the break",
           {table("#t spacing:2", {row("#r", {column("", {lines("", 15)}), column("", {})}), two_cells("#c", 5)})},
           "t 0,0 26x100; r 2,2 22x98 | t 0,0 26x69; r 2,0 22x60; c 2,62 22x5"},
          {"begun where it stands",
           {leaf("", 50), table("", {row("#r", {column("", {lines("", 15)}), column("", {lines("", 1)})})})},
           "r 0,50 20x50 | r 0,0 20x100"},
          {"not aligned once broken",
           {table("", {row("", {column("", {lines("", 12)}), column("#m middle", {lines("#a", 2)})})})},
           "m 10,0 10x100; a 10,0 10x20 | m 10,0 10x20"},
          {"a float in a cell goes on in it",
           {table("", {row("", {column("", {block("#f float:left w:10", {lines("", 13)})}),
                                column("", {lines("#b", 15)})})})},
           "f 0,0 10x100; b 10,0 10x100 | f 0,0 10x30; b 10,0 10x50"},
          {"a row below a broken one may break in turn",
           {table("", {row("#r", {column("", {lines("#p", 11)}), column("", {})}),
                       row("#s", {column("", {lines("", 11)}), column("", {})})})},
           "r 0,0 20x100; p 0,0 10x90 | r 0,0 20x20; p 0,0 10x20; s 0,20 20x80 | s 0,0 20x30"},
      });
}

}  // namespace
}  // namespace vesk::layout::scene
