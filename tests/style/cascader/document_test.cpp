/*
 * Exercises CSS handling in the cascader from source text to computed style. Two tests call the
 * text functions directly: one compares rewritten CSS with its expected form, the other reads the
 * error for a sheet URL. The rest build a StyledChapter from XHTML markup, in most cases with
 * author sheets, and read computed values back by element id. Those tests cover selector matching
 * first, then presentational attributes and how author rules outrank them. Chapters are local to
 * their test or loop pass, so no state carries over between cases.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "style/cascader/break_properties.h"
#include "style/cascader/style_document.h"
#include "style/contract/debug_form.h"
#include "support/styled_chapter.h"

namespace vesk::style {
namespace {

using break_properties::TextKind;
using testing::StyledChapter;

// Only a property name in declaration position may change. Spacing, comments, value case and
// `!IMPORTANT` around it have to survive byte for byte, as the expected strings spell out.
TEST(Rewrite, RenamesOnlyDeclarations) {
  const struct {
    // An empty `rewritten` marks input in which nothing is to be renamed: a declaration outside a
    // block, or a name inside a string, a `url(` or a nested `{}`. Values such as
    // `ruby-align:inherit` and near misses such as `x-break-before` belong here too. By contrast,
    // the raw newline after `'b` ends that string, so the `break-after` behind it is a real
    // declaration again.
    std::string_view css, rewritten;
  } cases[] = {
      {"p { BREAK-BEFORE : page }", "p { --vesk-internal-break-before : page }"},
      {"p{color:red;/* a */page-break-after/* b */:avoid}",
       "p{color:red;/* a */--vesk-internal-break-after/* b */:avoid}"},
      {"p{-webkit-writing-mode:a;-epub-writing-mode:b}", "p{writing-mode:a;writing-mode:b}"},
      {"p{ruby-align: Center/**/ !IMPORTANT}", "p{--vesk-internal-ruby-align-v1: Center/**/ !IMPORTANT}"},
      {"p{break-after:a}/* p{break-after:b}", "p{--vesk-internal-break-after:a}/* p{break-after:b}"},
      {"@media all{a:hover{b:c}p{break-after:a}}", "@media all{a:hover{b:c}p{--vesk-internal-break-after:a}}"},
      {"p{a:'b\n;break-after:a}", "p{a:'b\n;--vesk-internal-break-after:a}"},
      {"break-before: page", ""},
      {"p{content:'a;break-before: page'}", ""},
      {"p{a:url(b;break-before:page);--c:{d;break-before:page}}", ""},
      {"p{ruby-align:inherit;ruby-align:space-evenly;ruby-align:start!x;break-before;x-break-before:page}", ""},
      {"", ""},
  };
  for (const auto& [css, rewritten] : cases) {
    // The fallback makes "no value" and an empty result compare alike, so this loop cannot tell
    // them apart.
    EXPECT_EQ(break_properties::rewrite(css, TextKind::Stylesheet).value_or(""), rewritten) << css;
  }
  // Bare declarations count only as a DeclarationList; the same shape passed as a Stylesheet is
  // left alone above. Comparing with the result itself, without a fallback, also demands that a
  // value is present.
  EXPECT_EQ(break_properties::rewrite("border-spacing: 1px; color: red", TextKind::DeclarationList),
            "--vesk-internal-border-spacing-v1: 1px; color: red");
}

TEST(Document, AnswersSelectors) {
  const struct {
    // `selector` is an owning string because the loop appends the rule body to it with `+`.
    std::string selector, body;
    bool matches;
  } cases[] = {
      {"#y i", R"(<p xml:id="y"><i id="x"/></p>)", true},
      {"#y i", R"(<p id="z" xml:id="y"><i id="x"/></p>)", false},
      {".b", R"(<p id="x" class=" a  b a "/>)", true},
      {".b", R"(<p id="x" class="B"/>)", false},
      {"P", R"(<p id="x"/>)", false},
      {"i + p", R"(<i/> text <p id="x"/>)", true},
      {"p:empty", R"(<p id="x"/>)", true},
      {"p:empty", R"(<p id="x"> </p>)", false},
      {"p:empty", R"(<p id="x"><i/></p>)", false},
      {":link", R"(<a id="x" href=""/>)", true},
      {":link", R"(<a id="x"/>)", false},
      {":link", R"(<a id="x" xmlns="http://www.w3.org/2000/svg" href="y"/>)", false},
      {":disabled", R"(<input id="x" disabled="false"/>)", true},
      {":enabled", R"(<input id="x"/>)", true},
      {":enabled, :disabled", R"(<p id="x" disabled=""/>)", false},
      {"i:lang(DE)", R"(<p lang="fr" xml:lang="De-CH"><i id="x"/></p>)", true},
      {"i:lang(de)", R"(<p lang="del"><i id="x"/></p>)", false},
      {"i:lang(de)", R"(<p lang="de"><i id="x" lang=""/></p>)", false},
      {"@namespace e 'urn:e'; [e|type~=b]", R"(<p id="x" xmlns:n="urn:e" n:type="a b"/>)", true},
      {"[type]", R"(<p id="x" xmlns:n="urn:e" n:type="a"/>)", false},
  };
  // `clear` is not inherited, so `Clear::Both` on the element with id `x` proves that the selector
  // matched that element and not an ancestor. Every body therefore carries an `x`.
  for (const auto& [selector, body, matches] : cases) {
    // The selector text is simply put in front of the block, which lets one case bring its own
    // `@namespace` statement ahead of the rule.
    const StyledChapter chapter({.body = body}, {{"a.css", selector + " { clear: both }"}});
    EXPECT_EQ(chapter.layout_style().clear == Clear::Both, matches) << selector << " on " << body;
  }
}

TEST(Document, RefusesARelativeSheetUrl) {
  // `error()` is read straight away, so the test relies on the parse failing. The message has to
  // quote the URL as given.
  EXPECT_EQ(parse_stylesheet("", "a.css").error().message,
            R"(invalid stylesheet URL "a.css": the URL is relative and has no base)");
}

TEST(Hints, SizeAnSvgElement) {
  const struct {
    std::string width;
    // `nullopt` means the attribute yields no width. The whole attribute must be one non-negative,
    // finite size: ` 100 ` passes with its spaces, while `1px;` fails for the trailing semicolon.
    // `2em` becomes 32 because the font size here is 16px.
    std::optional<LengthPercentage> size;
  } cases[] = {
      {" 100 ", LengthPercentage::px(100)},
      {"1e2", LengthPercentage::px(100)},
      {"2em", LengthPercentage::px(32)},
      {"50%", LengthPercentage::fraction(0.5)},
      {"-1", std::nullopt},
      {"inf", std::nullopt},
      {"1px;", std::nullopt},
      {"1px !important", std::nullopt},
      {"(", std::nullopt},
      {" ", std::nullopt},
  };
  for (const auto& [width, size] : cases) {
    // The first raw string stops right after `width="`, so the case's text lands between the
    // attribute's quotes. A new case must therefore contain no double quote or `<`.
    const StyledChapter chapter({.body = R"(<svg xmlns="http://www.w3.org/2000/svg" id="x" height="7" width=")" +
                                         width + R"("><rect id="r" width="1"/></svg><img id="i" width="1"/>)"});
    EXPECT_EQ(chapter.layout_style().width.as_value(), size) << width;
    // The fixed height is checked on every pass, so a rejected width must not take the valid
    // height with it.
    EXPECT_EQ(chapter.layout_style().height.as_length(), 7) << width;
    // The `rect` has a width attribute as well, yet its computed width stays auto: the hint
    // applies to the `svg` element, not to the shapes inside.
    EXPECT_TRUE(chapter.layout_style("r").width.is_auto());
  }
}

TEST(Hints, SetTheDirectionOfXhtmlElements) {
  const StyledChapter chapter({.body = R"(<p id="upper" dir="RTL"><i id="auto" dir="auto"/><i id="ltr" dir="ltr"/></p>
      <p id="spaced" dir=" rtl"/><svg xmlns="http://www.w3.org/2000/svg" id="svg" dir="rtl"/>)"});
  // `RTL` matches whatever its case, but ` rtl` with a leading space does not, and the attribute
  // has no effect on an `svg` element.
  EXPECT_EQ(chapter.inline_style("upper").direction, Direction::Rtl);
  // An element whose dir is auto and that has no letter is left to right, whatever its parent's direction.
  for (const auto* id : {"auto", "ltr", "spaced", "svg"})
    EXPECT_EQ(chapter.inline_style(id).direction, Direction::Ltr) << id;
}

TEST(Hints, ColourTheBodyBelowEveryAuthorRule) {
  // The return type is deduced as a plain value, so the colour is copied out before the temporary
  // chapter is destroyed.
  const auto background = [](const std::string& css) {
    return StyledChapter({.body_attributes = R"(id="b" bgcolor="#f00")"}, {{"a.css", css}})
        .inline_style("b")
        .paint.background_color.absolute;
  };
  EXPECT_EQ(background(""), AbsoluteColor::srgb(1, 0, 0));
  // `*` has zero specificity, the weakest an author selector can be, and still beats the
  // attribute.
  EXPECT_EQ(background("* { background-color: blue }"), AbsoluteColor::srgb(0, 0, 1));

  // A body colour that cannot be used makes construction fail, and the chapter keeps the failure
  // as text for `error()`. The message quotes the attribute value unchanged.
  for (const std::string value : {"transparent", " ", ""}) {
    EXPECT_EQ(StyledChapter({.body_attributes = "bgcolor='" + value + "'"}).error(),
              "Cascader document construction failed: source node 3 has unsupported presentational hint "
              "body@bgcolor=\"" +
                  value + "\"");
  }
  // The refusal is particular to `body`: a table with the same attribute leaves `error()` empty.
  EXPECT_EQ(StyledChapter({.body = "<table bgcolor=''/>"}).error(), "");
}

// HTML §15.3.10: a table's `border` frames the table and, at 1px, each of its own cells; `cellspacing` and
// `cellpadding` set its spacing and their padding. An author rule still wins.
TEST(Hints, FrameATableAndItsOwnCells) {
  // The nested table shows that hints stop at a table's own cells, and the third table covers zero
  // and negative numbers. ` +3` is read as 3 and `4px` as 4, so a sign, leading space and trailing
  // unit are tolerated.
  const StyledChapter chapter(
      {.body = R"(<table id="t" border="2" cellspacing=" +3" cellpadding="4px"><tbody><tr><td id="c">
        <table id="inner" border="nonsense" cellspacing="5"><tr><th id="i"/></tr></table></td></tr></tbody></table>
        <table id="plain" border="0" cellspacing="-1" cellpadding="3"><tr><td id="p"/></tr></table>)"},
      {{"a.css", "#p { padding: 9px } #inner { border-spacing: 7px }"}});
  // Reads the top edge only, as width then style name, for example "2 Outset"; an edge that is not
  // visible becomes "none".
  const auto border = [&](const char* id) {
    const BorderEdge& top = chapter.inline_style(id).fragment.border.top;
    return top.is_visible() ? fmt::format("{} {}", top.width.value(), debug_form(top.style)) : "none";
  };
  const auto padding = [&](const char* id) { return chapter.inline_style(id).fragment.padding.top; };
  const auto spacing = [&](const char* id) { return chapter.layout_style(id).border_spacing.horizontal.value(); };
  EXPECT_EQ(border("t"), "2 Outset");
  EXPECT_EQ(border("c"), "1 Inset");
  // An unparsable `border` still counts as a border of 1, whereas `border="0"` removes the frame
  // from both the table and its cells.
  EXPECT_EQ(border("inner"), "1 Outset");
  EXPECT_EQ(border("i"), "1 Inset");
  EXPECT_EQ(border("plain"), "none");
  EXPECT_EQ(border("p"), "none");
  EXPECT_EQ(spacing("t"), 3);
  EXPECT_EQ(spacing("inner"), 7);
  // `cellspacing="-1"` is dropped, which leaves the default spacing of 2.
  EXPECT_EQ(spacing("plain"), 2);
  EXPECT_EQ(padding("c"), LengthPercentage::px(4));
  EXPECT_EQ(padding("i"), LengthPercentage::px(1)) << "the inner table has no cellpadding of its own";
  EXPECT_EQ(padding("p"), LengthPercentage::px(9));
}

// HTML §15.3.3 and §15.3.10: `align` and `valign` set the alignment of blocks, tables and cells, and `width` and
// `height` the size of images, tables, columns and cells. An author rule still wins.
TEST(Hints, AlignAndSizeBlocksTablesAndImages) {
  // Keywords match without regard to case (`Right`), and `middle` on a block acts as `center`.
  // `top` is no horizontal alignment, so that paragraph keeps the initial `Start`.
  const StyledChapter chapter(
      {.body = R"(<p id="p" align="Right"/><div id="div" align="middle"/><h2 id="h" align="justify"/>
        <p id="nonsense" align="top"/><p id="author" align="right"/>
        <table id="centred" align="center" width="50%"><caption id="cap" align="left"/>
          <colgroup><col id="col" width="120"/></colgroup>
          <tr id="tr" align="center" valign="top"><td id="td" width="0" valign="bottom"/><th id="th" width="40.5"/></tr>
        </table>
        <table id="left" align="left" width="0"/><table id="right" align="right" width="12px"/>
        <img id="img" width="200" height=" 7%"/><img id="bad" width="x1" height="-3"/>
        <div align="center"><table id="inner"><tr><td id="inner-cell"/></tr></table></div>)"},
      {{"a.css", "#author { text-align: center }"}});
  const auto align = [&](const char* id) { return chapter.inline_style(id).text.text_align; };
  EXPECT_EQ(align("p"), TextAlign::MozRight);
  EXPECT_EQ(align("div"), TextAlign::MozCenter);
  EXPECT_EQ(align("h"), TextAlign::Justify);
  EXPECT_EQ(align("nonsense"), TextAlign::Start);
  EXPECT_EQ(align("author"), TextAlign::Center);
  EXPECT_EQ(align("cap"), TextAlign::MozLeft);
  EXPECT_EQ(align("tr"), TextAlign::MozCenter);
  EXPECT_EQ(align("td"), TextAlign::MozCenter) << "inherited from its row";
  EXPECT_EQ(align("th"), TextAlign::Center) << "the built-in sheet's own";
  // The alignments that also place the blocks inside reach block layout; a table keeps them from its cells.
  const auto blocks = [&](const char* id) { return chapter.layout_style(id).legacy_alignment; };
  // Only the `Moz` values of `text-align` carry over to block layout. `h` has plain `Justify` and
  // `author` plain `Center`, so both give `None`; `td` gives `Center` through the value inherited
  // from its row.
  EXPECT_EQ(blocks("p"), LegacyAlignment::Right);
  EXPECT_EQ(blocks("div"), LegacyAlignment::Center);
  EXPECT_EQ(blocks("h"), LegacyAlignment::None);
  EXPECT_EQ(blocks("author"), LegacyAlignment::None);
  EXPECT_EQ(blocks("td"), LegacyAlignment::Center);
  EXPECT_EQ(blocks("th"), LegacyAlignment::None);
  EXPECT_EQ(blocks("inner"), LegacyAlignment::None);
  EXPECT_EQ(blocks("inner-cell"), LegacyAlignment::None);

  EXPECT_EQ(chapter.layout_style("tr").cell_vertical_align, CellVerticalAlign::Top);
  // The cell's own `valign` wins over the `top` set on its row.
  EXPECT_EQ(chapter.layout_style("td").cell_vertical_align, CellVerticalAlign::Bottom);

  const auto width = [&](const char* id) { return chapter.layout_style(id).width.as_value(); };
  EXPECT_EQ(width("centred"), LengthPercentage::fraction(0.5));
  EXPECT_EQ(width("col"), LengthPercentage::px(120));
  EXPECT_EQ(width("td"), std::nullopt) << "a zero width is no width";
  EXPECT_EQ(width("th"), LengthPercentage::px(40.5));
  EXPECT_EQ(width("left"), std::nullopt);
  EXPECT_EQ(width("right"), LengthPercentage::px(12));
  EXPECT_EQ(width("img"), LengthPercentage::px(200));
  // The leading space in ` 7%` is skipped, and 7 / 100 gives the fraction 0.07.
  EXPECT_EQ(chapter.layout_style("img").height.as_value(), LengthPercentage::fraction(0.07));
  EXPECT_EQ(width("bad"), std::nullopt);
  EXPECT_TRUE(chapter.layout_style("bad").height.is_auto());

  // On a table, `left` and `right` float the box and `center` makes both side margins auto,
  // instead of setting a text alignment. The float does not depend on the width: the `left` table
  // floats though its zero width was dropped.
  EXPECT_EQ(chapter.layout_style("left").float_side, Float::Left);
  EXPECT_EQ(chapter.layout_style("right").float_side, Float::Right);
  const auto& margin = chapter.layout_style("centred").margin;
  EXPECT_TRUE(margin.left.is_auto() && margin.right.is_auto());
}

}  // namespace
}  // namespace vesk::style
