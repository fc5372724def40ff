// A host draws every text record in the face that measured it: the record's family stack and the artifact's font list
// lead a host that follows docs/hosting.md to that face, whatever the book calls it.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>
#include <hb.h>

#include "api/host_shaping.h"
#include "api/session.h"
#include "base/utf8.h"
#include "support/test_fonts.h"

namespace vesk::host {
namespace {

using testing::font_bytes;
using enum testing::TestFont;

// The loop over the cases compares paragraphs with this text: a paragraph equal to it is wrapped
// in a `p` element, and any other is taken as markup that brings its own.
constexpr std::string_view kLine = "Wide words measured in one face";
// Two scripts in one paragraph, so that one family can need two faces for one line.
constexpr std::string_view kDevanagari = "<p>Namaste नमस्ते</p>";
// Both ends belong to the range, as the check of each cluster compares with `>=` and `<=`.
constexpr std::pair<char32_t, char32_t> kDevanagariBlock = {0x900, 0x97F};

// `count` takes in the first name: `names_of("Book", 3)` gives "Book, n1, n2", and a count of 1 or
// less gives "Book" alone. Only the first name is declared by the case that uses this.
std::string names_of(std::string_view first, int count) {
  std::string names(first);
  for (int i = 1; i < count; ++i) names += fmt::format(", n{}", i);
  return names;
}

// As with the names, `count` takes in the first shadow, so a count below 1 still gives one.
std::string shadows_of(int count) {
  std::string shadows = "1px 1px red";
  for (int i = 1; i < count; ++i) shadows += ", 1px 1px red";
  return shadows;
}

// Whether the clusters from `begin` to `end` stand as far apart as the face's glyphs advance when they are shaped as
// one run, as a host shapes a stretch of one face.
bool measured_in(const Text& run, std::size_t begin, std::size_t end, const HostFaces::Face& face) {
  // Offsets count bytes of the UTF-8 text. `begin` must be the index of a cluster, while `end` may
  // be one past the last.
  const std::uint32_t from = run.clusters[begin].offset;
  // After the last cluster there is no next offset to read, so the stretch then runs to the end of
  // the text.
  const std::size_t to = end < run.clusters.size() ? run.clusters[end].offset : run.text.size();
  hb_buffer_t* buffer = hb_buffer_create();
  // HarfBuzz gets the whole text and the bounds of the stretch within it. It thus sees the letters
  // on either side, and an Arabic letter at an edge takes its joined form; passing the stretch
  // alone would lose that. The glyphs' cluster values also count from the start of the whole text,
  // as the record's offsets do.
  hb_buffer_add_utf8(buffer, run.text.data(), static_cast<int>(run.text.size()), from, static_cast<int>(to - from));
  // Script and direction come from the characters just added, so this has to follow the adding and
  // precede the shaping.
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(face.font, buffer, nullptr, 0);
  const bool right_to_left = hb_buffer_get_direction(buffer) == HB_DIRECTION_RTL;
  unsigned count = 0;
  // Both arrays belong to the buffer and are gone once it is destroyed.
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  // Turns font units into the record's units: at a font size of 20 and 2048 units per em, an
  // advance of 1024 becomes 10. This relies on the font having HarfBuzz's default scale, the
  // face's units per em.
  const double scale = run.font_size / hb_face_get_upem(hb_font_get_face(face.font));
  // The advance of each of the record's clusters: of the glyphs whose characters begin in it. The shaper may join
  // clusters, as a Devanagari conjunct joins its letters, and the record then shares their advance among them.
  std::vector<double> advances(run.clusters.size());
  // Kept apart from the advances, since a cluster may have glyphs whose advances add up to 0 and
  // still be one to measure to.
  std::vector<bool> has_glyphs(run.clusters.size());
  for (unsigned i = 0; i < count; ++i) {
    // Finds the first cluster that begins after the glyph's character; the one before it holds the
    // glyph. With offsets 0, 3 and 6, a glyph at 4 finds index 2 and so counts for cluster 1. The
    // offsets must ascend, in right-to-left text too.
    const auto holder = std::ranges::upper_bound(run.clusters, infos[i].cluster, {}, &Cluster::offset);
    // A glyph before the first cluster has no holder, and the index below would fall before the
    // start of the vectors.
    if (holder == run.clusters.begin()) continue;
    // Summed, as one cluster may have several glyphs, such as a letter and its mark.
    advances[holder - run.clusters.begin() - 1] += positions[i].x_advance * scale;
    has_glyphs[holder - run.clusters.begin() - 1] = true;
  }
  // What is needed has been copied into the vectors by now, and freeing it here covers each of the
  // returns below.
  hb_buffer_destroy(buffer);
  for (std::size_t i = begin; i < end;) {
    // Clusters without glyphs of their own are passed over, and the step is measured across the
    // group. If one conjunct covers clusters 2 and 3, its advance is all in 2, and the step from 2
    // to 4 is what must match.
    std::size_t next = i + 1;
    while (next < end && !has_glyphs[next]) ++next;
    // The record's last cluster has no origin after it to measure to, so its advance goes
    // unchecked.
    if (next == run.clusters.size()) break;
    const double step = run.clusters[next].origin.x - run.clusters[i].origin.x;
    // Origins are left edges. Rightwards, the step is the advance of what is left behind.
    // Leftwards, it is that of the cluster reached: with advances 10 and then 8, the origins are
    // at 8 and 0, and the step of -8 matches the second.
    const double advance = right_to_left ? advances[next] : std::accumulate(&advances[i], &advances[next], 0.0);
    if (std::abs((right_to_left ? -step : step) - advance) > 0.01) return false;
    i = next;
  }
  // A stretch that is only the record's last cluster gets here with nothing compared.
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
  // Follows the book's own 20px rule for `p` in the same sheet and, being as specific, overrides
  // it.
  const std::string kArabicSize = "p { font-size: 40px }";
  // The family goes in as written, so a name with a space must bring its quotes. `more` holds
  // further descriptors, parted by semicolons: `rule("Book", "b.ttf", "font-weight: bold")` gives
  // `@font-face { font-family: Book; src: url(b.ttf); font-weight: bold }`.
  const auto rule = [](std::string_view family, std::string_view file, std::string_view more = "") {
    return fmt::format("@font-face {{ font-family: {}; src: url({}); {} }}", family, file, more);
  };
  const struct {
    std::string why;
    // A reference, so the set of faces must outlive the table.
    const std::vector<PinnedFace>& pinned;
    std::string css;
    // The file expected for each character outside `others`.
    testing::TestFont face;
    std::string_view paragraph = kLine;
    // The characters that are set in another face, and that face.
    std::pair<char32_t, char32_t> others = {1, 0};
    // Not consulted under the default range of {1, 0}, which holds no character; a case that sets
    // `others` has to name this too.
    testing::TestFont other_face = face;
  } cases[] = {
      {"a pinned face's family", four, "p { font-family: Cousine, serif }", Cousine},
      {"quoted", four, "p { font-family: 'Cousine' }", Cousine},
      {"in lower case", four, "p { font-family: cousine, serif }", Cousine},
      {"a sans-serif face's", four, "p { font-family: Arimo }", Arimo},
      {"a Japanese face's", four, "p { font-family: IPAexMincho, serif }", IpaexMincho},
      {"one of a collection", two, "p { font-family: 'Noto Serif CJK JP' }", NotoSerifCjk},
      {"after one that is missing", four, "p { font-family: Gone, COUSINE, serif }", Cousine},
      {"a book's own", four, rule("Book", "c.ttf") + "p { font-family: Book }", Arimo},
      {"a book's own of a pinned face's name", four, rule("Tinos", "c.ttf") + "p { font-family: Tinos }", Arimo},
      {"a book's own of a pinned face's name, only bold", four,
       rule("cousine", "b.ttf", "font-weight: bold") + "p { font-family: Cousine }", TinosBold},
      {"a generic family beside a book's face of a pinned face's name", four,
       rule("Tinos", "c.ttf") + "p { font-family: serif }", Tinos},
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
      // Faces alike but for the characters that they serve make one face, whose characters are set each in its own.
      {"of ranges, the later Latin", four,
       rule("Book", "dv.ttf", "unicode-range: U+0900-097F") + rule("Book", "r.ttf", "unicode-range: U+0000-00FF") +
           "p { font-family: Book }",
       Tinos, kDevanagari, kDevanagariBlock, NotoSerifDevanagari},
      {"of ranges, the earlier Latin", four,
       rule("Book", "c.ttf", "unicode-range: U+0-FF") + rule("Book", "dv.ttf", "unicode-range: U+0900-097F") +
           "p { font-family: Book }",
       Arimo, kDevanagari, kDevanagariBlock, NotoSerifDevanagari},
      {"of ranges with wildcards and lists", four,
       rule("Book", "dv.ttf", "unicode-range: U+9??") + rule("Book", "c.ttf", "unicode-range: U+0-7F, u+a0-ff") +
           "p { font-family: Book }",
       Arimo, kDevanagari, kDevanagariBlock, NotoSerifDevanagari},
      {"a range over a face that serves all", four,
       rule("Book", "dv.ttf") + rule("Book", "c.ttf", "unicode-range: U+0-FF") + "p { font-family: Book }", Arimo,
       kDevanagari, kDevanagariBlock, NotoSerifDevanagari},
      {"a range that leaves letters to the next family",
       four,
       rule("Book", "c.ttf", "unicode-range: U+0-60") + "p { font-family: Book, Cousine }",
       Arimo,
       kLine,
       {'a', 'z'},
       Cousine},
      {"a range that is not valid", four,
       rule("Book", "c.ttf", "unicode-range: U+900-97F, Latin") + "p { font-family: Book }", Arimo},
      {"of ranges, in bold", four,
       rule("Book", "dv.ttf", "unicode-range: U+900-97F") + rule("Book", "r.ttf", "unicode-range: U+0-FF") +
           rule("Book", "b.ttf", "font-weight: bold; unicode-range: U+0-FF") +
           "p { font-family: Book; font-weight: bold }",
       TinosBold, kDevanagari, kDevanagariBlock, NotoSerifDevanagari},
  };
  // The names are bound by position, so a field added to the struct needs its name at the same
  // place here.
  for (const auto& [why, pinned, css, face, paragraph, others, other_face] : cases) {
    SCOPED_TRACE(why);
    // Every case's book carries all four fonts, and its rules pick among them. `c.ttf` has the
    // bytes of the pinned Arimo, so a match tells which font was drawn and not whether the book or
    // the host supplied it.
    const auto book =
        testing::BookBuilder()
            .resource("c.ttf", "font/ttf", *font_bytes(Arimo))
            .resource("r.ttf", "font/ttf", *font_bytes(Tinos))
            .resource("b.ttf", "font/ttf", *font_bytes(TinosBold))
            .resource("dv.ttf", "font/ttf", *font_bytes(NotoSerifDevanagari))
            .stylesheet("a.css", "p { margin: 0; font-size: 20px } " + css)
            .chapter("a.xhtml", paragraph == kLine ? fmt::format("<p>{}</p>", kLine) : std::string(paragraph))
            .build();
    BookReader reader = ok(BookReader::open(book, pinned, small_page()));
    HostFaces faces(pinned);
    // The host starts from the pinned faces and adds the fonts of the visible spread, fetched
    // through the reader; the picks below draw on both.
    faces.add_fonts(reader.visible(), [&](const ResourceRef& font) { return reader.fetch(font); });
    std::size_t records = 0;
    for (const Primitive& primitive : ok(decode_display_list(reader.visible().display_list)).primitives) {
      const auto* run = std::get_if<Text>(&primitive);
      // Skips records that are empty or hold nothing but U+0020.
      if (run == nullptr || run->text.find_first_not_of(' ') == std::string::npos) continue;
      ++records;
      // Each stretch of clusters that the host draws in one face is shaped alone.
      std::vector<const HostFaces::Face*> drawn;
      for (const Cluster& cluster : run->clusters) {
        // One entry for each cluster, a null one included, so that indices into `drawn` and
        // `clusters` agree.
        drawn.push_back(faces.pick_at(*run, cluster.offset).first);
        if (drawn.back() == nullptr) {
          ADD_FAILURE() << run->text << " at " << cluster.offset << " has no face in " << run->family_stack;
          continue;
        }
        // The first character of a cluster decides for the whole: a letter with a vowel sign after
        // it is judged by the letter.
        const char32_t c = char_at(run->text, cluster.offset).value;
        const ByteView expected = *font_bytes(c >= others.first && c <= others.second ? other_face : face);
        // The files are compared rather than the names, since a book may give a pinned face's name
        // to another font, as the rule that calls Arimo "Tinos" does.
        EXPECT_TRUE(std::ranges::equal(drawn.back()->file, expected))
            << run->text << " at " << cluster.offset << " drawn in " << drawn.back()->name << " by "
            << run->family_stack;
      }
      // A missing face has been reported above, and `measured_in` needs a face to shape with.
      if (std::ranges::find(drawn, nullptr) != drawn.end()) continue;
      // Faces A A B B B give the stretches 0 to 2 and 2 to 5, the end not included. Faces are told
      // apart by address.
      for (std::size_t begin = 0, end = 0; begin < drawn.size(); begin = end) {
        end = begin + 1;
        while (end < drawn.size() && drawn[end] == drawn[begin]) ++end;
        EXPECT_TRUE(measured_in(*run, begin, end, *drawn[begin]))
            << run->text << " at " << run->clusters[begin].offset << " not measured in " << drawn[begin]->name;
      }
    }
    // Without this, a book that gave no text records would pass with nothing checked.
    EXPECT_GT(records, 0U);
    EXPECT_THAT(cramped_clusters(reader.visible(), faces), ::testing::IsEmpty());
  }
}

}  // namespace
}  // namespace vesk::host
