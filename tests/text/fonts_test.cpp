/*
 * Checks how font files become faces, how a collection groups and matches them, and how a shaper
 * and a cache behave when they are used again. Damaged and unusual fonts are made by changing
 * bytes in a copy of a real one, so the shared test fonts stay as they are. The copy then goes
 * through share to Face::open_all or register_fonts, which return nothing for a file that they
 * refuse. Random damage comes from fixed seeds and can be repeated.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string_view>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/test_fonts.h"
#include "text/face.h"
#include "text/feature_lookup.h"
#include "text/font_collection.h"
#include "text/lru_cache.h"
#include "text/shaper.h"

namespace vesk::text {
namespace {

using testing::font_bytes;
using enum testing::TestFont;

// Where the table directory has the record of a table.
std::size_t record_of(const Bytes& font, std::string_view name) { return as_text(font).find(name); }

// The new name is written over the old tag, so both must have the same length. The table stays in
// the file, but a reader no longer finds it under its usual name.
Bytes with_table_renamed(std::string_view name, std::string_view new_name) {
  Bytes font = *font_bytes(Tinos);
  std::ranges::copy(new_name, font.begin() + record_of(font, name));
  return font;
}

// field is a byte offset inside the table. A directory record holds tag, checksum, offset and
// length, four bytes each, so the table's offset is read at 8.
void set_field(Bytes& font, std::string_view table, std::size_t field, std::uint16_t value) {
  const std::size_t at = FontTable(font).u32(record_of(font, table) + 8) + field;
  font[at] = static_cast<std::uint8_t>(value >> 8);
  font[at + 1] = static_cast<std::uint8_t>(value);
}

// Writes the low 16 bits of each value, high byte first. A four-byte tag is therefore passed
// twice, first shifted right by 16 and then as it is.
Bytes words(std::initializer_list<std::uint32_t> values) {
  Bytes bytes;
  for (const std::uint32_t value : values) {
    bytes.insert(bytes.end(), {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
  }
  return bytes;
}

TEST(Face, ReadsItsTables) {
  const auto faces = Face::open_all(font_bytes(Tinos));
  ASSERT_EQ(faces.size(), 1U);
  const Face& face = *faces[0];
  EXPECT_EQ(face.metrics().units_per_em, 2048);
  EXPECT_EQ(face.metrics().line.ascender, 1825);
  EXPECT_EQ(face.metrics().line.descender, -443);
  EXPECT_EQ(face.metrics().line.line_gap, 87);
  EXPECT_EQ(face.metrics().x_height, 940);
  EXPECT_EQ(face.advance(face.glyph(U'0').value()), 1024);
  EXPECT_EQ(face.advance(60000), std::nullopt);
  EXPECT_FALSE(face.maps(U'漢'));
  EXPECT_FALSE(face.has_halt());
}

TEST(Face, TakesTheTypographicMetricsWhenTheFontAsksForIt) {
  Bytes font = *font_bytes(Tinos);
  // Byte 68 of OS/2 is the typographic ascender and byte 62 starts the selection flags. Setting
  // the ascender alone leaves 1825 in force; bit 7 of the flags switches the face to 1500.
  set_field(font, "OS/2", 68, 1500);
  EXPECT_EQ(Face::open_all(share(font)).at(0)->metrics().line.ascender, 1825);
  set_field(font, "OS/2", 62, 1 << 7);
  EXPECT_EQ(Face::open_all(share(font)).at(0)->metrics().line.ascender, 1500);
}

TEST(Face, KnowsWhatHaltAdjusts) {
  const auto faces = Face::open_all(font_bytes(NotoSerifCjk));
  ASSERT_EQ(faces.size(), 5U);
  EXPECT_TRUE(faces[0]->has_halt());
  EXPECT_TRUE(faces[0]->halt_covers(U'「'));
  EXPECT_FALSE(faces[0]->halt_covers(U'漢'));
}

TEST(Face, AnUnreadableLookupMayAdjustAnything) {
  // Each offset counts from the start of the structure that holds it: the feature list is at 10,
  // the lookup list at 24, the lookup at 24 + 4 = 28 and its subtable at 28 + 8 = 36. A word added
  // or removed shifts what follows, and the offsets must change with it.
  const auto gpos = [](std::uint32_t lookup_type, std::uint32_t lookup_index) {
    return words({1,
                  0,
                  0,
                  10,
                  24,  // header
                  1,
                  tag("halt") >> 16,
                  tag("halt"),
                  8,
                  0,
                  1,
                  lookup_index,  // features
                  1,
                  4,
                  lookup_type,
                  0,
                  1,
                  8,  // lookups
                  1,
                  6,
                  0,
                  2,
                  1,
                  5,
                  7,
                  0});  // glyphs 5 to 7
  };
  const Bytes whole = gpos(1, 0);
  // The low 16 bits of 65536 + 6 are 6, a covered glyph, so an id cut to 16 bits would match
  // wrongly.
  for (const std::uint32_t glyph : {4, 5, 7, 8, 65536 + 6}) {
    EXPECT_EQ(may_adjust_glyph(FontTable(whole), tag("halt"), glyph), glyph == 5 || glyph == 7) << glyph;
  }
  // These are a lookup type that does not suit the subtable, an index past the only lookup, a
  // table that ends inside the subtable, and no table. The intact table denies glyph 8, so true
  // here means that the answer could not be read.
  for (const Bytes& odd : {gpos(9, 0), gpos(1, 1), Bytes(whole.begin(), whole.begin() + 38), Bytes()}) {
    EXPECT_TRUE(may_adjust_glyph(FontTable(odd), tag("halt"), 8));
  }
}

TEST(Face, DefectiveFontsAreNamedAndSkipped) {
  Bytes no_em = *font_bytes(Tinos);
  set_field(no_em, "head", 18, 0);
  // A font without cmap can still be parsed but maps no characters, which is why its defect is a
  // different one.
  const struct {
    std::string_view why;
    Bytes font;
    FaceDefect defect;
  } cases[] = {
      {"empty", {}, FaceDefect::Unparseable},
      {"junk", to_bytes("this is no font at all"), FaceDefect::Unparseable},
      {"cut short", Bytes(no_em.begin(), no_em.begin() + 300), FaceDefect::Unparseable},
      {"no units per em", no_em, FaceDefect::Unparseable},
      {"no head", with_table_renamed("head", "heac"), FaceDefect::Unparseable},
      {"no maxp", with_table_renamed("maxp", "maxq"), FaceDefect::Unparseable},
      {"no hhea", with_table_renamed("hhea", "hheb"), FaceDefect::Unparseable},
      {"no cmap", with_table_renamed("cmap", "cmaq"), FaceDefect::Unshapeable},
  };
  for (const auto& [why, font, defect] : cases) {
    EXPECT_EQ(check_static_face(font), defect) << why;
    EXPECT_TRUE(FontCollection().register_fonts(share(font), "Broken").empty()) << why;
  }
  EXPECT_EQ(check_static_face(*font_bytes(NotoSerifCjk)), std::nullopt);

  // The static font passes for a variable one once its fpgm table is called fvar and claims one
  // axis, at byte 16. set_field finds the table by the new name.
  Bytes variable = with_table_renamed("fpgm", "fvar");
  set_field(variable, "fvar", 4, 16);
  set_field(variable, "fvar", 8, 1);
  EXPECT_EQ(check_static_face(variable), FaceDefect::Variable);
}

// The letters of the web fonts keep the glyphs of the face that they were made from.
TEST(Face, OpensTheFontsThatBooksPackForTheWeb) {
  const auto original = Face::open_all(font_bytes(TinosItalic));
  ASSERT_EQ(original.size(), 1U);
  for (const auto font : {TinosItalicWoff, TinosItalicWoff2}) {
    SCOPED_TRACE(testing::font_path(font));
    const auto faces = Face::open_all(font_bytes(font));
    ASSERT_EQ(faces.size(), 1U);
    const Face& face = *faces[0];
    EXPECT_EQ(face.family_name(), "Tinos");
    EXPECT_EQ(face.attributes().style.slant, Slant::Italic);
    EXPECT_EQ(face.metrics().units_per_em, original[0]->metrics().units_per_em);
    EXPECT_EQ(face.metrics().line.ascender, original[0]->metrics().line.ascender);
    // Each face looks up its own glyph for the character, so the glyph ids need not agree between
    // the files.
    for (const char32_t c : std::u32string_view(U"aqzAQZ ,.")) {
      EXPECT_EQ(face.advance(face.glyph(c).value()), original[0]->advance(original[0]->glyph(c).value()))
          << static_cast<std::uint32_t>(c);
    }
    EXPECT_FALSE(face.maps(U'0'));
  }
  EXPECT_EQ(Face::open_all(font_bytes(NotoSerifCjkOtf)).at(0)->family_name(), "Noto Serif CJK JP");
}

// WOFF 1.0 keeps, for each table, its offset, its packed and its unpacked length from byte 44 on, 20 bytes apart.
Bytes with_woff_entry(std::size_t table, std::size_t field, std::uint32_t value) {
  Bytes font = *font_bytes(TinosItalicWoff);
  // An entry starts with its four-byte tag, so field 4 is the offset, 8 the packed length and 12
  // the unpacked one.
  const std::size_t at = 44 + table * 20 + field;
  for (int i = 0; i < 4; ++i) font[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
  return font;
}

TEST(Face, DamagedWebFontsOpenNoFace) {
  const Bytes& woff = *font_bytes(TinosItalicWoff);
  const Bytes& woff2 = *font_bytes(TinosItalicWoff2);
  // The packed length of table 0, from which two wrong unpacked lengths are made. A table that
  // does not shrink is stored with equal lengths, so an unpacked length below the packed one is
  // not valid.
  const std::uint32_t packed = FontTable(woff).u32(44 + 8);
  const struct {
    std::string_view why;
    Bytes font;
  } cases[] = {
      {"a WOFF signature alone", to_bytes("wOFF")},
      {"a WOFF cut short", Bytes(woff.begin(), woff.begin() + std::ssize(woff) / 2)},
      {"a WOFF table that lies past the end", with_woff_entry(0, 4, static_cast<std::uint32_t>(woff.size()))},
      {"a WOFF table that unpacks to less than it says", with_woff_entry(0, 12, packed + 1000)},
      {"a WOFF table that packs to more than it holds", with_woff_entry(0, 12, packed - 1)},
      {"a WOFF table larger than any font of a book", with_woff_entry(0, 12, 0xFFFF'FFFF)},
      {"a WOFF2 signature alone", to_bytes("wOF2")},
      {"a WOFF2 cut short", Bytes(woff2.begin(), woff2.begin() + std::ssize(woff2) / 2)},
  };
  for (const auto& [why, font] : cases) {
    EXPECT_THAT(Face::open_all(share(font)), ::testing::IsEmpty()) << why;
    EXPECT_TRUE(FontCollection().register_fonts(share(font), "Broken").empty()) << why;
  }
}

// The test's WOFF2 file with bytes set, and others put in at `insert_at`; its length field follows its size. Its table
// directory runs from byte 48 to 83: glyf's entry is at 61, loca's at 66 and hmtx's at 73 ("03 81 60", untransformed).
Bytes edited_woff2(std::initializer_list<std::pair<std::size_t, std::uint8_t>> edits, std::size_t insert_at = 0,
                   std::initializer_list<std::uint8_t> inserted = {}, std::size_t grow = 0) {
  Bytes font = *font_bytes(TinosItalicWoff2);
  // The edits come before the insertion, so their positions count in the file as it is stored.
  for (const auto& [at, value] : edits) font.at(at) = value;
  font.insert(font.begin() + static_cast<std::ptrdiff_t>(insert_at), inserted.begin(), inserted.end());
  font.resize(font.size() + grow);
  const auto length = static_cast<std::uint32_t>(font.size());
  // The length is written last, when the size is final, so that a file is refused for the damage
  // under test and not for its length.
  for (int i = 0; i < 4; ++i) font[8 + i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
  return font;
}

// The decoder would have reported each of these on the standard error stream, which is the host's.
TEST(Face, DamagedWoff2FilesAreRefusedInSilence) {
  // Bytes 20 to 23 hold the packed size: changing the first shifts it by millions, changing the
  // last by less than 256. A transformed hmtx has a second length in its entry, hence the two
  // bytes inserted at 74; two more at the end make the growth four.
  const struct {
    std::string_view why;
    Bytes font;
  } cases[] = {
      {"a packed stream that runs past the end", edited_woff2({{20, 0xF6}})},
      {"a packed stream whose padding runs past the end", edited_woff2({{23, 0x2A}}, 0, {}, 2)},
      {"tables that would unpack a hundredfold", edited_woff2({{65, 198}})},
      {"a loca without its glyf", edited_woff2({{66, 0x81}})},
      {"a glyf transformed and its loca not", edited_woff2({{59, 75}})},
      {"a transformed hmtx with flags that mean nothing", edited_woff2({{73, 0x43}}, 74, {0x81, 0x60}, 2)},
      {"an empty glyph with a bounding box", edited_woff2({{1872, 189}})},
      {"a WOFF2 cut short", Bytes(font_bytes(TinosItalicWoff2)->begin(), font_bytes(TinosItalicWoff2)->begin() + 2000)},
  };
  ::testing::internal::CaptureStderr();
  // The files were made before the capture began, so it catches only what opening them prints.
  for (const auto& [why, font] : cases) EXPECT_THAT(Face::open_all(share(font)), ::testing::IsEmpty()) << why;
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

  // Rewriting the length field alone spoils nothing.
  EXPECT_EQ(Face::open_all(share(edited_woff2({}))).size(), 1U);
}

TEST(Face, DamagedFontsShapeWithinTheText) {
  const std::u32string_view text = U"السَّلَامُ عليكم";
  std::mt19937 random(1);
  int shaped = 0;
  for (int round = 0; round < 60; ++round) {
    Bytes font = *font_bytes(NotoNaskhArabic);
    // In an assignment the right side is evaluated first, so the order of the two draws, and with
    // it the damage, is the same with every compiler.
    for (int flips = 0; flips < 2000; ++flips) font[random() % font.size()] = static_cast<std::uint8_t>(random());
    for (const auto& face : Face::open_all(share(std::move(font)))) {
      face->family_name();
      face->halt_covers(text[0]);
      Shaper shaper;
      const ShapeOptions options{Direction::RightToLeft, properties(text[0]).script};
      // The cluster is an index into the text, and a caller that looks up the character by it must
      // stay within bounds.
      for (const ShapedGlyph& glyph : shaper.shape(*face, text, options)) ASSERT_LT(glyph.cluster, text.size());
      ++shaped;
    }
  }
  // If no damaged font opened, the loops would check nothing, so more than 30 faces must have been
  // shaped.
  EXPECT_GT(shaped, 30);
}

TEST(Face, DamagedWebFontsShapeWithinTheText) {
  const std::u32string_view text = U"A quiet, plain line.";
  std::mt19937 random(1);
  for (const auto packed : {TinosItalicWoff, TinosItalicWoff2}) {
    for (int round = 0; round < 100; ++round) {
      Bytes font = *font_bytes(packed);
      for (int flips = 0; flips < 1 + round % 8; ++flips) {
        font[random() % font.size()] = static_cast<std::uint8_t>(random());
      }
      for (const auto& face : Face::open_all(share(std::move(font)))) {
        Shaper shaper;
        for (const ShapedGlyph& glyph : shaper.shape(*face, text, {})) ASSERT_LT(glyph.cluster, text.size());
      }
    }
  }
}

TEST(Shaper, ForgetsWhatItShapedBefore) {
  const auto tinos = Face::open_all(font_bytes(Tinos));
  const auto arimo = Face::open_all(font_bytes(Arimo));
  const FontFeature kerning[] = {{tag("kern"), 0}, {tag("kern"), 1}};
  const ShapeOptions variants[] = {{},
                                   {.direction = Direction::RightToLeft},
                                   {.script = properties(U'א').script},
                                   {.features = std::span(kerning).first(1)},
                                   {.features = std::span(kerning).last(1)},
                                   {.features = kerning}};
  const auto shape = [](Shaper& shaper, const Face& face, std::u32string_view text, const ShapeOptions& options) {
    std::vector<std::pair<GlyphId, std::int32_t>> glyphs;
    for (const ShapedGlyph& glyph : shaper.shape(face, text, options)) glyphs.emplace_back(glyph.id, glyph.advance);
    return glyphs;
  };
  Shaper used;
  for (const Face* face : {tinos.at(0).get(), arimo.at(0).get(), tinos.at(0).get()}) {
    // The second text is shorter than the first, so glyphs left over from the longer one would
    // show in its result.
    for (const std::u32string_view text : {U"(AV", U"(A", U"(AVAVAVA", U"(AVAVAVAV"}) {
      for (const ShapeOptions& options : variants) {
        Shaper fresh;
        EXPECT_EQ(shape(used, *face, text, options), shape(fresh, *face, text, options));
      }
    }
  }
}

TEST(FontCollection, GroupsFacesIntoFamilies) {
  FontCollection fonts;
  const FamilyId tinos = fonts.register_fonts(font_bytes(Tinos)).at(0);
  EXPECT_EQ(fonts.register_fonts(font_bytes(TinosBold)), std::vector{tinos});
  EXPECT_EQ(fonts.family_by_name("tINOS"), tinos);
  for (const auto font : {Arimo, IpaexMincho, NotoNaskhArabic, NotoSerif, NotoSerifCjk}) {
    EXPECT_EQ(fonts.family_name(fonts.register_fonts(font_bytes(font)).at(0)), font_family(font));
  }

  // A given name replaces those in the file: its five faces form one family, and their own name
  // finds nothing.
  FontCollection renamed;
  const auto families = renamed.register_fonts(font_bytes(NotoSerifCjk), "Body \"Text\"");
  ASSERT_EQ(families.size(), 1U);
  EXPECT_EQ(renamed.family_by_name("Body \"Text\""), families[0]);
  EXPECT_EQ(renamed.family_by_name(font_family(NotoSerifCjk)), std::nullopt);
}

TEST(FontCollection, MatchesWidthThenStyleThenWeight) {
  const FontStyle italic{Slant::Italic};
  const FontAttributes faces[] = {
      {.weight = 300}, {.weight = 500}, {.weight = 800}, {1, italic, 700}, {0.75F, {}, 400}};
  FontCollection fonts;
  for (const FontAttributes& face : faces) {
    Bytes font = *font_bytes(Tinos);
    // Bytes 4, 6 and 62 of OS/2 start the weight, the width class and the style flags. Class 5 is
    // the normal width and 3 is 75 percent; bit 0 of the flags means italic.
    set_field(font, "OS/2", 4, static_cast<std::uint16_t>(face.weight));
    set_field(font, "OS/2", 6, face.width == 1 ? 5 : 3);
    set_field(font, "OS/2", 62, face.style == italic ? 1 : 0);
    fonts.register_fonts(share(std::move(font)));
  }
  // A wish for 400 tries 500 before anything lighter, while 399 goes to the lighter face and 501
  // to the heavier. Style beats weight, so italic 400 gets the italic at 700. Width beats both:
  // 0.9 takes the narrower 0.75 although 1 is nearer, and that upright 400 face then needs
  // emboldening and a slant.
  const struct {
    FontAttributes wanted;
    std::size_t face;
    Synthesis synthesis = {};
  } cases[] = {
      {{.weight = 400}, 1},
      {{.weight = 399}, 0},
      {{.weight = 100}, 0},
      {{.weight = 501}, 2},
      {{.weight = 900}, 2},
      {{1, italic, 400}, 3},
      {{1, {Slant::Oblique}, 700}, 3},
      {{0.9F, italic, 700}, 4, {true, 14}},
      {{1.5F, {}, 400}, 1},
  };
  for (const auto& [wanted, face, synthesis] : cases) {
    const Face& match = fonts.match(*fonts.family_by_name("Tinos"), wanted);
    EXPECT_EQ(match.attributes(), faces[face]) << wanted.width << " " << wanted.weight;
    // Synthesis makes up for what the match lacks: an italic face serves an oblique wish without
    // it, and 800 serves 900.
    EXPECT_EQ(synthesis_for(match, wanted), synthesis);
  }
}

// Rules alike but for their ranges make one composite face, tried from the rule declared last; a rule alike in its
// ranges too hides the earlier one.
TEST(FontCollection, ComposesFacesThatServeDifferentCharacters) {
  const auto ranges = [](std::vector<CodePointRange> list) { return DeclaredAttributes{.ranges = std::move(list)}; };
  FontCollection fonts;
  const FamilyId book = fonts.register_fonts(font_bytes(Tinos), "Book", ranges({{0x900, 0x97F}})).at(0);
  fonts.register_fonts(font_bytes(Arimo), "Book", ranges({{0, 0xFF}}));
  fonts.register_fonts(font_bytes(Cousine), "Book");
  fonts.register_fonts(font_bytes(NotoSerif), "Book", ranges({{0, 0xFF}}));
  fonts.register_fonts(font_bytes(TinosBold), "Book", {.weight = 700});
  std::vector<std::string> regular;
  // Arimo is absent because Noto Serif was declared later with the same range. Tinos was declared
  // first and so comes last, and the bold face belongs to another weight.
  for (const Face* face : fonts.matches(book, {})) regular.push_back(face->family_name());
  EXPECT_THAT(regular, ::testing::ElementsAre("Noto Serif", "Cousine", "Tinos"));
  EXPECT_EQ(fonts.matches(book, {.weight = 700}).size(), 1U);
  const Face& devanagari = *fonts.matches(book, {}).back();
  EXPECT_FALSE(devanagari.maps(U'a'));
  EXPECT_TRUE(devanagari.glyph(U'a'));  // which the file has
}

TEST(LruCache, EvictsTheLeastRecentlyUsed) {
  LruCache<char, char, 3> cache;
  std::string made;
  // a, b and c fill the three places. The hit on a leaves b the oldest, so d evicts b. After hits
  // on a and c the oldest is d, which goes when b is made again, so made reads a, b, c, d, b.
  for (const char key : std::string_view("abcadacb")) {
    EXPECT_EQ(cache.entry(key, [&] { return (made += key).back(); }), key);
  }
  EXPECT_EQ(made, "abcdb");
}

}  // namespace
}  // namespace vesk::text
