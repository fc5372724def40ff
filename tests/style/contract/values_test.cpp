/*
 * Checks the value types that style records are built from: numbers with fixed ranges, lengths,
 * colours, addresses, lists and their debug text. The make() functions report bad input as an
 * error, while the clamped() functions turn any number into a valid one, and the cases sit on or
 * right beside the limits of both. The colour cases convert from each colour space to the
 * eight-bit sRGB used for painting.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gmock/gmock.h>

#include "style/contract/debug_form.h"
#include "style/contract/inline_style.h"

namespace vesk::style {
namespace {

using ::testing::ElementsAre;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// Reduces make() to one string, "ok" or the error's message, so that types with different results
// fit into one table of function pointers.
template <class T>
std::string_view verdict(float value) {
  const auto made = T::make(value);
  return made ? "ok" : message(made.error());
}

TEST(Scalars, KeepToTheirRanges) {
  constexpr std::string_view kNonFinite = "value must be finite";
  constexpr std::string_view kWeight = "font weight must be in the inclusive range 1..=1000";
  // Infinity and NaN get the finite message even where the type also has a range, so that test
  // comes first. Negative zero passes as non-negative, as it is not less than zero, but counts as
  // zero for the oblique angle and is refused there. 1.0000001F is the next float above 1.
  const struct {
    std::string_view (*make)(float);
    float value;
    std::string_view expected;
  } cases[] = {
      {verdict<CssPx>, -3e38F, "ok"},
      {verdict<CssPx>, -kInfinity, kNonFinite},
      {verdict<NonNegativeCssPx>, -0.0F, "ok"},
      {verdict<NonNegativeCssPx>, -1e-30F, "value must be non-negative"},
      {verdict<UnitInterval>, 1, "ok"},
      {verdict<UnitInterval>, 1.0000001F, "value must be in the inclusive range 0..=1"},
      {verdict<UnitInterval>, kNan, kNonFinite},
      {verdict<FontWeight>, 1, "ok"},
      {verdict<FontWeight>, 1000, "ok"},
      {verdict<FontWeight>, 0.999F, kWeight},
      {verdict<FontWeight>, 1000.5F, kWeight},
      {verdict<FontWeight>, kInfinity, kNonFinite},
      {verdict<FontObliqueAngle>, -90, "ok"},
      {verdict<FontObliqueAngle>, 90.5F, "font oblique angle must be in the range -90..=90deg"},
      {verdict<FontObliqueAngle>, -0.0F, "zero-degree font slant must use the normal variant"},
      {verdict<FontObliqueAngle>, kNan, kNonFinite},
  };
  for (const auto& [make, value, expected] : cases) EXPECT_EQ(make(value), expected) << value;
}

TEST(Scalars, NeverHoldNegativeZeroOrAnInfinity) {
  EXPECT_FALSE(std::signbit(UnitInterval::make(-0.0F)->value()));
  // The value is too small for a float and becomes negative zero, whose sign then has to be
  // removed.
  EXPECT_FALSE(std::signbit(CssPx::clamped(-1e-300).value()));
  // The value is too large for a float and stops at the largest finite one instead of turning into
  // infinity.
  EXPECT_EQ(CssPx::clamped(1e300).value(), std::numeric_limits<float>::max());
  EXPECT_EQ(NonNegativeCssPx::clamped(-2).value(), 0);
  // NaN has no nearest valid value and becomes 0.
  EXPECT_EQ(CssPx::clamped(kNan).value(), 0);
}

TEST(Lengths, ResolveAgainstTheirBasis) {
  // A pure length has to ignore the basis: zero percent of infinity would be NaN and spoil the
  // sum.
  EXPECT_EQ(LengthPercentage::px(3).resolve(kInfinity), 3);
  EXPECT_EQ(LengthPercentage::fraction(0.25).resolve(200), 50);
  // Half of 200 is 100, and the length of -4 brings it to 96.
  EXPECT_EQ(LengthPercentage(CssPx::clamped(-4), Percentage::clamped(0.5)).resolve(200), 96);
  // Zero pixels and zero percent resolve alike but stay different values.
  EXPECT_NE(LengthPercentage::px(0), LengthPercentage::fraction(0));
}

TEST(Colors, ForgetComponentsFlaggedNone) {
  using enum AbsoluteColorSpace;
  // Components are counted from zero, so component_1 is the second one.
  const ColorNoneFlags none{.component_1 = true, .alpha = true};
  // The infinity and the alpha of 5 would both be refused, but flagged parts are set to 0 before
  // they are checked.
  EXPECT_EQ(AbsoluteColor::make(Lab, {1, kInfinity, 3}, 5, none).value(), AbsoluteColor::make(Lab, {1, 0, 3}, 0, none));
  EXPECT_EQ(AbsoluteColor::make(Srgb, {kNan, 0, 0}, 1).error(), NumericError::NonFinite);
  // When both are wrong, the error for alpha is reported, not the one for the component.
  EXPECT_EQ(AbsoluteColor::make(Srgb, {kNan, 0, 0}, 2).error(), NumericError::UnitIntervalOutOfRange);
}

TEST(Colors, PaintAsEightBitSrgb) {
  // 0.5 times 255 is 127.5 and rounds up to 128. The components outside 0 to 1 are clamped, and
  // alpha is not rounded to a byte.
  EXPECT_EQ(paint_color(AbsoluteColor::srgb(1.2F, 0.5F, -0.3F, 0.25F)), AbsoluteColor::srgb(1, 128 / 255.F, 0, 0.25F));
  // 0.001 is 0.255 of a byte and rounds to 0, while 0.002 is 0.51 and rounds to 1.
  EXPECT_THAT(paint_color(AbsoluteColor::srgb(0.001F, 0.002F, 1)).components(), ElementsAre(0, 1 / 255.F, 1));
  EXPECT_EQ(paint_color(*AbsoluteColor::make(AbsoluteColorSpace::Srgb, {1, 1, 1}, 1, {.component_1 = true})),
            AbsoluteColor::srgb(1, 0, 1));
}

// Expected bytes come from a separate computation whose matrices are derived from each space's primaries and white
// point, whose D50 adaptation is derived from the Bradford cone matrix and whose Oklab starts from linear sRGB. Each
// value lies at least 0.02 of a byte away from a rounding boundary there. The last rows lie outside sRGB.
TEST(Colors, PaintEverySpaceInSrgb) {
  using enum AbsoluteColorSpace;
  const struct {
    AbsoluteColorSpace space;
    std::array<float, 3> components;
    std::array<int, 3> bytes;
  } cases[] = {
      {Lab, {50, 40, 59}, {191, 87, 2}},
      {Lab, {50, 0, 0}, {119, 119, 119}},
      {Lab, {0, 0, 0}, {0, 0, 0}},
      {Lab, {100, 0, 0}, {255, 255, 255}},
      {Lab, {29.2345F, 39.3825F, 20.0664F}, {125, 35, 41}},
      {Lch, {50, 70, 50}, {197, 82, 24}},
      {Oklab, {0.5F, 0, 0}, {99, 99, 99}},
      {Oklch, {0.7F, 0.1F, 150}, {111, 176, 125}},
      {Oklch, {0.6F, 0.15F, 30}, {202, 87, 71}},
      {Rec2020, {0.5F, 0.5F, 0.2F}, {143, 140, 49}},
      {XyzD50, {0.2F, 0.3F, 0.4F}, {0, 168, 188}},
      {ProphotoRgb, {0.4F, 0.5F, 0.3F}, {107, 151, 83}},
      {DisplayP3, {0.2F, 0.6F, 0.4F}, {0, 156, 97}},
      {DisplayP3, {1, 0, 0}, {255, 11, 12}},
      {XyzD65, {0.2F, 0.3F, 0.4F}, {0, 167, 164}},
      {A98Rgb, {0.3F, 0.6F, 0.4F}, {0, 154, 99}},
      {Rec2020, {0, 1, 0}, {0, 242, 114}},
      {Oklch, {0.9F, 0.4F, 140}, {98, 255, 49}},
      {Lab, {50, 125, -125}, {187, 77, 255}},
      {Oklch, {1.2F, 0.1F, 0}, {255, 255, 255}},
      {Oklch, {-0.1F, 0.1F, 0}, {0, 0, 0}},
  };
  // The last two rows show that a lightness above 1 gives plain white and one below 0 plain black,
  // whatever the chroma.
  for (const auto& [space, components, bytes] : cases) {
    const AbsoluteColor painted = paint_color(*AbsoluteColor::make(space, components, 0.5F));
    const auto [red, green, blue] = painted.components();
    // The comparison is exact, so each painted component must be a whole number of 255ths and not
    // merely close to one.
    EXPECT_EQ((std::array{red * 255, green * 255, blue * 255}),
              (std::array{static_cast<float>(bytes[0]), static_cast<float>(bytes[1]), static_cast<float>(bytes[2])}))
        << components[0] << " " << components[1] << " " << components[2];
    // The result is in sRGB whatever the input space, and its alpha is the input's.
    EXPECT_EQ(std::tuple(painted.space(), painted.alpha()), std::tuple(Srgb, 0.5F));
  }
}

TEST(Payloads, UrlsAreAbsoluteAndBounded) {
  // A scheme starts with a letter, and letters, digits, "+", "-" and "." may follow up to the
  // colon. One letter is enough, so a drive letter passes as a scheme.
  for (const char* url : {"c:\\x", "a:", "a1+-.:b"}) EXPECT_TRUE(has_absolute_url_scheme(url)) << url;
  for (const char* url : {"", ":a", "1a:b", "a b:c", "abc"}) EXPECT_FALSE(has_absolute_url_scheme(url)) << url;
  EXPECT_EQ(ResolvedUrl::make("").error(), ResolvedUrlError::Empty);
  EXPECT_EQ(ResolvedUrl::make("a/b.png").error(), ResolvedUrlError::NotAbsolute);
  // The limit includes the two characters of "a:": 2 + 65,534 is exactly 65,536 and passes, one
  // more fails.
  EXPECT_EQ(ResolvedUrl::make("a:" + std::string(65'534, 'x'))->text().size(), 65'536U);
  EXPECT_EQ(ResolvedUrl::make("a:" + std::string(65'535, 'x')).error(), ResolvedUrlError::TooLong);
}

TEST(Payloads, ListsAndTagsKeepTheirInvariants) {
  // Only ASCII letters are lowered. The accented capital and the leading space stay as they are.
  EXPECT_EQ(LanguageTag(" EN-É").text(), " en-É");
  EXPECT_EQ(FontFamilies::make({}).error(), FontFamilyError::Empty);
  // An empty transform list is valid and equals the default one, whereas a family list needs at
  // least one entry.
  EXPECT_EQ(TransformList::make({}), TransformList());
  EXPECT_EQ(TransformList::make(std::vector<FiniteF32>(256))->size(), 256U);
  // The error carries the number of values that were passed, not the limit.
  EXPECT_EQ(TransformList::make(std::vector<FiniteF32>(257)).error().count, 257U);
}

TEST(DebugForms, NameVariantsAndFields) {
  const LengthPercentage sum(CssPx::clamped(2), Percentage::clamped(0.1));
  // Each wrapper type adds its name around the value, and whole numbers keep their ".0", so the
  // text shows the type as well as the amount.
  EXPECT_EQ(debug_form(PreferredSize{PreferredSize::Kind::FitContentFunction, {sum}}),
            "FitContentFunction(NonNegativeLengthPercentage(Linear { length: CssPx(FiniteF32(2.0)), "
            "percentage: Percentage(FiniteF32(0.1)) }))");
  EXPECT_EQ(debug_form(MaximumHeight::of(NonNegativeCssPx::clamped(1.5))), "Length(NonNegativeCssPx(FiniteF32(1.5)))");
  EXPECT_EQ(debug_form(LayoutDisplay{LayoutDisplayOutside::InternalTable, LayoutDisplayInside::TableCell}),
            "LayoutDisplay { outside: InternalTable, inside: TableCell, is_list_item: false }");
}

}  // namespace
}  // namespace vesk::style
