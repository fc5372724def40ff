// A host draws every text record in the face that measured it: the record's family stack and the artifact's font list
// lead a host that follows docs/hosting.md to that face, whatever the book calls it.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>
#include <hb.h>

#include "api/host_shaping.h"
#include "api/session.h"
#include "support/test_fonts.h"

namespace vesk::host {
namespace {

using testing::font_bytes;
using enum testing::TestFont;

constexpr std::string_view kLine = "Wide words measured in one face";

std::string names_of(std::string_view first, int count) {
  std::string names(first);
  for (int i = 1; i < count; ++i) names += fmt::format(", n{}", i);
  return names;
}

std::string shadows_of(int count) {
  std::string shadows = "1px 1px red";
  for (int i = 1; i < count; ++i) shadows += ", 1px 1px red";
  return shadows;
}

// Whether the clusters stand as far apart as the face's glyphs advance when the record is shaped as one run.
bool measured_in(const Text& run, const HostFaces::Face& face) {
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf8(buffer, run.text.data(), static_cast<int>(run.text.size()), 0, -1);
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(face.font, buffer, nullptr, 0);
  const bool right_to_left = hb_buffer_get_direction(buffer) == HB_DIRECTION_RTL;
  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  const double scale = run.font_size / hb_face_get_upem(hb_font_get_face(face.font));
  // The advance of each of the record's clusters: of the glyphs whose characters begin in it.
  std::vector<double> advances(run.clusters.size());
  for (unsigned i = 0; i < count; ++i) {
    const auto holder = std::ranges::upper_bound(run.clusters, infos[i].cluster, {}, &Cluster::offset);
    if (holder != run.clusters.begin()) advances[holder - run.clusters.begin() - 1] += positions[i].x_advance * scale;
  }
  hb_buffer_destroy(buffer);
  for (std::size_t i = 0; i + 1 < run.clusters.size(); ++i) {
    const double step = run.clusters[i + 1].origin.x - run.clusters[i].origin.x;
    if (std::abs(right_to_left ? -step - advances[i + 1] : step - advances[i]) > 0.01) return false;
  }
  return true;
}

// Each book sets the line in one face, which it names in its own way; the pinned faces are Tinos and the others.
TEST(DrawnFaces, AreTheFacesThatMeasuredTheText) {
  // Tinos comes first, so that no other face is taken because it leads the pinned ones.
  const PinnedFace tinos(*font_bytes(Tinos), FontRole::Serif, "en");
  const PinnedFace mincho(*font_bytes(IpaexMincho), FontRole::Serif, "ja");
  const PinnedFace arimo(*font_bytes(Arimo), FontRole::SansSerif);
  const PinnedFace cousine(*font_bytes(Cousine), FontRole::Monospace);
  const PinnedFace cjk(*font_bytes(NotoSerifCjk), FontRole::Serif, "ja");
  const std::vector<PinnedFace> four = {tinos, mincho, arimo, cousine};
  const std::vector<PinnedFace> two = {tinos, cjk};
  const std::vector<PinnedFace> arabic = {tinos, PinnedFace(*font_bytes(NotoNaskhArabic), FontRole::Serif, "ar")};
  const std::string kArabicSize = "p { font-size: 40px }";
  const auto rule = [](std::string_view family, std::string_view file, std::string_view more = "") {
    return fmt::format("@font-face {{ font-family: {}; src: url({}); {} }}", family, file, more);
  };
  const struct {
    std::string why;
    const std::vector<PinnedFace>& pinned;
    std::string css;
    testing::TestFont face;
    std::string_view paragraph = kLine;
  } cases[] = {
      {"a pinned face's family", four, "p { font-family: Cousine, serif }", Cousine},
      {"quoted", four, "p { font-family: 'Cousine' }", Cousine},
      {"in lower case", four, "p { font-family: cousine, serif }", Cousine},
      {"a sans-serif face's", four, "p { font-family: Arimo }", Arimo},
      {"a Japanese face's", four, "p { font-family: IPAexMincho, serif }", IpaexMincho},
      {"one of a collection", two, "p { font-family: 'Noto Serif CJK JP' }", NotoSerifCjk},
      {"after one that is missing", four, "p { font-family: Gone, COUSINE, serif }", Cousine},
      {"a book's own", four, rule("Book", "c.ttf") + "p { font-family: Book }", Arimo},
      {"a book's own in ASCII upper case", four, rule("Book", "c.ttf") + "p { font-family: BOOK }", Arimo},
      {"with a capital umlaut", four, rule("'Schrift Ü'", "c.ttf") + "p { font-family: 'schrift ü' }", Arimo},
      {"with a small umlaut", four, rule("'schrift ü'", "c.ttf") + "p { font-family: 'SCHRIFT Ü' }", Arimo},
      {"in Cyrillic", four, rule("'Шрифт'", "c.ttf") + "p { font-family: 'шрифт' }", Arimo},
      {"with an acute", four, rule("'Écrit'", "c.ttf") + "p { font-family: 'écrit' }", Arimo},
      {"with a title-case digraph", four, rule("'ǅ'", "c.ttf") + "p { font-family: 'ǆ' }", Arimo},
      {"with the Kelvin sign", four, rule("'\u212A'", "c.ttf") + "p { font-family: k }", Arimo},
      {"spelt two ways by two rules", four,
       rule("'Schrift Ü'", "c.ttf") + rule("'schrift ü'", "b.ttf", "font-weight: bold") +
           "p { font-family: 'SCHRIFT ü' }",
       Arimo},
      {"of faces that differ in width", four,
       rule("Book", "r.ttf", "font-stretch: condensed") + rule("Book", "c.ttf") + "p { font-family: Book }", Arimo},
      {"of faces that differ in width, the normal first", four,
       rule("Book", "c.ttf") + rule("Book", "r.ttf", "font-stretch: 50%") + "p { font-family: Book }", Arimo},
      {"of faces that are all narrow", four,
       rule("Book", "c.ttf", "font-stretch: 75%") + rule("Book", "r.ttf", "font-stretch: 50%") +
           "p { font-family: Book }",
       Arimo},
      {"among 257 names", four, rule("Book", "c.ttf") + "p { font-family: " + names_of("Book", 257) + " }", Arimo},
      {"with 257 shadows", four,
       rule("Book", "c.ttf") + "p { font-family: Book; text-shadow: " + shadows_of(257) + " }", Arimo},
      // An element inside an Arabic word parts its records, whose letters stay joined.
      {"an Arabic word with a span", arabic, kArabicSize, NotoNaskhArabic, "<p dir=\"rtl\">كل<span>م</span>ة</p>"},
      {"a coloured span", arabic, kArabicSize, NotoNaskhArabic,
       "<p dir=\"rtl\">كل<span style=\"color: red\">م</span>ة</p>"},
      {"a link", arabic, kArabicSize, NotoNaskhArabic, "<p dir=\"rtl\">كل<a href=\"#x\">م</a>ة</p>"},
      {"an underline", arabic, kArabicSize, NotoNaskhArabic, "<p dir=\"rtl\">كل<u>م</u>ة</p>"},
      {"a background", arabic, kArabicSize, NotoNaskhArabic,
       "<p dir=\"rtl\">كل<span style=\"background: yellow\">م</span>ة</p>"},
      {"a bold letter", arabic, kArabicSize, NotoNaskhArabic, "<p dir=\"rtl\">كل<b>م</b>ة</p>"},
      {"an italic letter", arabic, kArabicSize, NotoNaskhArabic, "<p dir=\"rtl\">كل<i>م</i>ة</p>"},
      {"the last letter emphasised", arabic, kArabicSize, NotoNaskhArabic, "<p dir=\"rtl\">كلم<em>ة</em> كلمة</p>"},
  };
  for (const auto& [why, pinned, css, face, paragraph] : cases) {
    SCOPED_TRACE(why);
    const auto book =
        testing::BookBuilder()
            .resource("c.ttf", "font/ttf", *font_bytes(Arimo))
            .resource("r.ttf", "font/ttf", *font_bytes(Tinos))
            .resource("b.ttf", "font/ttf", *font_bytes(TinosBold))
            .stylesheet("a.css", "p { margin: 0; font-size: 20px } " + css)
            .chapter("a.xhtml", paragraph == kLine ? fmt::format("<p>{}</p>", kLine) : std::string(paragraph))
            .build();
    BookReader reader = ok(BookReader::open(book, pinned, small_page()));
    HostFaces faces(pinned);
    faces.add_fonts(reader.visible(), [&](const ResourceRef& font) { return reader.fetch(font); });
    const ByteView expected = *font_bytes(face);
    std::size_t records = 0;
    for (const Primitive& primitive : ok(decode_display_list(reader.visible().display_list)).primitives) {
      const auto* run = std::get_if<Text>(&primitive);
      if (run == nullptr || run->text.find_first_not_of(' ') == std::string::npos) continue;
      ++records;
      for (const Cluster& cluster : run->clusters) {
        const HostFaces::Face* drawn = faces.pick_at(*run, cluster.offset).first;
        ASSERT_NE(drawn, nullptr) << run->text << " in " << run->family_stack;
        EXPECT_TRUE(std::ranges::equal(drawn->file, expected))
            << run->text << " drawn in " << drawn->name << " by " << run->family_stack;
        EXPECT_TRUE(measured_in(*run, *drawn)) << run->text << " not measured in " << drawn->name;
      }
    }
    EXPECT_GT(records, 0U);
    EXPECT_THAT(cramped_clusters(reader.visible(), faces), ::testing::IsEmpty());
  }
}

}  // namespace
}  // namespace vesk::host
