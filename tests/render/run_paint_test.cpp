/*
 * Turns hand-built inline styles into run paints, and lists of families into font stacks, and
 * compares the results with fixed numbers and strings. Most paints come from one helper, which
 * takes a style and says whether the run is the first piece of its element, the last, both or
 * neither. Some tests go on changing one style between paints, so the order of their statements
 * matters.
 */
#include "render/run_paint.h"

#include <gmock/gmock.h>

#include "render/family_stack.h"

namespace vesk::render {
namespace {

using namespace style;

// The same red as a style gives it and as a paint holds it, so that a case can set the one and
// expect the other.
constexpr AbsoluteColor kStyleRed = AbsoluteColor::srgb(1, 0, 0);
constexpr ReaderColor kRed = ReaderColor::rgb(255, 0, 0);

RunPaint paint_of(const InlineFormattingStyle& style, RunPiece piece = {}) {
  // value() throws if there is no paint, so the tests can dereference what they get without a
  // check.
  return run_paint(style, std::make_shared<const std::string>("serif"), piece).value();
}

TEST(FamilyStack, NamesOnlyWhatTheHostHas) {
  using enum GenericFontFamily;
  // The syntax decides the spelling that comes out: a quoted "schrift ü" takes the policy's
  // "Schrift Ü", while a bare "SCHRIFT Ü" stays as the style wrote it.
  const auto quoted = [](const char* name) { return NamedFontFamily{name, FamilyNameSyntax::Quoted}; };
  const auto bare = [](const char* name) { return NamedFontFamily{name, FamilyNameSyntax::Identifiers}; };
  // Names are looked up without regard to case. PA and PB go in once, ahead of the first generic
  // family, and a list that does not end in a generic family is closed with serif: cursive and
  // "Book" give PA, PB, cursive, "Book", serif. The entry for mono puts PB in place of the name,
  // and PB is then not repeated.
  const PaintFamilyPolicy policy{
      {"PA", "PB"},
      {{"book", {"Book"}}, {R"(a"b\c)", {R"(A"b\c)"}}, {"schrift ü", {"Schrift Ü"}}, {"mono", {"PB", true}}}};
  // An empty policy drops Gothic and leaves the closing serif, whereas the null policy of the last
  // case keeps all the names and adds nothing.
  const PaintFamilyPolicy bare_policy;
  const struct {
    std::vector<FontFamily> families;
    const PaintFamilyPolicy* policy;
    std::string_view expected;
  } cases[] = {
      {{quoted("Book"), bare("Gothic"), Serif}, &policy, R"("Book", PA, PB, serif)"},
      {{bare("MONOSPACE"), SystemUi}, &policy, "PA, PB, monospace, system-ui"},
      {{bare("Book")}, &policy, "Book, PA, PB, serif"},
      {{Cursive, quoted("Book")}, &policy, R"(PA, PB, cursive, "Book", serif)"},
      {{quoted(R"(A"b\c)")}, &policy, R"("A\"b\\c", PA, PB, serif)"},
      {{bare("Gothic")}, &bare_policy, "serif"},
      {{bare("mono"), Serif}, &policy, "PB, PA, serif"},
      {{quoted("MONO"), quoted("Book")}, &policy, R"(PB, "Book", PA, serif)"},
      {{quoted("schrift ü")}, &policy, R"("Schrift Ü", PA, PB, serif)"},
      {{bare("SCHRIFT Ü")}, &policy, R"(SCHRIFT Ü, PA, PB, serif)"},
      {{quoted("Book"), bare("SERIF"), Fantasy, bare("Gothic")}, nullptr, R"("Book", SERIF, fantasy, Gothic)"},
  };
  for (const auto& [families, with, expected] : cases) {
    EXPECT_EQ(paint_family_stack(FontFamilies::make(families).value(), with), expected);
  }
}

// Every line that is asked for is drawn, an enclosing element's in its own colour, and one asked for twice in one
// colour once.
TEST(RunPaint, PlacesEveryDecorationLine) {
  using enum ReaderTextDecoration::Kind;
  const ReaderColor blue = css_color(style::AbsoluteColor::srgb(0, 0, 1));
  // A line-through lies at half the font size, 8 at 16 and 12.5 at 25, and is still 1 thick at 25,
  // where an underline has grown to 2. The vectors are compared in order, so an enclosing
  // element's lines have to come before the element's own.
  const struct {
    std::string_view why;
    TextDecorationLines lines;
    std::vector<style::EnclosingDecoration> enclosing;
    double size;
    std::vector<ReaderTextDecoration> drawn;
  } cases[] = {
      {"an underline", {.underline = true}, {}, 16, {{Underline, kRed, 14.3, 1}}},
      {"an underline and a line-through",
       {.underline = true, .line_through = true},
       {},
       25,
       {{Underline, kRed, 23, 2}, {LineThrough, kRed, 12.5, 1}}},
      {"a line-through", {.line_through = true}, {}, 25, {{LineThrough, kRed, 12.5, 1}}},
      {"an overline", {.overline = true}, {}, 16, {{Overline, kRed, 0.5, 1}}},
      {"an enclosing underline in its colour",
       {.line_through = true},
       {{{.underline = true}, style::AbsoluteColor::srgb(0, 0, 1)}},
       16,
       {{Underline, blue, 14.3, 1}, {LineThrough, kRed, 8, 1}}},
      {"the same line in two colours",
       {.underline = true},
       {{{.underline = true}, style::AbsoluteColor::srgb(0, 0, 1)}},
       16,
       {{Underline, blue, 14.3, 1}, {Underline, kRed, 14.3, 1}}},
      {"the same line in one colour",
       {.underline = true},
       {{{.underline = true}, style::AbsoluteColor::srgb(1, 0, 0)}},
       16,
       {{Underline, kRed, 14.3, 1}}},
      {"none", {}, {}, 16, {}},
  };
  // Shared by the cases: the loop sets the size, the lines and the enclosing lines anew each time,
  // so nothing is left over from the case before.
  InlineFormattingStyle style{.paint = {.color = kStyleRed}};
  for (const auto& [why, lines, enclosing, size, drawn] : cases) {
    style.font.size = CssPx::clamped(size);
    style.paint.text_decoration.lines = lines;
    style.paint.text_decoration.enclosing = enclosing;
    EXPECT_EQ(paint_of(style)->decorations, drawn) << why;
  }
}

TEST(RunPaint, GivesAnInlineBoxItsSidesAtItsEndsOnly) {
  InlineFormattingStyle style;
  style.fragment.padding = {
      .top = LengthPercentage::fraction(0.5), .right = LengthPercentage::px(2), .left = LengthPercentage::px(4)};
  style.fragment.border = {.top = {CssPx::clamped(1), BorderStyle::Hidden},
                           .right = {CssPx::clamped(3), BorderStyle::Double},
                           .left = {CssPx::clamped(5), BorderStyle::Dashed, {kStyleRed}}};
  style.fragment.border_radius.top_left = {LengthPercentage::px(6), LengthPercentage::px(7)};
  // A piece at neither end gets no left or right side, and the hidden top border draws nothing, so
  // no box remains.
  EXPECT_FALSE(paint_of(style)->has_inline_box());

  const RunPaint first = paint_of(style, {.first = true});
  // The edges run top, right, bottom, left. The first piece has the left 4 but not the right 2,
  // and the top padding of one half comes out as 0.
  EXPECT_EQ(first->padding, (Edges<double>{0, 0, 0, 4}));
  // The paint has a single radius, and of the corner's 6 and 7 it is the 6.
  EXPECT_EQ(first->border_radius, 6);
  EXPECT_FALSE(first->borders.value().right);
  EXPECT_EQ(first->borders->left.value().style, BorderStyle::Dashed);
  EXPECT_EQ(first->borders->left->color, kRed);

  const RunPaint last = paint_of(style, {.last = true});
  EXPECT_EQ(last->padding, (Edges<double>{0, 2, 0, 0}));
  EXPECT_FALSE(last->borders.value().left);
  // A double border is painted as a solid one.
  EXPECT_EQ(last->borders->right.value().style, BorderStyle::Solid);

  // The element paints a box, even where a piece of it has no side of its own; a piece whose box another paints has
  // none, and keeps its decoration.
  EXPECT_TRUE(paints_inline_box(style));
  style.paint.text_decoration.lines = {.underline = true};
  const RunPaint shared = paint_of(style, {.first = true, .last = true, .paints_box = false});
  EXPECT_FALSE(shared->has_inline_box() || shared->border_radius);
  EXPECT_TRUE(!shared->decorations.empty() && shared->first_piece && shared->last_piece);

  // Takes the style by value, so that a call can spell out just the fields that differ from the
  // default.
  const auto painted = [](InlineFormattingStyle changed) { return paints_inline_box(changed); };
  EXPECT_FALSE(painted({}));
  EXPECT_TRUE(painted({.paint = {.background_color = {kStyleRed}}}));
  // A border of style None paints nothing, whatever its width.
  EXPECT_FALSE(painted({.fragment = {.border = {.bottom = {CssPx::clamped(2), BorderStyle::None}}}}));
}

TEST(RunPaint, HasPlainVariants) {
  InlineFormattingStyle style{.font = {.weight = FontWeight::clamped(700), .slant = FontSlant::italic()},
                              .text = {.letter_spacing = LengthPercentage::px(1)},
                              .paint = {.color = kStyleRed}};
  style.paint.text_shadows = SharedList<TextShadow>({{.offset_x = CssPx::clamped(2)}});
  const RunPaint plain = paint_of(style);
  // Equal addresses show that a paint without a box is handed back itself and not as a copy.
  EXPECT_EQ(&*plain.glyphs_only(), &*plain);

  // An empty colour stands for the colour of the text, so this background is red below; a style
  // left at its defaults has no background.
  style.paint.background_color = {};
  const RunPaint boxed = paint_of(style, {.extra_letter_spacing = 0.5});
  EXPECT_EQ(boxed->background_color, kRed);
  const RunPaint glyphs = boxed.glyphs_only();
  EXPECT_FALSE(glyphs->has_inline_box());
  // The style's 1 and the piece's extra 0.5 add up, and dropping the box keeps the sum.
  EXPECT_EQ(glyphs->letter_spacing, 1.5);
  // The shadow was given no colour and takes the text's.
  EXPECT_THAT(glyphs->text_shadows, ::testing::ElementsAre(ReaderTextShadow{kRed, {2, 0}}));

  const RunPaint ruby = boxed.for_ruby(8);
  EXPECT_EQ(std::tie(ruby->font_size, ruby->font_weight, ruby->italic, ruby->color),
            std::tuple(8.0, 700.0, true, kRed));
  EXPECT_EQ(ruby->family_stack, boxed->family_stack);
  EXPECT_TRUE(ruby->text_shadows.empty());
}

TEST(RunPaint, PaintsEveryColourInSrgb) {
  // Channels outside 0 to 1 are clamped, 1.2 to 1 and -3 to 0, and 0.5 lands on a whole step of
  // 255: 127.5 rounds to 128. Alpha is not rounded.
  EXPECT_EQ(css_color(AbsoluteColor::srgb(1.2F, 0.5F, -3, 0.7F)), (ReaderColor{1, 128.0F / 255, 0, 0.7F}));
  InlineFormattingStyle style;
  style.paint.background_color = {AbsoluteColor::make(AbsoluteColorSpace::Lab, {50, 0, 0}, 1).value()};
  style.paint.color = AbsoluteColor::make(AbsoluteColorSpace::Oklab, {0.5F, 0, 0}, 1).value();
  const auto paint = run_paint(style, nullptr, {.paints_box = true});
  ASSERT_TRUE(paint.has_value());
  EXPECT_EQ((*paint)->background_color, ReaderColor::rgb(119, 119, 119));
  // An Oklab lightness of 0.5 without chroma is 0.5 cubed, 0.125, in linear light, which sRGB
  // encodes as about 0.389, or 99 of 255.
  EXPECT_EQ((*paint)->color, ReaderColor::rgb(99, 99, 99));
}

}  // namespace
}  // namespace vesk::render
