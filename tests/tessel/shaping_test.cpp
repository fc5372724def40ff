/*
 * Builds short paragraphs over a few test fonts and checks the glyphs, advances, items, runs and
 * styles that come out. The reference is a list written by hand or shape_directly, which calls
 * HarfBuzz on the font file without the layout engine. Tests that look at lines call
 * break_all_lines on the layout first. The last test compares a layout restyled step by step with
 * one built afresh, both reduced by shaping_of to comparable values.
 */
#include <random>
#include <tuple>

#include <gmock/gmock.h>
#include <hb.h>

#include "base/invariant.h"
#include "tessel/cluster.h"
#include "tessel/line_breaker.h"
#include "tessel/paragraphs.h"

namespace vesk::tessel {
namespace {

using ::testing::ElementsAre;
using enum testing::TestFont;

struct DirectShaping {
  std::vector<text::GlyphId> glyphs;  // from left to right
  float advance = 0;                  // at 16 px
};

// Shapes the whole string as one run with face 0 of the file; script and direction are guessed
// from the text.
DirectShaping shape_directly(testing::TestFont font, const std::string& text) {
  hb_blob_t* blob = hb_blob_create_from_file(font_path(font).c_str());
  hb_face_t* face = hb_face_create(blob, 0);
  hb_font_t* shaper_font = hb_font_create(face);
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf8(buffer, text.c_str(), -1, 0, -1);
  // The guess below would fill an unset language from the process locale, and the result would
  // then depend on the machine.
  hb_buffer_set_language(buffer, hb_language_from_string("und", -1));
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(shaper_font, buffer, nullptr, 0);
  DirectShaping result;
  int units = 0;
  for (unsigned i = 0; i < hb_buffer_get_length(buffer); ++i) {
    result.glyphs.push_back(hb_buffer_get_glyph_infos(buffer, nullptr)[i].codepoint);
    units += hb_buffer_get_glyph_positions(buffer, nullptr)[i].x_advance;
  }
  // A new hb_font_t is scaled to the units per em of its face, so the sum is in font units: 1024
  // of 2048 are 8 px at 16 px.
  result.advance = static_cast<float>(units * 16.0 / hb_face_get_upem(face));
  hb_buffer_destroy(buffer);
  hb_font_destroy(shaper_font);
  hb_face_destroy(face);
  hb_blob_destroy(blob);
  return result;
}

TEST(Shaping, LinesEqualThoseShapedDirectly) {
  const std::pair<testing::TestFont, std::string> cases[] = {
      {Tinos, "AVAST, To Wave: “Call me Ishmael.”"},
      {NotoSerif, "An office in difficult fjords"},
      {NotoNaskhArabic, "بِسْمِ اللَّهِ لا سلام عليكم"},
      {IpaexMincho, "吾輩は猫である。「ニャー」と泣いた𠮟。"},
  };
  for (const auto& [font, text] : cases) {
    LayoutContext context = context_with({font});
    Layout layout = Paragraph{text}.build(context);
    break_all_lines(layout);
    std::vector<text::GlyphId> glyphs;
    for (std::uint32_t i = 0; i < layout.cluster_count(); ++i) {
      // Clusters are kept in text order, but HarfBuzz gives glyphs from left to right, so a
      // right-to-left paragraph is read backwards: of 3 clusters, 2, 1, 0. This works only while a
      // text runs in one direction.
      const Cluster cluster(layout, layout.is_rtl ? layout.cluster_count() - 1 - i : i);
      for (const Glyph& glyph : cluster.glyphs()) glyphs.push_back(glyph.id);
    }
    const DirectShaping expected = shape_directly(font, text);
    EXPECT_EQ(glyphs, expected.glyphs) << text;
    EXPECT_NEAR(layout.lines.at(0).advance, expected.advance, 1e-3) << text;
  }
}

// Brush, weight and line height do not cut between letters, even with a bold face at hand. Size,
// spacing, features, variations and locale do, unless the spacing is as tiny as 1e-8.
TEST(Shaping, CutsItems) {
  LayoutContext context = context_with({Tinos, TinosBold});
  const FontFeatures no_kerning = context.resolve_features({{{text::tag("kern"), 0}}});
  const FontVariations heavy = context.resolve_variations({{{text::tag("wght"), 900}}});
  // Ranges count bytes. Where e is followed by U+0301 the brush starts at byte 1, on the mark, but
  // the cut falls at byte 3, before the full stop.
  const struct {
    Paragraph paragraph;
    std::string_view items;
  } cases[] = {
      {{"ab אב"}, "ab |אב"},
      {{"12, ab"}, "12, |ab"},
      {{"(αβ) ab"}, "(αβ) |ab"},
      {{"a.b (c), d"}, "a.b (c), d"},
      {{"ab …” 1 cd"}, "ab |…” 1 |cd"},
      {{"ab.", {{Brush{1}, {2, 3}}}}, "ab|."},
      {{"ab.c", {{Brush{1}, {2, 3}}}}, "ab|.|c"},
      {{"e\u0301.", {{Brush{1}, {1, 4}}}}, "e\u0301|."},
      {{"אב 12"}, "אב |12"},
      {{"abc", {{Brush{1}, {0, 1}}, {FontWeight{700}, {1, 2}}, {LineHeight{.value = 2}, {2, 3}}}}, "abc"},
      {{"abcd", {{FontSize{17}, {0, 1}}, {LetterSpacing{1}, {1, 2}}, {WordSpacing{1}, {2, 3}}}}, "a|b|c|d"},
      {{"abcd", {{no_kerning, {0, 1}}, {heavy, {1, 2}}, {context.resolve_locale("tr"), {2, 3}}}}, "a|b|c|d"},
      {{"abc", {{LetterSpacing{1e-8F}, {1, 2}}}}, "abc"},
      {{"abc", {}, {{.index = 2}}}, "ab|c"},
  };
  for (const auto& [paragraph, items] : cases) {
    EXPECT_EQ(paragraph.marked(paragraph.build(context), [](const ClusterData& c) { return c.starts_item; }), items);
  }
}

TEST(Shaping, ChoosesFonts) {
  LayoutContext context = context_with({NotoNaskhArabic, Tinos, IpaexMincho});
  // The bold face joins the Tinos family that is already among the fallbacks, so the weight case
  // finds it without a new list.
  context.fonts().register_fonts(font_bytes(TinosBold));
  context.fonts().register_fonts(font_bytes(Arimo), "Book");
  const auto stack = [&](std::vector<FontFamily> families) { return context.resolve_font_family(families); };
  const struct {
    std::string_view why;
    Paragraph paragraph;
    std::vector<std::string> runs;
  } cases[] = {
      {"the first that covers", {"بa漢"}, {"Noto Naskh Arabic", "Tinos", "IPAexMincho"}},
      {"the style's own come first", {"a漢", {{stack({"Missing", "book"})}}}, {"Arimo", "IPAexMincho"}},
      {"a generic is its members", {"a", {{stack({text::GenericFamily::SansSerif, "Book"})}}}, {"Tinos"}},
      {"a mark stays with its base", {"か\u3099"}, {"IPAexMincho"}},
      {"the best partial coverage", {"漢\U000101FD"}, {"IPAexMincho"}},
      {"the first when none covers", {"\u0C15"}, {"Noto Naskh Arabic"}},
      {"an invisible character needs no glyph", {"漢\u200B"}, {"IPAexMincho", "Noto Naskh Arabic"}},
      {"by weight", {"ab", {{FontWeight{700}, {1, 2}}}}, {"Tinos", "Tinos bold"}},
      {"by synthesis", {"漢字", {{FontWeight{700}, {3, 6}}}}, {"IPAexMincho", "IPAexMincho emboldened"}},
  };
  for (const auto& [why, paragraph, expected] : cases) {
    const Layout layout = paragraph.build(context);
    std::vector<std::string> runs;
    for (const ClusterData& cluster : layout.clusters) {
      const RunData& run = layout.runs[cluster.run_index];
      if (!cluster.starts_run) continue;
      // A registered bold face is told by its weight and a synthetic one by the flag of the run,
      // so the names keep them apart.
      runs.push_back(run.face->family_name() + (run.face->attributes().weight == 700 ? " bold" : "") +
                     (run.synthesis.embolden ? " emboldened" : ""));
    }
    EXPECT_EQ(runs, expected) << why;
  }
}

// A host shapes each word alone, and each stretch of one face in it, with no script where it has no letters: a face
// may give punctuation and digits other forms in Latin text than in none.
TEST(Shaping, AWordIsShapedAsItIsAlone) {
  LayoutContext context = context_with({NotoSerifCjk, Tinos});
  // The piece must not occur earlier in the text than the place that is meant, since find stops at
  // the first match.
  const struct {
    std::string text, piece;
    testing::TestFont font;
  } cases[] = {
      {"nations. …”", "…”", NotoSerifCjk},
      {"in 1776, the", "1776, ", NotoSerifCjk},
      {"“As ’tis— thus", "’tis— ", NotoSerifCjk},
      {"half ¹⁄₂ an", "¹", NotoSerifCjk},
      {"nations.\u2060\u200A\u2060…”", "…”", NotoSerifCjk},
      {"漢字…” ab", "漢字…” ", NotoSerifCjk},
  };
  for (const auto& [text, piece, font] : cases) {
    const Layout layout = Paragraph{text}.build(context);
    const std::size_t start = text.find(piece);
    float advance = 0;
    for (const ClusterData& cluster : layout.clusters) {
      // Offsets are in bytes: "1776, " starts at 3 and is 6 long, so the clusters at 3 to 8 are
      // added up.
      if (cluster.text_offset >= start && cluster.text_offset < start + piece.size()) advance += cluster.advance;
    }
    EXPECT_NEAR(advance, shape_directly(font, piece).advance, 1e-3) << text;
  }
}

TEST(Shaping, ACanonicallyEquivalentFormCovers) {
  LayoutContext context = context_with({IpaexMincho, NotoSerif});
  const text::Face& mincho = context.fonts().default_face(context.fonts().fallback_families()[0]);
  // A font that mapped these as they are written would prove nothing. The equivalents are U+0105
  // for a with U+0328, and U+00F5 with U+0301 for U+1E4D.
  ASSERT_FALSE(mincho.maps(U'\u1E41') || mincho.maps(U'\u0328') || mincho.maps(U'\u1E4D'));
  for (const char* text : {"a\u0328", "\u1E4D"}) {
    EXPECT_EQ(Paragraph{text}.build(context).runs.at(0).face, &mincho) << text;
  }
}

TEST(Shaping, NoticesFontsThatAreRegisteredLater) {
  LayoutContext context;
  Layout fontless = Paragraph{"a b"}.build(context);
  // Without a font the text has no width, so even a limit of 10 leaves it on one line.
  break_all_lines(fontless, 10);
  EXPECT_EQ(fontless.lines.size(), 1U);
  EXPECT_EQ(fontless.full_width, 0);

  context.fonts().set_fallback_families(context.fonts().register_fonts(font_bytes(Tinos)));
  EXPECT_EQ(Paragraph{"0"}.build(context).clusters.at(0).advance, 8);
}

TEST(Shaping, SpacingGoesToEveryCharacter) {
  LayoutContext context = context_with({Tinos});
  const Layout layout = Paragraph{"0 0\u00A0\n", {{LetterSpacing{0.5F}}, {WordSpacing{2}}}}.build(context);
  std::vector<float> advances;
  for (const ClusterData& cluster : layout.clusters) advances.push_back(cluster.advance);
  // A zero is 8 px wide and a space 4. Letter spacing adds 0.5 to each character, the newline
  // included, and word spacing adds 2 to both kinds of space: 4 + 0.5 + 2 = 6.5.
  EXPECT_THAT(advances, ElementsAre(8.5, 6.5, 8.5, 6.5, 0.5));
  EXPECT_TRUE(Cluster(layout, 4).glyphs().empty());
}

TEST(Shaping, ALigatureAcrossAStyleBoundaryLosesNothing) {
  LayoutContext context = context_with({NotoSerif});
  Layout layout = Paragraph{"fi", {{LetterSpacing{3}}, {Brush{1}, {1, 2}}}}.build(context);
  break_all_lines(layout);
  // The checks below mean something only if f and i form one glyph here, in spite of the spacing
  // and the brush.
  ASSERT_TRUE(layout.clusters[0].is_ligature_start && layout.clusters[1].is_ligature_component);
  // Each letter counts for half of the ligature and for its own spacing of 3.
  const float half = shape_directly(NotoSerif, "fi").advance / 2 + 3;
  const auto items = items_of(layout, layout.lines.at(0));
  ASSERT_EQ(items.size(), 2U);
  for (std::uint32_t i = 0; i < 2; ++i) {
    const auto& run = std::get<GlyphRun>(items[i]);
    EXPECT_EQ(run.text_range, (TextRange{i, i + 1}));
    EXPECT_EQ(run.style->brush, i);
    EXPECT_FLOAT_EQ(run.advance, half);
    EXPECT_FLOAT_EQ(run.offset, static_cast<float>(i) * half);
  }
  // The first cluster holds the one glyph, with the advance of both letters.
  EXPECT_FLOAT_EQ(Cluster(layout, 0).glyphs().at(0).advance, 2 * half);
}

TEST(Shaping, LongRunsAndLargeClustersKeepTheirOffsets) {
  LayoutContext context = context_with({Tinos});
  const Paragraph long_run{repeated("000000000\n", 7000)};
  Layout layout = long_run.build(context);
  break_all_lines(layout);
  // The text ends in a newline, so an empty line follows the 7000 full ones. The last full line
  // starts at byte 6999 * 10 = 69990.
  ASSERT_EQ(layout.lines.size(), 7001U);
  EXPECT_EQ(layout.lines[6999].text_range, (TextRange{69990, 70000}));
  EXPECT_EQ(Cluster::from_byte_index(layout, 69999)->character(), U'\n');

  const Layout marks = Paragraph{"x" + repeated("\u0301", 300) + "y"}.build(context);
  // The x has more glyphs than 8 bits can count. Each mark is still a cluster of its own, so y is
  // cluster 301, at byte 1 + 300 * 2 = 601.
  EXPECT_EQ(Cluster(marks, 0).glyphs().size(), 301U);
  EXPECT_EQ(Cluster(marks, 301).text_range(), (TextRange{601, 602}));

  const Layout pile = Paragraph{"x" + repeated("\u0301", 2000)}.build(context);
  std::size_t glyphs = 0;
  // Only the sum is checked, one glyph for x and 2000 for the marks, not which clusters hold them.
  for (std::uint32_t i = 0; i < pile.cluster_count(); ++i) glyphs += Cluster(pile, i).glyphs().size();
  EXPECT_EQ(glyphs, 2001U);

  Paragraph many_styles{repeated("0", 70000)};
  // Neighbouring brushes differ, so none of the 70000 styles merge and there are more than 16 bits
  // can number.
  for (std::uint32_t i = 0; i < 70000; ++i) many_styles.pushes.push_back({Brush{i}, {i, i + 1}});
  EXPECT_EQ(Cluster(many_styles.build(context), 69999).style().brush, 69999U);
}

TEST(Clusters, AreFoundByAnyOfTheirBytes) {
  LayoutContext context = context_with({Tinos});
  const Layout layout = Paragraph{"aé漢𠮷b"}.build(context);
  std::vector<std::uint32_t> found;
  for (std::uint32_t byte = 0; const auto cluster = Cluster::from_byte_index(layout, byte); ++byte) {
    found.push_back(cluster->index());
  }
  // The characters take 1, 2, 3, 4 and 1 bytes, and each byte gives the index of its character.
  EXPECT_THAT(found, ElementsAre(0, 1, 1, 2, 2, 2, 3, 3, 3, 3, 4));
  EXPECT_EQ(Cluster(layout, 3).next_logical()->character(), U'b');
  EXPECT_FALSE(Cluster(layout, 4).next_logical());
}

TEST(Styles, ALaterPushWinsAndEqualNeighboursMerge) {
  LayoutContext context = context_with({Tinos});
  // In the first case byte 2 goes to the later push, which leaves stretches of 20, 18 and the
  // default 16. In the last, the reversed range {4, 2} sets nothing and 16 equals the default, so
  // one style remains.
  const struct {
    std::vector<Push> pushes;
    std::vector<float> sizes;
    std::size_t styles;
  } cases[] = {
      {{{FontSize{20}, {0, 3}}, {FontSize{18}, {2, 4}}}, {20, 20, 18, 18, 16}, 3},
      {{{FontSize{20}, {0, 2}}, {FontSize{20}, {2, 99}}}, {20, 20, 20, 20, 20}, 1},
      {{{FontSize{20}, {1, 2}}, {FontSize{18}}}, {18, 18, 18, 18, 18}, 1},
      {{{FontSize{20}, {4, 2}}, {FontSize{16}, {1, 2}}}, {16, 16, 16, 16, 16}, 1},
  };
  for (const auto& [pushes, expected, styles] : cases) {
    const Layout layout = Paragraph{"abcde", pushes}.build(context);
    std::vector<float> sizes;
    for (std::uint32_t i = 0; i < 5; ++i) sizes.push_back(Cluster(layout, i).run().font_size);
    EXPECT_EQ(sizes, expected);
    EXPECT_EQ(layout.styles.size(), styles);
  }
}

TEST(Styles, EqualListsShareAnIdAndASpentBuilderStops) {
  LayoutContext context = context_with({Tinos});
  const text::FontFeature halt{text::tag("halt"), 1};
  const text::FontFeature kern{text::tag("kern"), 0};
  EXPECT_EQ(context.resolve_features({{halt, kern}}), context.resolve_features({{kern, halt}}));
  EXPECT_NE(context.resolve_features({{halt}}), context.resolve_features({{kern}}));
  EXPECT_EQ(context.resolve_features({}), FontFeatures::None);

  RangedBuilder builder = context.ranged_builder("a");
  builder.build();
  EXPECT_THROW(builder.push(Brush{1}, kAll), InvariantStop);
}

// Everything about a layout that its lines are made from.
auto shaping_of(Layout layout) {
  std::vector<std::tuple<float, bool, const text::Face*, text::GlyphId>> clusters;
  for (std::uint32_t i = 0; i < layout.cluster_count(); ++i) {
    const Cluster cluster(layout, i);
    const auto glyphs = cluster.glyphs();
    clusters.emplace_back(cluster.advance(), bool{cluster.data().starts_run}, cluster.run().face,
                          glyphs.empty() ? 0 : glyphs[0].id);
  }
  // The layout came by value, so the lines are made in this function's own copy.
  break_all_lines(layout);
  std::vector<std::uint32_t> run_ends;
  for (const PositionedItem& item : items_of(layout, layout.lines[0])) {
    if (const auto* run = std::get_if<GlyphRun>(&item)) run_ends.push_back(run->text_range.end);
  }
  return std::pair(clusters, run_ends);
}

TEST(Restyling, GivesWhatBuildingAfreshGives) {
  LayoutContext context = context_with({NotoSerif, NotoNaskhArabic, NotoSerifCjk});
  // Each kind of edit is paired with its return to the default, so edits are undone as well as
  // made.
  const ShapingProperty edits[] = {LetterSpacing{-8},  LetterSpacing{0},
                                   WordSpacing{2},     WordSpacing{0},
                                   FontFeatures::None, context.resolve_features({{{text::tag("halt"), 1}}})};
  std::mt19937 random(1);
  for (const std::string_view piece : {"AVAST, an office. To ", "السلام عليكم ", "「猫。」「ニャー」と Wave"}) {
    Paragraph paragraph{repeated(piece, 12), {}, {{.index = static_cast<std::uint32_t>(piece.size())}}};
    Layout restyled = paragraph.build(context);
    std::vector<TextRange> ranges;
    for (int i = 0; i < 6; ++i) {
      const auto start = static_cast<std::uint32_t>(random() % restyled.cluster_count());
      // Six ranges of 1 to 3 clusters serve all 100 rounds, so many rounds edit text that an
      // earlier one has changed.
      ranges.push_back(restyled.text_range({start, start + 1 + static_cast<std::uint32_t>(random() % 3)}));
    }
    for (int round = 0; round < 100; ++round) {
      const ShapingProperty& edit = edits[random() % std::size(edits)];
      const TextRange range = ranges[random() % ranges.size()];
      // The paragraph gathers all edits so far, while the restyled layout gets just the newest on
      // top of its earlier state.
      std::visit([&](auto value) { paragraph.pushes.push_back({value, range}); }, edit);
      const auto expected = shaping_of(paragraph.build(context));
      context.restyle(restyled, edit, range);
      // A difference would carry over into later rounds, so the test stops at the first.
      ASSERT_EQ(shaping_of(restyled), expected) << piece << round;
    }
  }
}

}  // namespace
}  // namespace vesk::tessel
