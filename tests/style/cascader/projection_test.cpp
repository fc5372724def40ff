/*
 * Styles small chapters and compares the inline and layout records of their elements with expected
 * ones. CSS declarations go through styled_div or a StyledChapter, the record of an element is
 * read back, and either the whole record or the fields in question are compared. Table-driven
 * cases work in two ways: some change a few fields of a plain element's record, others style the
 * element again with simpler declarations that must give an equal record. Further tests use markup
 * and style sheets of their own to check inheritance, hidden elements and the turning of boxes on
 * vertical pages.
 */
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "support/styled_chapter.h"

namespace vesk::style {
namespace {

using testing::styled_div;
using testing::StyledChapter;

// These two shorten the expected records below. A fraction is a percentage divided by 100, so 10%
// is written fraction(0.1) and 4% is fraction(0.04).
constexpr auto px = LengthPercentage::px;
constexpr auto fraction = LengthPercentage::fraction;
constexpr AbsoluteColor kRed = AbsoluteColor::srgb(1, 0, 0);

// The count is lowered before it is tested, and the list already holds one item by then: a count
// of 3 appends twice and gives "a,a,a". A count of 1 or less still gives a single item, so this
// cannot make an empty list.
std::string list_of(std::string_view item, int count, std::string_view separator = ",") {
  std::string list(item);
  while (--count > 0) list.append(separator).append(item);
  return list;
}

// Each case says how the record differs from that of a plain <div>, so a value that lands in a wrong field shows too.
template <class Record>
struct Change {
  // Handed to styled_div as it stands, and printed when the case fails to tell which one it was.
  std::string_view declarations;
  // A plain function pointer, so the lambdas in the tables must capture nothing. They take auto&,
  // which lets the same form serve both record types.
  void (*apply)(Record&);
};

TEST(InlineProjection, CarriesEveryValue) {
  // A case whose function does nothing says that its declarations leave the record of a plain
  // <div> as it was. An oblique angle of 0.001deg and a weight of 400.001, for example, must
  // compare equal to an upright font of weight 400, and a background without an image must leave
  // no trace of its repeat, attachment or box.
  const Change<InlineFormattingStyle> cases[] = {
      {"font: italic 600 20px/1.5 'A b', C  d, system-ui",
       [](auto& s) {
         // The whole font is assigned, so family_is_initial, which the expected record starts
         // with, falls back to its default once families are declared. The unquoted name C  d is
         // joined with one space, while the quoted one is marked as quoted. The line height stays
         // the number 1.5 and is not worked out to 30px.
         s.font = {.families = *FontFamilies::make({NamedFontFamily{"A b", FamilyNameSyntax::Quoted},
                                                    NamedFontFamily{"C d", FamilyNameSyntax::Identifiers},
                                                    GenericFontFamily::SystemUi}),
                   .size = CssPx::clamped(20),
                   .weight = FontWeight::clamped(600),
                   .slant = FontSlant::italic(),
                   .line_height = LineHeight::number(1.5),
                   .line_height_declared = true};
       }},
      {"font-style: oblique 10deg", [](auto& s) { s.font.slant = FontSlant::oblique(*FontObliqueAngle::make(10)); }},
      {"font-style: oblique 0.001deg; font-weight: 400.001", [](auto&) {}},
      {"line-height: inherit", [](auto& s) { s.font.line_height_declared = true; }},
      {"letter-spacing: calc(1px + 1em); word-spacing: 2px",
       [](auto& s) {
         // The em is resolved against the font size of the element: 1px + 1 * 16px = 17px.
         s.text.letter_spacing = px(17);
         s.text.word_spacing = px(2);
       }},
      {"text-indent: 10% hanging",
       [](auto& s) {
         // The percentage is kept, as it is not resolved to a length at this stage, and the
         // hanging keyword goes to a flag of its own.
         s.text.text_indent = fraction(0.1);
         s.text.text_indent_hanging = true;
       }},
      {"text-transform: uppercase full-width",
       [](auto& s) {
         s.text.text_transform = TextTransformCase::Uppercase;
         s.text.full_width = true;
       }},
      {"white-space: pre",
       [](auto& s) {
         // The shorthand is split into two fields, one for keeping the white space and one for not
         // wrapping.
         s.text.white_space_collapse = WhiteSpaceCollapse::Preserve;
         s.text.text_wrap_mode = TextWrapMode::Nowrap;
       }},
      {"word-break: break-word; overflow-wrap: normal", [](auto& s) { s.text.overflow_wrap = OverflowWrap::Anywhere; }},
      {"ruby-align: CENTER; ruby-align: nonsense", [](auto& s) { s.text.ruby_align = RubyAlign::Center; }},
      {"-epub-writing-mode: vertical-rl", [](auto& s) { s.writing_mode = WritingMode::VerticalRl; }},
      {"margin: 1px auto 3px 4%; padding-left: 5px",
       [](auto& s) {
         // The sides stand in the CSS order of top, right, bottom, left. An empty pair of braces
         // is auto, so the right margin is auto here and the left one is 4%.
         s.fragment.margin = {{px(1)}, {}, {px(3)}, {fraction(0.04)}};
         s.fragment.padding.left = px(5);
       }},
      {"border-width: 5px; border-right: 2px dotted red; border-left-style: hidden",
       [](auto& s) {
         // The 5px width of the first declaration shows on no side: the top and bottom have no
         // border style and the left one is hidden, and such borders have a computed width of
         // zero. Only the right side, which names a style, gets a width, and its own 2px replaces
         // the 5px.
         s.fragment.border.right = {CssPx::clamped(2), BorderStyle::Dotted, {kRed}};
         s.fragment.border.left.style = BorderStyle::Hidden;
       }},
      {"border-bottom-left-radius: 1px 50%",
       [](auto& s) { s.fragment.border_radius.bottom_left = {px(1), fraction(0.5)}; }},
      {"vertical-align: super", [](auto& s) { s.fragment.baseline_shift.kind = BaselineShift::Kind::Super; }},
      {"vertical-align: -3px", [](auto& s) { s.fragment.baseline_shift.offset = px(-3); }},
      {"vertical-align: text-top", [](auto& s) { s.fragment.alignment_baseline = AlignmentBaseline::TextTop; }},
      {"color: red; background-color: currentcolor; opacity: 0.5",
       [](auto& s) {
         // The background must stay currentcolor, which is written as an empty color, and not be
         // resolved to the red of the text.
         s.paint.color = kRed;
         s.paint.background_color = {};
         s.paint.opacity = UnitInterval::clamped(0.5);
       }},
      {"color: lab(50 none 3)",
       [](auto& s) {
         // A component given as none is stored as 0 together with a flag that it is missing, so it
         // can be told from a written 0. The flags are numbered from zero: component_1 belongs to
         // the second value, between 50 and 3.
         s.paint.color = *AbsoluteColor::make(AbsoluteColorSpace::Lab, {50, 0, 3}, 1, {.component_1 = true});
       }},
      {"background: repeat-x fixed content-box", [](auto&) {}},
      {"background: url(../i.png) no-repeat 1px bottom / 50% auto",
       [](auto& s) {
         // The relative URL is resolved against the folder of the chapter, one level below the
         // publication root, which is why ../i.png loses a folder. In the position, bottom becomes
         // 100%, and in the size, the empty second value is auto.
         s.paint.background_image = {*ResolvedUrl::make("https://vesk.invalid/publication/i.png"),
                                     BackgroundRepeat::NoRepeat,
                                     BackgroundSize::of({fraction(0.5)}, {}),
                                     {px(1), fraction(1)}};
       }},
      {"transform: rotate(90deg) rotateZ(-0deg)",
       [](auto& s) { s.paint.transform = *TransformList::make({FiniteF32::clamped(std::numbers::pi / 2), {}}); }},
      {"text-decoration: underline overline wavy red",
       [](auto& s) {
         // The shorthand sets three things at once: both lines, their color and their style. The
         // order of the words in the declaration does not matter.
         s.paint.text_decoration = {{.underline = true, .overline = true}, {kRed}, TextDecorationStyle::Wavy};
       }},
      {"text-shadow: 1px 2px 3px; box-shadow: inset 0 0 0 4px red",
       [](auto& s) {
         // No color is given for this shadow, so its color is left empty, as for currentcolor
         // above.
         s.paint.text_shadows =
             SharedList<TextShadow>({{{}, CssPx::clamped(1), CssPx::clamped(2), NonNegativeCssPx::clamped(3)}});
         // The fourth length is the spread. The offsets and the blur are zero in the declaration
         // and so are left at their defaults here.
         s.paint.box_shadows = SharedList<BoxShadow>({{.color = {kRed}, .spread = CssPx::clamped(4), .inset = true}});
       }},
  };
  // Each case starts from a fresh copy of the plain record, so changes cannot leak from one case
  // into the next.
  for (const auto& [declarations, apply] : cases) {
    // These are the two fields in which a plain <div> differs from a default record: nothing has
    // set its font family, and it isolates its text in bidirectional layout.
    InlineFormattingStyle expected{.font = {.family_is_initial = true}, .unicode_bidi = UnicodeBidi::Isolate};
    apply(expected);
    const StyledChapter chapter = styled_div(declarations);
    // The check for a record comes first, so that a chapter without one fails the case before its
    // record is read.
    EXPECT_TRUE(chapter.has_inline_style() && chapter.inline_style() == expected) << declarations;
  }
}

// A value that a record cannot hold is replaced by the nearest that it can, and costs nothing else: the element's
// records are those of the same declarations with the replacement written in its place.
TEST(Projection, ReplacesOnlyWhatARecordCannotHold) {
  // Values unlike the initial ones, shared by both sides of each comparison. The text ends in a
  // semicolon and a space, so a case can be appended directly. What a case declares comes later
  // and therefore wins over the same property here: a background shorthand, for instance, also
  // resets the #234 background color, on both sides alike.
  constexpr std::string_view kOthers =
      "color: red; font: bold 20px/1.5 serif; margin: 1px 2px; padding: 3px; border: 4px solid blue;"
      "text-align: center; background-color: #234; width: 50%; list-style-type: upper-roman; ";
  // The path alone has 65,536 characters. The cases take this for a URL that a record cannot hold:
  // such an image layer is passed over for the next one, or leaves no image if there is none.
  const std::string too_long_url = "url(" + std::string(65'536, 'a') + ")";
  // The first member owns its text because some cases are joined at run time from too_long_url; a
  // view would be left pointing at a destroyed temporary. The replacements are literals, so views
  // will do. The last case shows the range of lengths: 3e38px and -1e30px end at 33554432px and
  // -33554432px, which is 2 to the power of 25 on either side of zero.
  const std::pair<std::string, std::string_view> cases[] = {
      {"background: #234 linear-gradient(#345, #123)", "background: #234"},
      {"background-image: linear-gradient(red, blue)", "background-image: none"},
      {"background-image: linear-gradient(red, blue), url(a.png), url(b.png)", "background-image: url(a.png)"},
      {"background: url(a.png) no-repeat 1px 2px, url(b.png) 3px 4px", "background: url(a.png) no-repeat 1px 2px"},
      {"background: " + too_long_url + ", url(b.png) repeat-y 3px 4px", "background: url(b.png) no-repeat 3px 4px"},
      {"background: url(a.png) repeat-x", "background: url(a.png) no-repeat"},
      {"background: url(a.png) space round", "background: url(a.png) repeat"},
      {"background: url(a.png) fixed content-box", "background: url(a.png)"},
      {"background: url(a.png); background-blend-mode: multiply", "background: url(a.png)"},
      {"background: url(a.png); background-size: calc(1px + 10%) 2px",
       "background: url(a.png); background-size: auto 2px"},
      {"background: url(a.png) calc(1px + 10%) 3px", "background: url(a.png) 0% 3px"},
      {"background: " + too_long_url, "background: none"},
      {"transform: rotate(90deg) translate(1px)", "transform: none"},
      {"transform: rotate(90deg); transform-origin: left top", "transform: none"},
      {"transform-origin: left top; scale: 2; translate: 1px; rotate: 5deg", ""},
      {"letter-spacing: calc(1px + 10%); word-spacing: calc(1em - 5%)", "letter-spacing: 0; word-spacing: 0"},
      {"text-indent: calc(1px + 10%)", "text-indent: 0"},
      {"margin-top: min(1px, 10%)", "margin-top: 0"},
      {"padding-left: max(1px, 10%)", "padding-left: 0"},
      {"border-radius: calc(1px + 10%)", "border-radius: 0"},
      {"vertical-align: calc(1px + 10%)", "vertical-align: 0"},
      {"width: min(100%, 2em)", "width: auto"},
      {"max-width: max-content", "max-width: none"},
      {"max-width: fit-content", "max-width: none"},
      {"min-height: fit-content; max-height: calc(1px + 10%)", "min-height: auto; max-height: none"},
      {"position: relative; top: clamp(1px, 1%, 2px)", "position: relative; top: auto"},
      {"float: inline-start; clear: inline-end", "float: left; clear: right"},
      {"direction: rtl; float: inline-start; clear: inline-end", "direction: rtl; float: right; clear: left"},
      {"overflow: auto", "overflow: hidden"},
      {"overflow: scroll", "overflow: hidden"},
      {"overflow: visible scroll", "overflow: hidden"},
      {"overflow: clip", "overflow: hidden"},
      {"position: fixed", "position: static"},
      {"position: sticky; top: 1px", "position: relative; top: 1px"},
      {"display: flex; justify-content: space-between", "display: flex; justify-content: normal"},
      {"display: flex; align-items: safe center", "display: flex; align-items: normal"},
      {"break-before: recto; break-after: avoid-column", "break-before: auto; break-after: auto"},
      {"list-style-type: lower-greek", "list-style-type: decimal"},
      {"list-style-type: cjk-ideographic", "list-style-type: decimal"},
      {"list-style-type: hiragana", "list-style-type: decimal"},
      {"list-style-type: decimal-leading-zero", "list-style-type: decimal"},
      {"list-style-type: armenian", "list-style-type: decimal"},
      {"list-style-type: lower-latin", "list-style-type: decimal"},
      {"list-style-type: symbols(cyclic '*')", "list-style-type: decimal"},
      {"list-style-type: '-'", "list-style-type: disc"},
      {"padding-top: 3e38px; border-top: 3e38px solid; margin-left: -1e30px",
       "padding-top: 33554432px; border-top: 33554432px solid; margin-left: -33554432px"},
  };
  for (const auto& [unheld, replacement] : cases) {
    // Both chapters begin with the same declarations, so a difference between their records can
    // come only from the value under test and its replacement.
    const StyledChapter with_value = styled_div(std::string(kOthers) + unheld);
    const StyledChapter with_replacement = styled_div(std::string(kOthers) + std::string(replacement));
    // This stops the whole test, as the comparisons below need both records. The text is cut to 60
    // characters to keep the very long URL out of the message.
    ASSERT_TRUE(with_value.has_inline_style() && with_replacement.has_inline_style()) << unheld.substr(0, 60);
    EXPECT_TRUE(with_value.inline_style() == with_replacement.inline_style()) << unheld.substr(0, 60);
    // The layout record is compared as well, because values such as margins, widths and list
    // styles are carried there.
    EXPECT_TRUE(with_value.layout_style() == with_replacement.layout_style()) << unheld.substr(0, 60);
  }
  // The others are all there.
  const StyledChapter chapter = styled_div(std::string(kOthers) + "background: #234 linear-gradient(#345, #123)");
  // Losing the shared declarations on both sides would still make the records equal in the loop
  // above, so their values are checked here once by number.
  EXPECT_EQ(chapter.inline_style().paint.color, kRed);
  // Each digit of #234 is doubled: 0x22 is 34 and 34 / 255 = 2 / 15, 0x33 is 51 and gives 0.2, and
  // 0x44 is 68 and gives 4 / 15.
  EXPECT_EQ(chapter.inline_style().paint.background_color,
            (ComputedColor{AbsoluteColor::srgb(2 / 15.F, 0.2F, 4 / 15.F)}));
  EXPECT_EQ(chapter.inline_style().font.size.value(), 20);
  EXPECT_EQ(chapter.inline_style().font.weight.value(), 700);
  EXPECT_EQ(chapter.inline_style().text.text_align, TextAlign::Center);
  EXPECT_EQ(chapter.layout_style().list_style_type, ListStyleType::UpperRoman);
  EXPECT_TRUE(chapter.layout_style().width == PreferredSize::of(fraction(0.5)));
}

// A list longer than a record holds keeps its first items, and the element keeps the rest of its style. A transform
// is left out whole, as drawing only some of its operations would turn the box another way.
TEST(InlineProjection, KeepsTheFirstItemsOfListsTooLongToHold) {
  // Begins with a semicolon to end the long list before it. These declarations must survive
  // although the list is cut.
  const std::string rest = "; font-size: 24px; font-weight: 700; color: #c00";
  // Each list has one item of its own followed by 256 equal ones, 257 in all, which is one more
  // than is kept.
  const struct {
    std::string declarations;
    // Reads the length of the list that the case is about, as each list is in another field.
    std::size_t (*count)(const InlineFormattingStyle&);
  } kCases[] = {
      {"font-family: b, " + list_of("a", 256),
       [](const InlineFormattingStyle& style) { return style.font.families.size(); }},
      {"text-shadow: 2px 2px, " + list_of("1px 1px", 256),
       [](const InlineFormattingStyle& style) { return style.paint.text_shadows.size(); }},
      {"box-shadow: 2px 2px, " + list_of("1px 1px", 256),
       [](const InlineFormattingStyle& style) { return style.paint.box_shadows.size(); }},
  };
  for (const auto& [declarations, count] : kCases) {
    const StyledChapter chapter = styled_div(declarations + rest);
    ASSERT_TRUE(chapter.has_inline_style()) << declarations.substr(0, 60);
    const InlineFormattingStyle& style = chapter.inline_style();
    // One item of the 257 is gone, and the declaration as a whole is still in force.
    EXPECT_EQ(count(style), 256U) << declarations.substr(0, 60);
    EXPECT_EQ(style.font.size.value(), 24);
    EXPECT_EQ(style.font.weight.value(), 700);
    // In #c00 the red is 0xCC, which is 204, and 204 / 255 = 0.8.
    EXPECT_EQ(style.paint.color, AbsoluteColor::srgb(0.8F, 0, 0));
  }
  // The count cannot tell which end was cut. The first item differs from all the others, so
  // finding it at the start shows that the last item was the one dropped.
  const StyledChapter names = styled_div("font-family: b, " + list_of("a", 256));
  EXPECT_EQ(std::get<NamedFontFamily>(*names.inline_style().font.families.begin()).name, "b");
  const StyledChapter shadows = styled_div("text-shadow: 2px 3px, " + list_of("1px 1px", 256));
  // The first shadow has a vertical offset of 3 and the repeated ones have 1.
  EXPECT_EQ(shadows.inline_style().paint.text_shadows.begin()->offset_y.value(), 3);
  // Here 257 rotations must leave an empty list and not the first 256. The functions of a
  // transform are separated by spaces, so the separator is given.
  EXPECT_TRUE(styled_div("transform: " + list_of("rotate(1deg)", 257, " ")).inline_style().paint.transform ==
              TransformList());
}

// The elements en and own have the same line height of 2, one by inheritance and the other by a
// rule that matches it, and the record must still keep them apart.
TEST(InlineProjection, TellsLikeElementsApartByLanguageAndDeclaredLineHeight) {
  const StyledChapter chapter({.head = "<style>p, .own { line-height: 2 }</style>",
                               .body = R"(<p lang="EN"><i id="en"/><i id="fr" lang="fr"/><i id="none" lang=""/>
                                          <i id="own" class="own"/></p>)"});
  // The language is inherited from the paragraph and is written EN there, so it comes out in lower
  // case.
  EXPECT_EQ(chapter.inline_style("en").text.language, LanguageTag("en"));
  EXPECT_EQ(chapter.inline_style("fr").text.language, LanguageTag("fr"));
  // The attribute on this element takes away the language that it would otherwise inherit from the
  // paragraph.
  EXPECT_EQ(chapter.inline_style("none").text.language, std::nullopt);
  // A line height that merely comes from the parent does not count as declared, even though its
  // value is 2.
  EXPECT_FALSE(chapter.inline_style("en").font.line_height_declared);
  EXPECT_TRUE(chapter.inline_style("own").font.line_height_declared);
}

TEST(LayoutProjection, CarriesEveryValue) {
  // Takes lengths that may not be negative, such as border spacing and minimum or maximum heights.
  constexpr auto spacing = NonNegativeCssPx::clamped;
  // Several cases again expect no change. A flex direction, forced page breaks and breaks to a
  // left or right page leave the layout record as it was, and so does a vertical-align length,
  // which has no counterpart among the cell alignments.
  const Change<LayoutStyle> cases[] = {
      {"display: flex; justify-content: center",
       [](auto& s) {
         s.display.inside = LayoutDisplayInside::Flex;
         s.justify_content = FlexAlignment::Center;
       }},
      {"flex-flow: column wrap; page-break-before: always; break-after: page", [](auto&) {}},
      {"display: flex; flex-direction: column; margin: 1px",
       [](auto& s) {
         // The column direction is not carried, yet the flex display and the margins beside it
         // are.
         s.display.inside = LayoutDisplayInside::Flex;
         s.margin = {{px(1)}, {px(1)}, {px(1)}, {px(1)}};
       }},
      {"display: flex; flex-wrap: wrap", [](auto& s) { s.display.inside = LayoutDisplayInside::Flex; }},
      // Layout honours none of these hints, and a heading that says one keeps its margins.
      {"break-before: avoid; break-after: avoid; margin: 1px",
       [](auto& s) { s.margin = {{px(1)}, {px(1)}, {px(1)}, {px(1)}}; }},
      {"page-break-before: left; page-break-after: avoid; break-inside: avoid", [](auto&) {}},
      {"break-before: right; break-after: left", [](auto&) {}},
      {"break-after: column", [](auto& s) { s.break_after = BreakBetween::Column; }},
      {"width: 50%; height: min-content; max-width: 2em",
       [](auto& s) {
         // The em is 16px, so 2em gives 32px. A percentage and a keyword such as min-content stay
         // as they are, for layout to resolve.
         s.width = PreferredSize::of(fraction(0.5));
         s.height.kind = PreferredSize::Kind::MinContent;
         s.max_width = px(32);
       }},
      {"width: calc(100% - 2em); margin: calc(10% + 1px) 0 0; left: calc(2px - 5% * 2); max-width: calc(1px + 1%)",
       [](auto& s) {
         // A sum of a length and a percentage is kept as two parts, as the percentage is unknown
         // until layout. 100% - 2em gives -32px and 1, and 2px - 5% * 2 gives 2px and -0.1. This
         // holds for sums only: with min() or max() the value cannot be written as two parts.
         s.width = PreferredSize::of({CssPx::clamped(-32), Percentage::clamped(1)});
         s.margin.top = {LengthPercentage(CssPx::clamped(1), Percentage::clamped(0.1))};
         s.inset.left = {LengthPercentage(CssPx::clamped(2), Percentage::clamped(-0.1))};
         s.max_width = LengthPercentage(CssPx::clamped(1), Percentage::clamped(0.01));
       }},
      {"min-height: 1px; max-height: 50vh",
       [](auto& s) {
         // The viewport unit is resolved at once: 50vh is 300px, half of a viewport that is 600px
         // high.
         s.min_height = MinimumHeight::of(spacing(1));
         s.max_height = MaximumHeight::of(spacing(300));
       }},
      {"max-height: 25%", [](auto& s) { s.max_height = MaximumHeight::of(Percentage::clamped(0.25)); }},
      {"float: right; clear: left; overflow: hidden",
       [](auto& s) {
         s.float_side = Float::Right;
         s.clear = Clear::Left;
         s.overflow = Overflow::Hidden;
       }},
      {"list-style: upper-roman", [](auto& s) { s.list_style_type = ListStyleType::UpperRoman; }},
      {"position: relative; inset: 1px 2px auto 4px",
       [](auto& s) {
         // The order is top, right, bottom, left, and auto is again the empty value.
         s.position = Position::Relative;
         s.inset = {{px(1)}, {px(2)}, {}, {px(4)}};
       }},
      {"vertical-align: middle", [](auto& s) { s.cell_vertical_align = CellVerticalAlign::Middle; }},
      {"vertical-align: bottom", [](auto& s) { s.cell_vertical_align = CellVerticalAlign::Bottom; }},
      {"vertical-align: 3px", [](auto&) {}},
      {"border-spacing: 2px 0.5em", [](auto& s) { s.border_spacing = {spacing(2), spacing(8)}; }},
      {"border-spacing: 2px -1px", [](auto& s) { s.border_spacing = {spacing(2), spacing(2)}; }},
      {"border-spacing: 4px; border-collapse: collapse", [](auto& s) { s.border_collapse = true; }},
      {"direction: rtl", [](auto& s) { s.direction = Direction::Rtl; }},
  };
  for (const auto& [declarations, apply] : cases) {
    // A plain <div> differs from a default layout record only in being a block.
    LayoutStyle expected{.display = {.outside = LayoutDisplayOutside::Block}};
    apply(expected);
    EXPECT_TRUE(styled_div(declarations).layout_style() == expected) << declarations;
  }
}

// The breaks that the sheet asks to avoid must not disturb how either element is displayed.
TEST(LayoutProjection, KeepsTheDisplayOfHiddenElements) {
  const StyledChapter chapter({.head = "<style>h2 { page-break-after: avoid } tr { page-break-before: avoid }</style>",
                               .body = R"(<h2 id="h" hidden=""><i id="i"/></h2><table><tr id="tr"/></table>)"});
  // The hidden element itself still has a layout record, which says that it makes no box.
  EXPECT_EQ(chapter.layout_style("h").display.outside, LayoutDisplayOutside::None);
  EXPECT_EQ(chapter.layout_style("tr").display.inside, LayoutDisplayInside::TableRow);
  // Nothing inside a hidden element is displayed, so its child gets neither kind of record.
  EXPECT_FALSE(chapter.has_layout_style("i") || chapter.has_inline_style("i"));
}

// The paragraph is the element that is read here, and its parent holds both declarations.
TEST(LayoutProjection, InheritsTheBorderModelButNotBreaks) {
  const StyledChapter chapter(
      {.body = R"(<div style="break-before: column; border-spacing: 1em"><p id="x" style="font-size: 2em"/></div>)"});
  EXPECT_EQ(chapter.layout_style().break_before, BreakBetween::Auto);
  // The computed length is inherited and not the em: 1em is 16px on the parent, and resolving it
  // again at the paragraph's doubled font size would give 32px.
  EXPECT_EQ(chapter.layout_style().border_spacing.vertical.value(), 16);
}

// A vertical line is laid out as a horizontal one and turned a quarter turn clockwise, so layout sees the right side
// first in the block axis and the top first in the inline axis; an image keeps its own width and height. Turned blocks
// stand as a left-to-right container puts them, whatever the direction.
TEST(LayoutProjection, TurnsTheSidesOfVerticalText) {
  // Every side has its own value, so a turn in the wrong direction or a swapped pair would show.
  const StyledChapter chapter({
      .head = "<style>html { writing-mode: vertical-rl } p, img { margin: 1px 2px 3px 4px; padding: 5px 6px 7px 8px;"
              " width: 10px; height: 20px; max-height: 30px; border-top: 1px solid; border-top-left-radius: 2px 3px }"
              "</style>",
      .body = R"(<p id="p" dir="rtl">text</p><div><img id="img" src="a.png" alt=""/></div>)",
  });
  const LayoutStyle& block = chapter.layout_style("p");
  // The declared sides are top 1, right 2, bottom 3 and left 4. What was on the right is now on
  // top, and so on around the box, giving 2, 3, 4, 1.
  EXPECT_EQ(block.margin, (PhysicalSides<LengthPercentageOrAuto>{{px(2)}, {px(3)}, {px(4)}, {px(1)}}));
  EXPECT_EQ(block.padding.map([](auto side) { return side.value; }),
            (PhysicalSides<LengthPercentage>{px(6), px(7), px(8), px(5)}));
  // Width and height change places, and the limit on the height therefore becomes a limit on the
  // width.
  EXPECT_TRUE(block.width == PreferredSize::of(px(20)));
  EXPECT_TRUE(block.height == PreferredSize::of(px(10)));
  EXPECT_EQ(block.max_width, px(30));
  // The paragraph is declared dir="rtl", so this value can only come from the turn.
  EXPECT_EQ(block.direction, Direction::Ltr);

  const LayoutStyle& image = chapter.layout_style("img");
  // Only the size of an image is left alone. Its margins are turned like those of the paragraph,
  // which come from the same rule.
  EXPECT_EQ(image.margin, block.margin);
  EXPECT_TRUE(image.width == PreferredSize::of(px(10)));
  EXPECT_TRUE(image.height == PreferredSize::of(px(20)));

  // The inline record must be turned in the same way as the layout record, or borders would be
  // drawn on other sides than those that layout made room for.
  const InlineFragmentStyle& fragment = chapter.inline_style("p").fragment;
  EXPECT_EQ(fragment.border.left.width.value(), 1);
  EXPECT_EQ(fragment.border.top.width.value(), 0);
  // The physical top is now on the left and the physical left is at the bottom, so the top left
  // corner becomes the bottom left one. Its horizontal and vertical radii change places too, from
  // 2px 3px to 3px 2px.
  EXPECT_EQ(fragment.border_radius.bottom_left, (CornerRadius{px(3), px(2)}));
}

// The page decides: a box is turned when the page it stands on lies on its side, whatever its own writing mode.
TEST(LayoutProjection, TurnsEveryBoxWithItsPage) {
  // Width and height differ, as do all the margins, so a turned box cannot be taken for one that
  // is not.
  const std::string box = "width: 100px; height: 30px; margin: 1px 2px 3px 4px";
  const PhysicalSides<LengthPercentageOrAuto> physical{{px(1)}, {px(2)}, {px(3)}, {px(4)}};
  const PhysicalSides<LengthPercentageOrAuto> turned{{px(2)}, {px(3)}, {px(4)}, {px(1)}};
  const struct {
    // Completes the description of the case and is printed when it fails.
    std::string_view why;
    // The first is set on the root element by a style sheet, the second on the box itself by its
    // style attribute.
    std::string html_writing, own_writing;
    // When given, this decides over the writing mode of the root element. Without it the root
    // element decides, as the first three cases show.
    std::optional<WritingMode> page;
    bool is_turned;
  } cases[] = {
      {"vertical on a horizontal page", "horizontal-tb", "vertical-rl", std::nullopt, false},
      {"horizontal on a vertical page", "vertical-rl", "horizontal-tb", std::nullopt, true},
      {"vertical on a vertical page", "vertical-rl", "vertical-rl", std::nullopt, true},
      {"on the page that layout found", "horizontal-tb", "horizontal-tb", WritingMode::VerticalRl, true},
      {"which may be horizontal after all", "vertical-rl", "vertical-rl", WritingMode::HorizontalTb, false},
  };
  for (const auto& [why, html_writing, own_writing, page, is_turned] : cases) {
    const StyledChapter chapter({
        .head = "<style>html { writing-mode: " + html_writing + " }</style>",
        .body = R"(<div id="x" style="writing-mode: )" + own_writing + "; " + box + R"("/>)",
        .options = {.page_writing_mode = page},
    });
    const LayoutStyle& style = chapter.layout_style();
    EXPECT_EQ(style.margin, is_turned ? turned : physical) << why;
    // The declared height of 30px becomes the width once the box is turned.
    EXPECT_TRUE(style.width == PreferredSize::of(px(is_turned ? 30 : 100))) << why;
    // Margins are held by both records, and the two must agree about the turn.
    EXPECT_EQ(chapter.inline_style().fragment.margin, style.margin) << why;
  }
}

}  // namespace
}  // namespace vesk::style
