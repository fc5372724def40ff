/*
 * Paints small display lists with cairo on a 100 × 100 surface that holds only alpha, and checks
 * single pixels or sums of coverage. A Coverage does its painting in its constructor and is only
 * read afterwards, so tests build one for a list and then query it. The later tests leave the
 * surface out: they check image decoding, the parsing of family stacks, the order of candidate
 * faces, and the glyphs and positions that shaping gives. The fonts come from test data, so the
 * expected families, weights and glyphs are known.
 */
#include <numbers>
#include <tuple>

#include <gmock/gmock.h>

#include "host/draw/image.h"
#include "host/draw/painter.h"
#include "host/draw/shaping.h"
#include "host/draw/typeface.h"
#include "support/book_builder.h"
#include "support/test_fonts.h"

namespace vesk::host {
namespace {

using ::testing::ElementsAre;
using vesk::testing::TestFont;

// Opaque, so that a wholly covered pixel reads 255.
constexpr Color kBlack{0, 0, 0, 1};
constexpr double kQuarterTurn = std::numbers::pi / 2;

PinnedFace pinned(TestFont font) { return PinnedFace(*font_bytes(font)); }

/// Black, and then clear.
Surface two_pixels() {
  // A new cairo image surface starts transparent, so the pixel that the rectangle does not cover
  // stays clear.
  Surface image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 1));
  const Context cr(cairo_create(image.get()));
  cairo_rectangle(cr.get(), 0, 0, 1, 1);
  cairo_fill(cr.get());
  return image;
}

/// How much of each pixel of a 100 × 100 surface a list covers, from 0 to 255.
class Coverage {
 public:
  explicit Coverage(const DisplayList& list) {
    // Tinos is the one face at hand, so any bold or italic look in a painted text has to be made
    // from its regular outlines.
    Assets assets{.fonts = FontSet(std::vector{pinned(TestFont::Tinos)})};
    assets.images["two"] = {two_pixels()};
    // The drawing fills its 20 × 10 view box, so its 2:1 shape shows whether it is fitted or
    // stretched.
    const std::string_view svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10"><path d="M0 0h20v10H0"/></svg>)";
    assets.images["drawing"] = decode_image(Bytes(svg.begin(), svg.end())).value();
    const Context cr(cairo_create(surface_.get()));
    paint(cr.get(), list, assets);
    // A cairo context keeps its first error and ignores later drawing, so one check after painting
    // covers the whole list.
    EXPECT_EQ(cairo_status(cr.get()), CAIRO_STATUS_SUCCESS);
    // Cairo requires a flush before the pixels are read directly.
    cairo_surface_flush(surface_.get());
  }

  int at(int x, int y) const {
    // Rows are stride bytes apart, which cairo chooses and which may exceed the width. There is no
    // bounds check: x and y must lie from 0 to 99.
    return cairo_image_surface_get_data(surface_.get())[y * cairo_image_surface_get_stride(surface_.get()) + x];
  }

  // The right and bottom edges are exclusive.
  int total(int left = 0, int top = 0, int right = 100, int bottom = 100) const {
    int sum = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) sum += at(x, y);
    }
    return sum;
  }

 private:
  Surface surface_{cairo_image_surface_create(CAIRO_FORMAT_A8, 100, 100)};
};

/// Text at 20 px on the baseline 40, with a cluster at each byte offset and x.
Text text_at(std::string text, std::initializer_list<std::pair<std::uint32_t, double>> clusters, double width = 0) {
  Text run{.text = std::move(text), .rect = {0, 24, width, 20}, .font_size = 20, .color = kBlack};
  for (const auto& [offset, x] : clusters) run.clusters.push_back({offset, {x, 40}});
  return run;
}

FillPath fill(Path path, FillRule rule = FillRule::NonZero) { return {std::move(path), rule, kBlack}; }

// A case pairs a pixel that must be wholly covered with one that must be untouched, so both stand
// clear of antialiased edges. In the transform case the corner first moves 20 to the right, then
// turns about (50, 50), and ends at x 91 to 100, y 20 to 29, around (95, 25).
TEST(Painter, DrawsEachPrimitive) {
  struct Pixel {
    int x, y;
  };
  const FillRect everything{{0, 0, 100, 100}, kBlack}, corner{{0, 0, 9, 9}, kBlack};
  const Path line{MoveTo{{10, 50}}, LineTo{{90, 50}}}, box{Rect{20, 20, 40, 40}};
  // The pixels follow from the numbers. Dashes of 10 and gaps of 5 from x 10 leave 20 to 25 clear;
  // a shadow moved by 10 spans 30 to 70 but is cut out where the box stands; the 2:1 drawing fills
  // y 25 to 75; ten tiles 2 wide end at x 20.
  const struct {
    std::string_view why;
    Pixel covered, clear;
    std::vector<Primitive> primitives;
  } cases[] = {
      {"restore undoes a move", {5, 55}, {55, 55}, {Save{}, Translate{50, 0}, Restore{}, Translate{0, 50}, corner}},
      {"a clip", {85, 50}, {50, 65}, {Clip{{Ellipse{{50, 50}, 40, 10}}}, everything}},
      {"the last operation of a transform acts first",
       {95, 25},
       {75, 5},
       {Transform{{50, 50}, {Rotate{kQuarterTurn}, Translate{20, 0}}}, corner}},
      {"a scale of 0 hides only its own content",
       {5, 5},
       {50, 50},
       {Save{}, Transform{{}, {Scale{0, 1}}}, everything, Restore{}, corner}},
      {"an arc runs clockwise", {75, 75}, {75, 25}, {fill({MoveTo{{50, 50}}, Arc{{50, 50}, 40, 40, 0, kQuarterTurn}})}},
      {"a flat arc is a corner",
       {89, 0},
       {91, 0},
       {fill({MoveTo{{0, 0}}, Arc{{90, 9}, 0, 9, -kQuarterTurn, kQuarterTurn}, LineTo{{0, 9}}})}},
      {"even-odd leaves a hole", {5, 5}, {30, 30}, {fill({everything.rect, box[0]}, FillRule::EvenOdd)}},
      {"dashes", {26, 50}, {22, 50}, {StrokePath{line, 4, kBlack, LineCap::Butt, Dash{10, 5}}}},
      {"dots", {30, 50}, {40, 50}, {StrokePath{line, 6, kBlack, LineCap::Round, Dash{0, 20}}}},
      {"a shadow stays out of its box", {65, 65}, {50, 50}, {BoxShadow{box, 0, {10, 10}, kBlack, box}}},
      {"an image is stretched", {5, 99}, {95, 50}, {Image{"two", {0, 0, 100, 100}}}},
      {"a drawing is fitted", {0, 25}, {50, 24}, {Image{"drawing", {0, 0, 100, 100}}}},
      {"a part of an image takes nothing from beside it",
       {79, 50},
       {80, 50},
       {Image{"two", {0, 0, 80, 100}, Rect{0, 0, 1, 1}}}},
      {"tiles end with their count", {18, 99}, {20, 99}, {Image{"two", {}, {}, TilePlan{{0, 0, 2, 1}, 10, 100}}}},
  };
  for (const auto& [why, covered, clear, primitives] : cases) {
    const Coverage coverage({1, primitives});
    EXPECT_EQ(coverage.at(covered.x, covered.y), 255) << why;
    EXPECT_EQ(coverage.at(clear.x, clear.y), 0) << why;
  }
}

TEST(Painter, BlursLikeAGaussian) {
  // The right edge lies at -100 + 150.5 = 50.5, the centre of pixel 50, which therefore gets half.
  // Pixels 60 and 40 are one standard deviation of 10 away, where a normal distribution gives
  // 0.159 and 0.841. The other edges are too distant to matter.
  const Coverage edge({1, {BoxShadow{{Rect{-100, -100, 150.5, 300}}, 10, {}, kBlack}}});
  EXPECT_NEAR(edge.at(50, 0), 0.5 * 255, 6);
  EXPECT_NEAR(edge.at(60, 0), 0.159 * 255, 8);
  EXPECT_NEAR(edge.at(40, 99), 0.841 * 255, 8);
}

TEST(Painter, ScalesThickensSlantsAndShadowsText) {
  const Text plain = text_at("I", {{0, 20}});
  const Coverage regular({2, {plain}});
  EXPECT_GT(regular.total(), 0);
  // At scale 2 the letter starts at x 40 and stands on y 80. Equal sums prove that no ink falls
  // outside this box, on which the slant and shadow checks rely.
  EXPECT_EQ(regular.total(40, 50, 54, 80), regular.total());

  const auto changed = [&](auto change) {
    Text run = plain;
    change(run);
    return Coverage({2, {run}});
  };
  EXPECT_GT(changed([](Text& run) { run.font_weight = 700; }).total(), 1.2 * regular.total());
  // The upright letter leaves this area right of its top empty, so ink here can only come from the
  // slant.
  EXPECT_GT(changed([](Text& run) { run.slant = Slant::Italic; }).total(54, 50, 62, 60), 0);
  const Coverage shadowed = changed([](Text& run) { run.shadows = {{{20, 0}, 0, kBlack}}; });
  // The shadow's offset is scaled too: 20 becomes 40, which moves the box from x 40 to x 80. The
  // tolerance equals one full pixel.
  EXPECT_NEAR(shadowed.total(80, 50, 94, 80), regular.total(), 255);
}

TEST(Images, DecodeOrSayWhyNot) {
  const std::string png = vesk::testing::png_image(3, 2);
  const Bytes file(png.begin(), png.end());
  EXPECT_EQ(cairo_image_surface_get_width(decode_image(file).value().pixels.get()), 3);
  // Twenty bytes end inside the PNG header, before its fields are complete.
  EXPECT_FALSE(decode_image(ByteView(file).first(20)));
  EXPECT_FALSE(decode_image(Bytes(5000, 'x')));
}

TEST(Fonts, ReadsAFamilyStack) {
  // The comma inside the quotes does not split the name, the escapes are undone, and names come
  // back in lower case.
  const std::vector<std::string> names = parse_family_stack(R"("A, \"B\\", Old Standard, serif)");
  EXPECT_THAT(names, ElementsAre("a, \"b\\", "old standard", "serif"));
}

TEST(Fonts, TakesTheBooksFamilyThenTheNearestPinnedStyle) {
  FontSet fonts(std::vector{pinned(TestFont::Tinos), pinned(TestFont::TinosItalic), pinned(TestFont::TinosBold)});
  // The leading space here and the capitals in the stack must not prevent the match.
  fonts.add({.family = " Own"}, *font_bytes(TestFont::Arimo));
  // A file that cannot be read yields no candidate, even though its family is first in the stack.
  fonts.add({.family = "Broken"}, Bytes(100));
  const auto faces = fonts.candidates({.family_stack = "Broken, \"OWN\", serif", .font_weight = 600});
  ASSERT_EQ(faces.size(), 3u);
  EXPECT_EQ(faces[0].face->family_name(), "Arimo");
  EXPECT_EQ(faces[1].face->weight(), 700);
  EXPECT_EQ(faces[2].face->weight(), 400);
  EXPECT_EQ(fonts.candidates({.slant = Slant::Italic})[0].face->slant(), Slant::Italic);
}

// Faces of one weight and slant that serve different ranges are one face: the one listed last is tried first, each
// for its own characters.
TEST(Fonts, TriesTheFacesOfAFamilyByTheirRanges) {
  FontSet fonts(std::vector{pinned(TestFont::Tinos)});
  fonts.add({.family = "Own", .href = "a", .ranges = {{0x900, 0x97F}}}, *font_bytes(TestFont::Arimo));
  fonts.add({.family = "Own", .href = "b", .ranges = {{0x20, 0x20}, {0x41, 0x5A}}}, *font_bytes(TestFont::Cousine));
  const auto faces = fonts.candidates({.family_stack = "Own"});
  ASSERT_EQ(faces.size(), 3u);
  EXPECT_EQ(faces[0].face->family_name(), "Cousine");
  EXPECT_EQ(faces[1].face->family_name(), "Arimo");
  EXPECT_TRUE(faces[0].maps(U'A'));
  EXPECT_FALSE(faces[0].maps(U'a'));  // which the file has
  EXPECT_FALSE(faces[1].maps(U'A'));
  // A face needs both: the character in its declared ranges and a glyph in its file.
  EXPECT_FALSE(faces[1].maps(U'\u0915'));  // which the file lacks
  EXPECT_TRUE(faces[2].maps(U'a'));
}

// A book's face may come packed for the web, and is drawn with the glyphs of the file that it was packed from.
TEST(Fonts, ReadsTheFacesThatBooksPackForTheWeb) {
  const Typeface original(*font_bytes(TestFont::TinosItalic));
  for (const TestFont packed : {TestFont::TinosItalicWoff, TestFont::TinosItalicWoff2}) {
    const Bytes& file = *font_bytes(packed);
    const Typeface face(file);
    EXPECT_EQ(std::tuple(face.family_name(), face.slant(), face.units_per_em()),
              std::tuple("Tinos", Slant::Italic, original.units_per_em()));
    EXPECT_TRUE(face.maps(U'q'));
    EXPECT_FALSE(face.maps(U'0'));
    hb_codepoint_t glyph = 0;
    // The glyph is looked up in each file by itself, so the test does not rely on equal numbering;
    // the advances are comparable because the units per em were found equal.
    ASSERT_TRUE(hb_font_get_nominal_glyph(face.font(), U'q', &glyph));
    hb_codepoint_t original_glyph = 0;
    ASSERT_TRUE(hb_font_get_nominal_glyph(original.font(), U'q', &original_glyph));
    EXPECT_EQ(hb_font_get_glyph_h_advance(face.font(), glyph),
              hb_font_get_glyph_h_advance(original.font(), original_glyph));
    // A truncated file gives a face without glyphs.
    EXPECT_FALSE(Typeface(Bytes(file.begin(), file.begin() + 100)).has_glyphs());
  }
}

TEST(Shaping, KeepsALigatureOnlyWhereItFillsItsRoom) {
  const FontSet fonts(std::vector{pinned(TestFont::NotoSerif)});
  const auto glyphs = [&](const Text& run) { return shape(run, fonts, TextDirection::LeftToRight, "en"); };
  const Glyph ligature = glyphs(text_at("fi", {{0, 0}})).at(0);
  // The ligature's advance in pixels at size 20, the room that the two letters must share for it
  // to be kept.
  const double width =
      hb_font_get_glyph_h_advance(ligature.face->font(), ligature.id) * 20 / ligature.face->units_per_em();
  EXPECT_EQ(glyphs(text_at("fi", {{0, 0}, {1, width / 2}}, width)).size(), 1u);
  // With 15 px for each letter the ligature would leave a gap, so i is drawn by itself at its own
  // cluster.
  EXPECT_EQ(glyphs(text_at("fi", {{0, 0}, {1, 15}}, 30)).at(1).origin, (Point{15, 40}));
}

TEST(Shaping, JoinsAndMirrorsFromRightToLeftInAFallbackFace) {
  const FontSet fonts(std::vector{pinned(TestFont::Tinos), pinned(TestFont::NotoNaskhArabic)});
  // Offsets count UTF-8 bytes: the bracket takes one and each lam two. The x values fall as the
  // text advances.
  const Text run = text_at("(\u0644\u0644", {{0, 50}, {1, 40}, {3, 20}});
  ASSERT_EQ(direction_of(run), TextDirection::RightToLeft);
  const std::vector<Glyph> glyphs = shape(run, fonts, TextDirection::RightToLeft, "ar");
  ASSERT_EQ(glyphs.size(), 3u);
  // In right-to-left text an opening bracket is drawn with the glyph of the closing one.
  EXPECT_EQ(glyphs[0].id, shape(text_at(")", {{0, 0}}), fonts, TextDirection::LeftToRight, "en").at(0).id);
  EXPECT_EQ(glyphs[1].face->family_name(), "Noto Naskh Arabic");
  // The same letter twice, but joined, so its first and last forms differ.
  EXPECT_NE(glyphs[1].id, glyphs[2].id);
  EXPECT_EQ(glyphs[2].origin, (Point{20, 40}));
  // A bracket alone has no direction of its own.
  EXPECT_EQ(direction_of(text_at("(", {{0, 0}})), std::nullopt);
}

}  // namespace
}  // namespace vesk::host
