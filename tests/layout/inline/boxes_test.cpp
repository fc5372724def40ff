// Images, inline-blocks, list markers and intrinsic sizes.
#include <gmock/gmock.h>

#include "flow_fixture.h"
#include "layout/inline/image_size.h"

namespace vesk::testing {
namespace {

using layout::BoxFragment;
using layout::ImageFragment;
using layout::IntrinsicInlineSizes;
using style::LengthPercentage;
using style::PreferredSize;

PreferredSize px(double length) { return PreferredSize::of(LengthPercentage::px(length)); }

TEST(Images, AreSizedByTheirStyleAndScaledToFit) {
  const PreferredSize half = PreferredSize::of(LengthPercentage::fraction(0.5));
  const auto max_height = style::MaximumHeight::of(style::NonNegativeCssPx::clamped(60));
  // The picture is 400 by 300. Lengths are snapped down to 1/64 px: 100.3 is 6419.2 steps, so 6419
  // / 64 = 100.296875. Both fits apply in turn: a width of 200 gives 200 by 150, then a height of
  // 75 gives 100 by 75. A percentage height with only a width to refer to counts as auto. With a
  // set height, max-width narrows the picture and leaves the height at 300, giving up the ratio.
  const struct {
    std::string_view why;
    style::LayoutStyle style;
    layout::ImageRoom room;
    Size size;
  } cases[] = {
      {"natural", {}, {}, {400, 300}},
      {"fitted to the width", {}, {.fit_width = 200}, {200, 150}},
      {"fitted to the height", {}, {.fit_width = 200, .fit_height = 75}, {100, 75}},
      {"a width", {.width = px(100)}, {}, {100, 75}},
      {"a height", {.height = px(90)}, {}, {120, 90}},
      {"both, snapped down", {.width = px(100.3), .height = px(66.87)}, {}, {100.296875, 66.859375}},
      {"a percentage", {.width = half}, {.width_basis = 300}, {150, 112.5}},
      {"a percentage of nothing", {.height = half}, {.width_basis = 300}, {400, 300}},
      {"max-width", {.max_width = LengthPercentage::px(120)}, {}, {120, 90}},
      {"max-width and a height", {.height = px(300), .max_width = LengthPercentage::px(120)}, {}, {120, 300}},
      {"max-height", {.max_height = max_height}, {}, {80, 60}},
      {"a keyword is auto", {.width = {PreferredSize::Kind::FitContent}, .height = px(90)}, {}, {120, 90}},
      {"so is another", {.height = {PreferredSize::Kind::Stretch}}, {}, {400, 300}},
  };
  auto picture = std::get<layout::ImageItem>(image(400, 300).item);
  for (const auto& [why, style, room, size] : cases) EXPECT_EQ(image_display_size(picture, style, room), size) << why;

  // A viewport with a zero side gives no ratio to scale by; with a width of 100 the picture comes
  // out square.
  picture.viewport = Size{0, 10};
  EXPECT_EQ(image_display_size(picture, {.width = px(100)}, {}), (Size{100, 100}));
}

TEST(Images, StandOnTheBaselineInsideTheirPadding) {
  style::LayoutStyle padded;
  padded.padding.left = {LengthPercentage::px(4)};
  padded.padding.right = {LengthPercentage::px(2)};
  Item top = image(10, 10);
  std::get<layout::ImageItem>(top.item).align_top = true;

  const Lines lines = lay_out({{"x", image(50, 30, padded), raised(image(10, 20), 3), top, "x"}}, 200);
  EXPECT_EQ(lines[0].baseline, 33);
  // The "x" is 8 wide and the left padding 4, so the picture starts at 12; the box ends at 12 + 50
  // + 2 = 64, where the next one starts. The fragment's own size leaves out the padding, which
  // follows the item index as top, right, bottom, left.
  EXPECT_EQ(lines[0].child<ImageFragment>(1), (ImageFragment{12, 3, 50, 30, 1, {0, 2, 0, 4}}));
  // Raised by 3, its bottom is at 10 + 20 = 30, three above the baseline at 33.
  EXPECT_EQ(lines[0].child<ImageFragment>(2), (ImageFragment{64, 10, 10, 20, 2}));
  // Aligned to the top, it stands at y 0 whatever the baseline is.
  EXPECT_EQ(lines[0].child<ImageFragment>(3), (ImageFragment{74, 0, 10, 10, 3}));
  EXPECT_EQ(lines[0].positions().back(), 84);
}

// The box takes its room across the line too, its bottom edge on the baseline (CSS 2.1 §10.8.1). A percentage refers to
// the width of the containing block.
TEST(Images, TakeTheRoomOfTheirPaddingAboveTheBaseline) {
  const struct {
    std::string_view why;
    LengthPercentage padding;
    double side;
  } cases[] = {
      {"a length", LengthPercentage::px(12), 12},
      {"a percentage, snapped down", LengthPercentage::fraction(0.051), 10.1875},
  };
  for (const auto& [why, padding, side] : cases) {
    style::LayoutStyle padded;
    padded.padding = {{padding}, {padding}, {padding}, {padding}};
    // The newline after the picture makes a second line, which must start below the whole padded
    // box.
    const Lines lines = lay_out({{"x", image(40, 40, padded), "x\nx"}}, 200);
    const double box = side + 40 + side;
    EXPECT_EQ(lines[0].baseline, box) << why;
    EXPECT_EQ(lines[0].child<ImageFragment>(1), (ImageFragment{8 + side, side, 40, 40, 1, {side, side, side, side}}))
        << why;
    EXPECT_EQ(lines[0].positions().back(), 8 + box) << why;
    EXPECT_GE(lines[1].y, lines[0].y + box) << why;
  }
}

// A picture scaled down to fit leaves room for its padding, which holds its border; one that fits as it is stays so.
TEST(Images, FitWithTheirPadding) {
  const struct {
    std::string_view why;
    Size natural;
    double padding;
    layout::LayoutConstraints room;
    Size box;
  } cases[] = {
      {"to the width", {400, 300}, 10, {.inline_size = 200}, {200, 155}},
      {"to the page", {300, 600}, 20, {.fragmentainer_block_size = 240, .inline_size = 400}, {140, 240}},
      {"fits as it is", {100, 50}, 10, {.fragmentainer_block_size = 240, .inline_size = 200}, {120, 70}},
      {"fills it exactly", {180, 90}, 10, {.inline_size = 200}, {200, 110}},
      {"padding wider than the room", {40, 40}, 120, {.inline_size = 200}, {240.015625, 240.015625}},
  };
  for (const auto& [why, natural, padding, room, box] : cases) {
    style::LayoutStyle padded;
    const auto side = style::NonNegativeLengthPercentage{LengthPercentage::px(padding)};
    padded.padding = {side, side, side, side};
    const Lines lines = lay_out({{image(natural.width, natural.height, padded)}}, room);
    const auto& image = lines[0].child<ImageFragment>(0);
    // The fragment holds the content size, so the padding is added back to get the box.
    EXPECT_EQ(padding + image.width + padding, box.width) << why;
    EXPECT_EQ(padding + image.height + padding, box.height) << why;
  }
}

TEST(Images, FitThePageInAVerticalFlow) {
  const Restyle vertical = [](Style& s) { s.writing_mode = style::WritingMode::VerticalRl; };
  // The page is 300 wide and 800 high, so its columns are 800 long.
  const Lines lines = lay_out({{image(600, 400)}, vertical}, {.fragmentainer_block_size = 300, .inline_size = 800});
  // The picture is scaled to 300 by 200 on the page. Fragments are measured along the line first,
  // so its height of 200 becomes the fragment's width and its width of 300 the fragment's height.
  EXPECT_EQ(lines[0].child<ImageFragment>(0), (ImageFragment{0, 0, 200, 300, 0}));
}

TEST(InlineBlocks, ShrinkToFitAndStandOnTheirLastBaseline) {
  const Lines lines = lay_out({{"x", inline_block({"xx\nxxx"}), "x"}}, 200);
  const Line line = lines[0];
  const auto& block = line.child<BoxFragment>(1);
  ASSERT_EQ(block.children.size(), 2U);
  EXPECT_EQ(block.x, 8);
  // The widest line, "xxx", at 8 px a letter.
  EXPECT_EQ(block.width, 24);
  const auto& last = std::get<layout::LineFragment>(block.children[1]);
  // The line's y is relative to the block, so both offsets are added to reach the outer line's
  // baseline.
  EXPECT_EQ(block.y + last.y + last.baseline, line.baseline);

  // On one line the text would take 24 + 4 + 24 = 52, and its longest word takes 24. A room of 30
  // lies between the two and is used in full; a room of 10 is too narrow for the word, so the
  // block stays 24 wide and overflows.
  EXPECT_EQ(lay_out({{inline_block({"xxx xxx"})}}, 30)[0].child<BoxFragment>(0).width, 30);
  EXPECT_EQ(lay_out({{inline_block({"xxx xxx"})}}, 10)[0].child<BoxFragment>(0).width, 24);
}

// Without a line that holds something, or when it clips what it holds, its bottom margin edge stands on the baseline.
TEST(InlineBlocks, StandOnTheirBottomMarginEdgeWithoutALine) {
  style::LayoutStyle sized;
  sized.width = px(20);
  sized.height = px(20);
  style::LayoutStyle margined = sized;
  margined.margin.top = {LengthPercentage::px(5)};
  margined.margin.bottom = {LengthPercentage::px(7)};
  style::LayoutStyle clipped;
  clipped.height = px(40);
  clipped.overflow = style::Overflow::Hidden;
  style::LayoutStyle clipped_with_margin = clipped;
  clipped_with_margin.margin.bottom = {LengthPercentage::px(3)};
  const struct {
    std::string_view why;
    Item block;
    // Only the bottom margin counts here, as the row with margins of 5 above and 7 below shows.
    // Raising the block by 5 adds the same distance.
    double below;  // from its bottom border edge down to the baseline
  } cases[] = {
      {"empty, with a size", inline_block({}, sized), 0},
      {"holding an empty element", inline_block({Item(layout::EmptyBoxItem{})}, sized), 0},
      {"with margins", inline_block({}, margined), 7},
      {"clipping its text", inline_block({"xx"}, clipped), 0},
      {"clipping two lines, with a margin", inline_block({"xx\nxx"}, clipped_with_margin), 3},
      {"raised", raised(inline_block({}, sized), 5), 5},
  };
  for (const auto& [why, block, below] : cases) {
    const Line line = lay_out({{"x", block, "x"}}, 200)[0];
    const auto& box = line.child<BoxFragment>(1);
    EXPECT_EQ(box.y + box.height + below, line.baseline) << why;
    // The line has to be tall enough to hold the block, or the next line would run into it.
    EXPECT_GE(line.height, box.y + box.height) << why;
  }
}

// Its padding lies around its content, and its margins around that, on the line and across it.
TEST(InlineBlocks, TakeTheRoomOfTheirPaddingAndMargins) {
  style::LayoutStyle box;
  // Top, right, bottom, left.
  box.padding = {
      {LengthPercentage::px(3)}, {LengthPercentage::px(4)}, {LengthPercentage::px(5)}, {LengthPercentage::px(6)}};
  box.margin.left = {LengthPercentage::px(10)};
  box.margin.right = {LengthPercentage::px(2)};
  box.margin.bottom = {LengthPercentage::px(7)};
  const Lines lines = lay_out({{"x", inline_block({"xx"}, box), "x", "\nx"}}, 200);
  const Line line = lines[0];
  const auto& block = line.child<BoxFragment>(1);
  // 8 for the "x" and 10 of left margin. The text after the block then starts at 18 + 26 + 2 = 46.
  EXPECT_EQ(block.x, 18);
  EXPECT_EQ(block.width, 6 + 16 + 4);
  const auto& content = std::get<layout::LineFragment>(block.children.at(0));
  EXPECT_EQ(content.x, 6);
  EXPECT_EQ(content.y, 3);
  EXPECT_EQ(block.height, 3 + content.height + 5);
  EXPECT_EQ(block.y + content.y + content.baseline, line.baseline);
  EXPECT_EQ(line.positions().at(1), 18 + 26 + 2);
  // What it holds below its baseline, and its bottom margin, stay on its line.
  EXPECT_GE(lines[1].y, line.y + block.y + block.height + 7);
  // An upper bound as well: the next line may not start a whole content line lower, as it could if
  // some of that room were counted twice.
  EXPECT_LT(lines[1].y, line.y + block.y + block.height + 7 + content.height);

  box.width = px(50);
  // By default a set width is that of the content, so the padding of 6 and 4 is added; with
  // border-box the 50 already includes it.
  EXPECT_EQ(lay_out({{inline_block({"xx"}, box)}}, 200)[0].child<BoxFragment>(0).width, 6 + 50 + 4);
  box.box_sizing = style::BoxSizing::BorderBox;
  EXPECT_EQ(lay_out({{inline_block({"xx"}, box)}}, 200)[0].child<BoxFragment>(0).width, 50);
  // Shrunk to fit a narrow line, its padding and margins included.
  box.width = {};
  // Margins of 12 and padding of 10 leave 18 of the 40, less than the 24 of the longest word, so
  // the content stays at 24.
  EXPECT_EQ(lay_out({{inline_block({"xxx xxx"}, box)}}, 40)[0].child<BoxFragment>(0).width, 6 + 24 + 4);
}

TEST(InlineBlocks, NestDeeply) {
  Item nested("xx xx");
  // Each level has to size its content before laying it out. If both steps went through the inner
  // blocks afresh, the work would double with each level and 60 levels would never finish.
  for (int depth = 0; depth < 60; ++depth) nested = inline_block({nested});
  EXPECT_EQ(lay_out({{nested}}, 200)[0].child<BoxFragment>(0).width, 36);
  // Another chapter has the same node ids.
  EXPECT_EQ(lay_out({{inline_block({"x"})}}, 200)[0].child<BoxFragment>(0).width, 8);
}

TEST(Markers, ADiscStandsBesideTheFirstLine) {
  style::LayoutStyle item{.display = {.is_list_item = true}};
  const Lines lines = lay_out({{"x\nx"}, aligned(style::TextAlign::Right), item}, 100);
  constexpr double kSize = 1825 / 128.0 / 3;
  constexpr double kXHeight = 940 / 128.0;
  const layout::LineMarker disc = lines[0].marker().value();
  EXPECT_DOUBLE_EQ(disc.size, kSize);
  // The marker's x is relative to its line, and the text is aligned to the right, so the line's
  // own x is added. The disc is thus placed from the item's left edge and does not move with the
  // text.
  EXPECT_DOUBLE_EQ(lines[0].x + disc.x, -2 * kSize - 7);
  // The disc is centred half of kXHeight above the baseline.
  EXPECT_DOUBLE_EQ(disc.y + disc.size / 2, lines[0].baseline - kXHeight / 2);
  EXPECT_FALSE(lines[1].marker());

  // A right-to-left item starts on the right, and so does its disc, as far from the line's edge.
  const Line rtl = lay_out({{"x\nx"}, right_to_left(), item}, 100)[0];
  // In the left-to-right case the disc's right edge is kSize + 7 from the item's edge; here its
  // left edge is that far beyond 100.
  EXPECT_DOUBLE_EQ(rtl.x + rtl.marker().value().x, 100 + kSize + 7);

  auto no_fonts = make_context({});
  // A disc is placed even when there is no font to measure.
  EXPECT_EQ(lay_out({{"x"}, font_size(20), item}, 100, no_fonts)[0].marker().value().x, -19);

  // A square gets no marker of this kind on its line.
  item.list_style_type = style::ListStyleType::Square;
  EXPECT_FALSE(lay_out({{"x"}, {}, item}, 100)[0].marker());
}

// Compares the narrowest and the widest useful width of a flow, where a letter is 8 wide and a
// space 4.
TEST(IntrinsicSizes, CountTheIndentAndLetImagesShrink) {
  const auto indent = [](LengthPercentage length) -> Restyle { return [=](Style& s) { s.text.text_indent = length; }; };
  const struct {
    Flow flow;
    IntrinsicInlineSizes sizes;
  } cases[] = {
      {{{"xxx xx "}}, {24, 44}},
      {{{"xx\nxxx x"}}, {24, 36}},
      {{{"xxx xx"}, indent(LengthPercentage::px(16))}, {40, 60}},
      {{{"xxx xx"}, indent(LengthPercentage::px(-10))}, {24, 34}},
      {{{"xxx xx"}, indent(LengthPercentage::px(-50))}, {24, 24}},
      {{{"xxx xx"}, indent(LengthPercentage::fraction(0.5))}, {24, 44}},
      {{{}, indent(LengthPercentage::px(16))}, {0, 0}},
      {{{"x", image(100, 10)}}, {8, 108}},
      {{{"x", inline_block({"xx xx"})}}, {36, 44}},
  };
  for (const auto& [flow, sizes] : cases) {
    const layout::FormattingTree tree = make_tree(flow);
    const IntrinsicInlineSizes found = pinned_fonts().intrinsic_inline_sizes(tree, tree.root()).value();
    EXPECT_EQ(std::pair(found.min_content, found.max_content), std::pair(sizes.min_content, sizes.max_content));
  }
}

}  // namespace
}  // namespace vesk::testing
