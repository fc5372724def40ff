// Nothing is drawn over text: every box takes the room that it paints.
#include "api/overlaps.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "api/session.h"
#include "support/book_builder.h"
#include "support/test_fonts.h"

namespace vesk::host {
namespace {

// The side margins leave 390 - 24 - 24 = 342 px across for text. The top and bottom margins keep
// the defaults of Layout.
const Layout kPhone{.viewport_width = 390, .viewport_height = 844, .margin_right = 24, .margin_left = 24};

// The span points into an array that is built on the first call and then kept, so it stays valid
// after the return. A local array that is not static would leave it dangling.
std::span<const PinnedFace> serif_and_japanese() {
  static const PinnedFace faces[] = {
      PinnedFace(*testing::font_bytes(testing::TestFont::Tinos)),
      PinnedFace(*testing::font_bytes(testing::TestFont::NotoSerifCjk), FontRole::Serif, "ja"),
  };
  return faces;
}

// Builds a book of one chapter and gathers the overlaps of its spreads from the first to the last.
// The picture p.png, 40 by 40, is in the book whether or not the body shows it.
std::vector<OverlappedGlyph> overlaps_in(std::string_view css, std::string_view body,
                                         std::span<const PinnedFace> faces = serif_face(),
                                         std::string_view language = "en") {
  // The given css goes in as an argument, so its braces need no doubling, unlike those of the
  // format string. It follows the body rule and so wins over it at equal specificity.
  const Bytes epub = testing::BookBuilder()
                         .language(language)
                         .stylesheet("a.css", fmt::format("body {{ margin: 0; font-size: 16px }} {}", css))
                         .image("p.png", 40, 40)
                         .chapter("a.xhtml", body)
                         .build();
  BookReader reader = ok(BookReader::open(epub, faces, kPhone));
  std::vector<OverlappedGlyph> found;
  // The spread visible on opening is judged before the first turn, so a book of a single spread is
  // judged too. The loop ends when a turn yields false.
  do {
    // Each call judges its spread afresh, so a run that goes on over two spreads may be reported
    // for both. Callers should test what was found, not how many.
    std::ranges::move(overlaps(reader.visible()), std::back_inserter(found));
  } while (ok(reader.turn(Direction::Next)));
  return found;
}

// The cases give their boxes borders, backgrounds or neighbouring text because only what is drawn
// can be found: a box whose padding the layout forgot would otherwise go unseen.
TEST(Overlaps, NoneWhereEveryBoxTakesItsRoom) {
  // Worked sizes: the padded image takes 40 + 2 * 12 + 2 * 3 = 70 px each way, so "cd" must start
  // that far after "ab". The percentage padding is taken from the width of the containing block,
  // 5% of 342 = 17.1 px on each side.
  const struct {
    std::string_view why, css, body;
  } cases[] = {
      {"a padded block in a cell", "td { border: 1px solid }",
       "<table><tr><td><div style='padding-left:40px'>a0000</div></td><td>b0000</td></tr></table>"},
      {"a list in a cell", "td { border: 1px solid }",
       "<table><tr><td><ol><li>a0000</li><li>a0001</li></ol></td><td>b0000</td></tr></table>"},
      {"a nested table in a cell", "td { border: 1px solid; padding: 0 6px }",
       "<table><tr><td><table style='border:3px solid'><tr><td>n0000</td><td>m0000</td></tr></table></td>"
       "<td>b0000</td></tr></table>"},
      {"a float around a padded block", "",
       "<div style='float:left;border:2px solid'><div style='padding-left:30px'>f0000</div></div><p>text beside</p>"},
      {"a padded inline-block", "",
       "<p>x<span style='display:inline-block;padding:0 4px;border:3px solid;background:#ff0'>boxed</span>y</p>"},
      {"an inline-block padded across the line", "p { margin: 0 }",
       "<p>Line one.<br/>x<span style='display:inline-block;padding:8px;border:3px solid;background:#ff0'>ab</span>y"
       "<br/>Line three.</p>"},
      {"an inline-block with margins", "",
       "<p>x<span style='display:inline-block;margin:0 10px;padding:3px;border:2px solid'>m</span>y</p>"},
      {"a padded image", "",
       "<div>Line one.<br/>ab<img src='p.png' style='width:40px;height:40px;padding:12px;border:3px solid blue;"
       "background:#ff0'/>cd<br/>Line three.</div>"},
      {"a padded block image",
       "p { margin: 0 } img { display: block; padding: 12px; border: 3px solid; background: #ff0 }",
       "<p>Above.</p><img src='p.png'/><p>Below.</p>"},
      {"an image with a percentage padding", "p { margin: 0 } img { padding: 5%; border: 3px solid; background: #ff0 }",
       "<p>Above.</p><p>ab<img src='p.png'/>cd</p><p>Below.</p>"},
      {"a float beside a block with a background", "",
       "<div style='float:right;border:2px solid red'>Floated note</div><div style='background:#fcf'>a0000</div>"},
      {"a block pulled up under the text before it", "p { margin: 0 }",
       "<p>first line</p><div style='margin-top:-10px;height:20px;background:#ccf'></div>"},
      // A float in the line of the text before it, which makes room for it.
      {"a left float in a line", ".f { float: left; border: 2px solid; background: #ff0 }",
       "<div>Some words <div class='f'>Left note</div> and more words that wrap onto the next line.</div>"},
      {"a right float in a centred line", ".f { float: right; border: 2px solid; background: #ff0 }",
       "<div style='text-align:center'>Centred words that go on a while <div class='f'>Right note</div> and more words "
       "that wrap onto the next line.</div>"},
      {"a right float in a right-to-left line", ".f { float: right; border: 2px solid; background: #ff0 }",
       "<div dir='rtl'>كلمات عربية هنا <div class='f'>ملاحظة</div> ومزيد من الكلمات التي تستمر في السطر التالي.</div>"},
      {"floats on both sides of a line", ".f { border: 2px solid; background: #ff0 }",
       "<div>Some words <div class='f' style='float:left'>One</div><div class='f' style='float:right'>Two</div>"
       "<div class='f' style='float:left'>Three</div> and more words that wrap onto the next line.</div>"},
  };
  // A failing case does not stop those after it, and the overlaps found are printed through
  // PrintTo.
  for (const auto& [why, css, body] : cases) EXPECT_THAT(overlaps_in(css, body), ::testing::IsEmpty()) << why;
}

// What CSS itself puts on top is found, as a glyph over a glyph or a box over one.
TEST(Overlaps, AreFoundWhereTheStyleDrawsOnTop) {
  // The second float is as wide as its negative margin, 100 px, so it lands on the first instead
  // of beside it. It holds no text, and its background is painted after the first float's letters,
  // so it counts as a box over them even where it holds them whole.
  const struct {
    std::string_view why, body;
    Overlap what;
  } cases[] = {
      {"a negative margin", "<p>first line</p><p style='margin-top:-10px'>second line</p>", Overlap::GlyphOverGlyph},
      {"a float over a float",
       "<div style='float:left;width:100px'>first line</div>"
       "<div style='float:left;margin-left:-100px;width:100px;height:20px;background:red'></div>",
       Overlap::BoxOverGlyph},
  };
  for (const auto& [why, body, what] : cases) {
    const std::vector<OverlappedGlyph> found = overlaps_in("p { margin: 0 }", body);
    // Needed beside the loop below, which would pass on an empty result.
    EXPECT_THAT(found, ::testing::Not(::testing::IsEmpty())) << why;
    // Each overlap must be of the expected kind, so a stray one of the other kind fails the case
    // as well.
    for (const OverlappedGlyph& overlap : found) EXPECT_EQ(overlap.what, what) << why;
  }
}

// Boxes that clip: their background, and the colour of the text that they hold.
constexpr ClippingMarks kClipping{.box = {1, 1, 0, 1}, .content = {1, 0, 1, 1}};

// Like overlaps_in, but with the marks of kClipping, so the result holds glyphs outside their
// clipping box as well as ordinary overlaps, such as clipped text drawn over the paragraph that
// follows.
std::vector<OverlappedGlyph> clipped_overlaps_in(std::string_view overflow, std::string_view body) {
  // The colours #ff0 and #f0f must stay equal to kClipping.box and kClipping.content, which are
  // compared exactly. With another text colour no glyph would be checked against its box; with
  // another background every checked glyph would be reported.
  const Bytes epub = testing::BookBuilder()
                         .stylesheet("a.css", fmt::format("body {{ margin: 0; font-size: 16px }} p {{ margin: 0 }} "
                                                          ".clip {{ overflow: {}; background: #ff0; color: #f0f }}",
                                                          overflow))
                         .chapter("a.xhtml", body)
                         .build();
  BookReader reader = ok(BookReader::open(epub, serif_face(), kPhone));
  std::vector<OverlappedGlyph> found;
  do {
    std::ranges::move(overlaps(reader.visible(), kClipping), std::back_inserter(found));
  } while (ok(reader.turn(Direction::Next)));
  return found;
}

// What a box clips is not drawn: neither over what follows it, nor past its side, on any page.
TEST(Overlaps, NoneWhereABoxClipsWhatItHolds) {
  // Each content is larger than its box. In the split case the first paragraph leaves at most 844
  // - 760 = 84 px of the page, less than the 100 px of the box, so the box goes on to the next
  // page, and its twelve lines do not fit in it either.
  const struct {
    std::string_view why, body;
  } cases[] = {
      {"a block with a height", "<div class='clip' style='height:20px'>one<br/>two<br/>three</div><p>after</p>"},
      {"a pre with a long line",
       "<pre class='clip'>all: build\t$(MAKE) -C src CFLAGS=\"-O2 -g -Wall -Wextra\" LDFLAGS=\"-Wl,--as-needed\" "
       "install</pre><p>after</p>"},
      {"a box split across two pages",
       "<p style='height:760px'>first page</p><div class='clip' style='height:100px'>l1<br/>l2<br/>l3<br/>l4<br/>"
       "l5<br/>l6<br/>l7<br/>l8<br/>l9<br/>l10<br/>l11<br/>l12</div><p>after</p>"},
      {"a float in it",
       "<div class='clip' style='height:40px;width:100px'><div style='float:left;width:300px'>"
       "a float much wider than the box that holds it</div></div><p>after</p>"},
  };
  // Each body is laid out five times: four times clipped, then once with visible overflow. The
  // last run proves that the content does leave its box, without which the empty results would say
  // nothing.
  for (const auto& [why, body] : cases) {
    for (const std::string_view overflow : {"hidden", "clip", "auto", "scroll"}) {
      // A glyph cut by the edge of its box is judged by the part that shows, since the finder
      // first trims glyphs to their clip and drops those with nothing left.
      EXPECT_THAT(clipped_overlaps_in(overflow, body), ::testing::IsEmpty()) << overflow << ": " << why;
    }
    // The same content, shown past its box.
    EXPECT_THAT(clipped_overlaps_in("visible", body),
                ::testing::Contains(::testing::Field(&OverlappedGlyph::what, Overlap::GlyphPastClip)))
        << why;
  }
}

// Upright glyphs of a vertical line are as long as their vertical advance, and ruby annotations are glyphs too.
TEST(Overlaps, AreFoundInVerticalLinesAndTheirRuby) {
  // For the first case, take cells 16 px square and one device pixel to the CSS pixel: spacing of
  // -8px makes neighbours share 8 px. The finder allows 1 px for rounding and 0.15 * 16 = 2.4 px
  // for the bearings, and 8 > 3.4, so the pair is reported, though both glyphs are of one run.
  const struct {
    std::string_view why, body;
    std::string_view run;  // That of one of the glyphs that meet, or nothing when none do.
  } cases[] = {
      {"upright glyphs pressed together", "<p style='letter-spacing:-8px'>漢字漢字</p>", "漢字漢字"},
      {"an annotation pulled over the line before",
       "<p>漢字漢字</p><p style='margin-right:-8px'><ruby>仮<rt>かり</rt></ruby></p>", "かり"},
      {"upright text and its ruby", "<p>前<ruby>漢字<rt>かんじ</rt></ruby>後、「文」。</p><p>次</p>", ""},
  };
  for (const auto& [why, body, run] : cases) {
    // The vertical writing mode matters to the finder too: it keeps the upright cells only where
    // some run goes down the page, and without them glyphs of one run are not compared.
    const std::vector<OverlappedGlyph> found =
        overlaps_in("html { writing-mode: vertical-rl } p { margin: 0 }", body, serif_and_japanese(), "ja");
    if (run.empty()) {
      EXPECT_THAT(found, ::testing::IsEmpty()) << why;
    } else {
      // The finder names the glyph with the higher top first, so the expected run may stand on
      // either side of the pair.
      EXPECT_THAT(found, ::testing::Contains(::testing::AnyOf(::testing::Field(&OverlappedGlyph::run, run),
                                                              ::testing::Field(&OverlappedGlyph::other, run))))
          << why << ": " << ::testing::PrintToString(found);
    }
  }
}

}  // namespace
}  // namespace vesk::host
