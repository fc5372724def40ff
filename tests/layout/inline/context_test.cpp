// Fonts, refusals, the host's metrics and the traces.
#include <cstdlib>

#include <gmock/gmock.h>

#include "flow_fixture.h"
#include "layout/inline/cluster_pieces.h"
#include "layout/inline/host_metric_store.h"

namespace vesk::testing {
namespace {

using layout::LayoutError;
using layout::TesselInlineContext;
using ::testing::ElementsAre;

// Replaces the whole family list with one name. The lambda copies the name, so the Restyle can
// outlive the call.
Restyle family(std::string name) {
  return [=](Style& s) { s.font.families = style::FontFamilies::make({style::NamedFontFamily{name}}).value(); };
}

TEST(Fonts, AreRegisteredWholeOrNotAtAll) {
  const SharedBytes junk = share(to_bytes("not a font"));
  // The sound file comes first, yet the whole call fails; the 1 in the message is the zero-based
  // index of the junk blob.
  const std::vector files = {font_bytes(TestFont::Tinos), junk};
  EXPECT_EQ(TesselInlineContext::make(files).error(), "font blob 1 registered no font face");

  auto context = make_context({TestFont::Tinos, TestFont::TinosBold});
  EXPECT_EQ(context.register_named_font("Junk", junk).error(), "font blob for family Junk registered no font face");
  // Names that differ only in case are separate families. The second "Body" succeeds as well, but
  // the lists below show that it adds no further entry.
  for (const char* name : {"Body", "body", "Body"})
    EXPECT_TRUE(context.register_named_font(name, font_bytes(TestFont::Arimo)));
  // "Junk" is absent, so a refused registration leaves no name behind. Tinos came as a plain file
  // and therefore shows up here but not among the named families.
  EXPECT_THAT(context.family_names(), ElementsAre("Tinos", "Body", "body"));
  EXPECT_THAT(context.named_family_names(), ElementsAre("Body", "body"));
}

TEST(Fonts, AFamilyIsFoundByItsWholeNameAndNeverFallenBackTo) {
  auto context = make_context({TestFont::Tinos});
  // The width of a single "n" tells which face was used: 8 px for Tinos, 1139 / 128 = 8.898 px for
  // Arimo.
  const auto width_of_n = [&](const Restyle& restyle) { return lay_out({{"n"}, restyle}, 100, context)[0].width; };
  // Quotes and commas belong to this one name. Were it split like a CSS list, it would yield
  // several families, serif among them, and the lookup after registration would not reach Arimo.
  const std::string awkward = R"(a", serif, "b)";
  EXPECT_EQ(width_of_n(family(awkward)), 8);
  ASSERT_TRUE(context.register_named_font(awkward, font_bytes(TestFont::Arimo)));
  EXPECT_EQ(width_of_n(family(awkward)), 1139 / 128.0);
  // Arimo is registered by now, so a width of 8 shows that a missing family falls back to Tinos
  // and not to a named font.
  EXPECT_EQ(width_of_n(family("Missing")), 8);
}

TEST(Context, RefusesWhatOnlyBlocksCanDo) {
  const layout::FormattingTree tree = make_tree({{"x"}});
  const auto error = [&](const layout::LayoutConstraints& constraints, const layout::BreakToken* token,
                         const layout::CancelFlag& cancel = {}) {
    return pinned_fonts().layout(tree, tree.root(), constraints, token, cancel).error();
  };
  const layout::BreakToken token{};
  // Both the token and the limited block size are grounds for refusal here; the message shows that
  // the token is the one reported. The next call drops the token to reach the other message.
  EXPECT_EQ(error({.available_block_size = 9}, &token).message,
            "inline flows resume through their block container, not a break token");
  EXPECT_EQ(error({.available_block_size = 9}, nullptr).message,
            "inline flows fragment through their block container; continuous space only");
  const layout::CancelFlag cancelled;
  cancelled.cancel();
  // The constraints are the default ones and there is no token, which leaves the flag as the only
  // cause.
  EXPECT_EQ(error({}, nullptr, cancelled), LayoutError::cancelled());
  // The tree holds a single flow, node 0, so 7 is out of range. The query further down uses a
  // valid node of the wrong kind instead.
  EXPECT_EQ(pinned_fonts().intrinsic_inline_sizes(tree, {7}).error().message,
            "intrinsic-size query for out-of-bounds node 7");

  const auto block = layout::FormattingTree::with_styles({{layout::BlockContainer{}, {}, {}}}, {}, {}).value();
  EXPECT_EQ(pinned_fonts().intrinsic_inline_sizes(block, {}).error().message,
            "tessel inline context requires an inline flow, got BlockContainer");
}

TEST(Measuring, SumsIdeographsOffTheGridExactly) {
  Style off_grid;
  font_size(15.3)(off_grid);
  // Only ideographs at a fractional size ask for snapping: one Latin letter in the run, or the
  // default size, turns it off.
  EXPECT_TRUE(pinned_fonts().measure_run(off_grid, "漢字").snap_glyphs);
  EXPECT_FALSE(pinned_fonts().measure_run(off_grid, "漢x").snap_glyphs);
  EXPECT_FALSE(pinned_fonts().measure_run({}, "漢字").snap_glyphs);
  EXPECT_EQ(pinned_fonts().measure_run({}, ""), layout::MeasuredRun());

  // The expected value is what 456 units of 1000 give at 16 px: 7.296 px, or 478150.66 in 65536ths
  // with the fraction dropped. The next case has the same 7.3 px beyond a start of 2, and a size
  // of 0 must still give a finite result.
  EXPECT_EQ(layout::FixedPointScale(16, 1000).hb_fixed_cluster_advance(7.3F, 0), 478150 / 65536.0);
  EXPECT_EQ(layout::FixedPointScale(16, 1000).hb_fixed_cluster_advance(9.3F, 2), 2 + 478150 / 65536.0);
  EXPECT_EQ(layout::FixedPointScale(0, 1000).hb_fixed_cluster_advance(3, 3), 3);
}

TEST(HostMetrics, AMissLeavesOneRequest) {
  layout::HostMetricStore store;
  // Peeking records nothing: size 20 does not appear among the requests below.
  EXPECT_FALSE(store.peek_normal_line({"serif", 20}));
  EXPECT_FALSE(store.normal_line({"serif", 16}));
  // Sizes are keyed in thousandths of a pixel, so 16.0004 becomes 16000 and shares the request of
  // the line before.
  EXPECT_FALSE(store.normal_line({"serif", 16.0004}));
  EXPECT_FALSE(store.atom_advance({"serif", 16}, 'x'));
  EXPECT_THAT(store.requests(), ElementsAre(std::tuple("serif", 16000, ""), std::tuple("serif", 16000, "\uE00Ex")));

  EXPECT_FALSE(store.set({"serif", 16}, "\uE00E", {.advance = 5}));
  EXPECT_FALSE(store.set({"serif", 16}, "\uE00Ex", {}));
  EXPECT_TRUE(store.set({"serif", 16}, "\uE00Exy", {.advance = 5}));
  EXPECT_EQ(store.atom_advance({"serif", 16}, 'x'), 5);
}

TEST(HostMetrics, TakeThePlaceOfOurOwn) {
  // A context of its own, because pinned_fonts() is shared and host metrics set there would still
  // apply in later tests.
  auto context = make_context({TestFont::Tinos});
  const Restyle padded = [](Style& s) { s.fragment.padding.top = style::LengthPercentage::px(3.3); };
  const Flow flow{{{"漢x", padded}}};
  ASSERT_LT(lay_out(flow, 100, context)[0].height, 20);

  context.set_host_line_metric("serif", "", {.content = {{12, 4}}, .line_height = 40}, 16);
  context.set_host_line_metric("serif", "\uE00E漢", {.advance = 21}, 16);
  const Lines lines = lay_out(flow, 100, context);
  EXPECT_EQ(lines[0].height, 40);
  // The second cluster starts at the host's 21 px, not at the 16 px of the ideograph's em.
  EXPECT_THAT(lines[0].positions(), ElementsAre(0, 21));
  // Ascent and descent are the host's 12 and 4. The padding is held in 64ths: 3.3 * 64 = 211.2,
  // which becomes 211.
  EXPECT_EQ(lines[0].details(lines[0].pieces()[0]).box_metrics, (layout::InlineBoxMetrics{12, 4, 211 / 64.0, 0}));
}

std::string trace(const char* variable, const Flow& flow, double width) {
  // The value is empty on purpose, since it is the variable's existence that switches a trace on.
  // It is unset after the layout so that later tests stay quiet.
  setenv(variable, "", 1);
  ::testing::internal::CaptureStderr();
  lay_out(flow, width);
  unsetenv(variable);
  return ::testing::internal::GetCapturedStderr();
}

TEST(Traces, PrintWhenTheirVariableExists) {
  const Restyle justified = aligned(style::TextAlign::Justify);
  EXPECT_EQ(trace("VESK_UNRELATED", {{"x o 漢"}, justified}, 30), "");
  // "x o" takes 8 + 4 + 8 = 20 px, which leaves 30.5 - 20 = 10.5 px of slack for its one gap. The
  // advance of 24 includes the trailing space of 4 px. The last line is reported but not
  // justified.
  EXPECT_EQ(trace("VESK_JUST_DEBUG", {{"x o xxx"}, justified}, 30.5),
            "[plan] 'x o' slack=10.5 total=1 share=10.5 counts=[('o', 1)]\n"
            "[just-debug] 'x o ' reason=Regular max=30.5 indent=0 advance=24 trailing=4 justified=true\n"
            "[just-debug] 'xxx' reason=None max=30.5 indent=0 advance=24 trailing=0 justified=false\n");
  // Three ideographs need 48 px, so at 40 px the line ends after the second.
  EXPECT_EQ(trace("VESK_BRK_DEBUG", {{"漢字漢"}, justified}, 40),
            "[brk] last='字' shaped=16.000000 base=16.000000 delta=0.000000\n");
  EXPECT_EQ(trace("VESK_LINE_DEBUG", {{"x"}}, 40),
            "[line-debug] contributions=None host_line=None baseline=14.2578125 height=18.3984375 max_rise=0 misses="
            R"(["entry metric serif@16\"\"", "entry metric serif@16\"\"", "entry metric serif@16\"x\"", )"
            R"("atom metric serif@16"])"
            "\n");
}

}  // namespace
}  // namespace vesk::testing
