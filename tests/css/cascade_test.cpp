/*
 * Runs whole style sheets through the cascade and compares the computed style of an element,
 * written out as text, with an expected text. That text leaves out properties at their initial
 * values, so an empty string means that nothing differs from them. Most tests are tables handed to
 * `computed`; those about sharing, limits and custom properties build a Markup and a Cascade
 * themselves and ask the resulting DocumentStyles by element index, which counts start tags from
 * 0. Where a case sets no font size, 1em is 16px.
 */
#include "css/cascade/cascade.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "css/cascade/media_query.h"
#include "css/style_text.h"

namespace vesk::css {
namespace {

using testing::computed;
using testing::kDevice;
using testing::Markup;
using testing::repeat;
using testing::sheet;

using Cases = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// The sheets style <r><p id=t class=c/></r>, and the styles are those of the paragraph.
void expect_styles(Cases cases) {
  for (const auto& [text, style] : cases) EXPECT_EQ(computed(text), style) << text;
}

TEST(Cascade, OriginsImportanceAndLayers) {
  // The value 1px is always the one that must win.
  const struct {
    // A case may stop early: fields left out are empty views, which give an empty sheet or
    // attribute. So the first case has only a user agent sheet and a user sheet, and the user's
    // `*` beats the more specific `#t` because origin is compared before specificity.
    std::string_view why, user_agent, user, hints, author, attribute;
  } cases[] = {
      {"user over user agent", "#t{top:2px}", "*{top:1px}"},
      {"hints over user", "", "#t{top:2px}", "top:1px"},
      {"any author rule over hints", "", "", "top:2px", "@layer a{*{top:1px}}"},
      {"attribute over rules", "", "", "", "#t{top:2px}", "top:1px"},
      {"important rule over attribute", "", "", "", "*{top:1px!important}", "top:2px"},
      {"important attribute over rules", "", "", "", "@layer a{#t{top:2px!important}}", "top:1px!important"},
      {"important user over author", "", "*{top:1px!important}", "", "#t{top:2px!important}", "top:3px!important"},
      {"important user agent over all", "*{top:1px!important}", "#t{top:2px!important}"},
      {"specificity over order", "", "", "", ".c{top:1px} r p{top:2px}"},
      {"order among equals", "", "", "", "p{top:2px} p{top:3px;top:1px}"},
      {"order among important equals", "", "", "", "p{top:2px!important} p{top:1px!important}"},
      {"a list's most specific match", "", "", "", "p,#t,#x#y{top:1px} .c{top:2px}"},
      {"unlayered over layered", "", "", "", "*{top:1px} @layer a{#t{top:2px}}"},
      {"layers as first declared", "", "", "", "@layer a,b; @layer b{*{top:1px}} @layer a{#t{top:2px}}"},
      {"a layer over its sublayers", "", "", "", "@layer a{p{top:1px}} @layer a.b{p{top:2px}}"},
      {"sublayers stay with their layer", "", "", "", "@layer a; @layer b{p{top:1px}} @layer a{@layer b{p{top:2px}}}"},
      {"importance reverses layers", "", "", "",
       "@layer{p{top:1px!important}} @layer{p{top:2px!important}} p{top:3px!important}"},
      {"a false condition declares no layer", "", "", "",
       "@media print{@layer b;} @layer a{p{top:2px}} @layer b{p{top:1px}}"},
      {"revert skips the origin", "p{top:2px}", "p{top:1px}", "top:3px", "p{top:4px}", "top:revert"},
      {"revert goes on reverting", "p{top:1px}", "p{top:2px;top:revert}", "", "p{all:revert}"},
      {"revert-layer skips the layer", "", "", "", "@layer a{p{top:1px}} p{top:2px} #t{top:revert-layer}"},
  };
  // Reverting can take several steps. In "revert goes on reverting" the author's `all:revert`
  // falls back to the user sheet, whose last value for top is itself `revert`, so the search goes
  // on to the user agent's 1px; the user's own 2px is passed over.
  for (const auto& [why, user_agent, user, hints, author, attribute] : cases) {
    // The author sheet goes in first and the user agent's last. If position in the list decided
    // between origins, the user agent would win, so a pass shows that the origin does.
    const std::vector sheets{sheet(author), sheet(user, Origin::User), sheet(user_agent, Origin::UserAgent)};
    // Both blocks are put between single quotes in the markup, so a case must not contain a single
    // quote in its hints or attribute.
    EXPECT_EQ(computed(sheets, fmt::format("<r><p id=t class=c hints='{}' style='{}'/></>", hints, attribute)),
              "top: 1")
        << why;
  }
}

TEST(Cascade, RepeatedSheetCountsWhereItLastAppears) {
  const CascadeSheet first = sheet("@layer a{p{left:1px}} p{top:1px}");
  std::vector<CascadeSheet> sheets{first, sheet("@layer b{p{left:2px}} p{top:2px}")};
  // The first sheet now appears 10,001 times. Its plain rule counts at the last appearance, after
  // the second sheet, which gives top 1. Its layer keeps the place of the first appearance, so the
  // order is still a, b, and layer b gives left 2.
  sheets.insert(sheets.end(), 10'000, first);
  EXPECT_EQ(computed(sheets, "<r><p id=t/></>"), "top: 1; left: 2");
}

TEST(Cascade, Inheritance) {
  // What is inherited is the computed value. A margin of 1em on a 10px parent arrives as 10 even
  // though the paragraph's own font is 16px, and a line height of 150% arrives as 15px, whatever
  // the child's font size. `r` is the root, so with font-size 2rem it is 32px, and 1rem below it
  // is 32 as well. `all` does not touch direction and unicode-bidi, and nothing under a
  // `display:none` element has a style.
  expect_styles({
      {"r{color:red;width:5px}", "color: rgb(255 0 0)"},
      {"r{color:red;width:5px} p{color:initial;width:inherit}", "width: 5"},
      {"r{color:red;width:5px} p{color:blue;width:1px} p{color:unset;width:unset}", "color: rgb(255 0 0)"},
      {"r{color:red} p{color:blue;color:currentcolor}", "color: rgb(255 0 0)"},
      {"r{direction:rtl;color:red} p{width:1px;unicode-bidi:embed;all:initial}", "direction: rtl; unicode-bidi: embed"},
      {"r{margin:1em 0 0;font-size:10px} p{font-size:16px;margin:inherit}", "margin-top: 10"},
      {"r{font-size:10px;line-height:150%} p{top:1em;font-size:2em}", "font-size: 20; line-height: 15px; top: 20"},
      {"r{font-size:2rem;text-indent:1rem} p{font-size:.5rem;top:1rem}", "text-indent: 32; top: 32"},
      {"r{line-height:2} p{line-height:10px;top:2lh;left:1rlh}", "line-height: 10px; top: 20; left: 32"},
      {"r{font-weight:600} p{font-weight:bolder}", "font-weight: 900"},
      {"r{font-weight:800} p{font-weight:lighter}", "font-weight: 700"},
      {"r{font-family:a} p{font-family:initial}", ""},
      {"r{direction:rtl} p{direction:ltr;text-align:match-parent}", "text-align: right"},
      {"r{display:none}", "no style"},
  });
}

TEST(Cascade, FlowRelativeProperties) {
  // Flow-relative names are mapped with the element's final direction and writing mode, even when
  // these are inherited or declared later in the block. In vertical-rl the block axis runs from
  // right to left, so `margin-block:1px 2px` is right 1, left 2, and the inline end is the bottom.
  // After mapping, both kinds of name compete in plain order: margin-top 2px beats the earlier
  // margin-block, and margin-inline-start 4px beats the earlier margin-left.
  expect_styles({
      {"p{margin-block:1px 2px;padding-inline-start:3px;inline-size:4px;border-start-end-radius:5px}",
       "width: 4; margin-top: 1; margin-bottom: 2; padding-left: 3; border-top-right-radius: 5 5"},
      {"p{padding-inline-start:3px;border-end-start-radius:5px;direction:rtl}",
       "direction: rtl; padding-right: 3; border-bottom-right-radius: 5 5"},
      {"r{writing-mode:tb-rl} p{margin-block:1px "
       "2px;inset-inline-end:3px;max-block-size:4px;border-start-start-radius:5px}",
       "writing-mode: vertical-rl; max-width: 4; bottom: 3; margin-right: 1; margin-left: 2; border-top-right-radius: "
       "5 5"},
      {"r{writing-mode:vertical-lr;direction:rtl} p{margin-block-start:1px;margin-inline-start:2px}",
       "direction: rtl; writing-mode: vertical-lr; margin-bottom: 2; margin-left: 1"},
      {"p{margin-block:1px;margin-top:2px;margin-left:3px;margin-inline-start:4px}",
       "margin-top: 2; margin-bottom: 1; margin-left: 4"},
  });
}

TEST(Cascade, Adjustments) {
  // These values change after the cascade has picked them, because of another property or of the
  // parent. Floating, absolute positioning and a flex or grid parent turn an inline display into a
  // block one; absolute positioning also resets float, which is why it is missing from the second
  // result. `none` is left as it is. A writing mode different from the parent's makes an inline
  // element a flow-root, and a visible overflow beside a hidden one becomes auto.
  expect_styles({
      {"p{float:left;display:inline-block}", "display: block flow; float: left"},
      {"p{float:left;position:absolute;display:inline-table}", "display: block table; position: absolute"},
      {"p{float:left;display:none}", "display: none none; float: left"},
      {"r{display:inline-grid} p{display:table-cell}", "display: block flow"},
      {"r{display:flex} p{display:inline list-item}", "display: block flow list-item"},
      {"p{writing-mode:vertical-rl}", "writing-mode: vertical-rl; display: inline flow-root"},
      {"p{overflow-x:hidden}", "overflow-x: hidden; overflow-y: auto"},
      {"r{text-align:-webkit-center} p{display:table}", "display: block table"},
  });
  // The root must have a box, so `contents` turns into a block there.
  EXPECT_EQ(computed("r{display:contents}", "<r id=t/>"), "display: block flow");
  // Elements with `display:contents` have no box, so the flex container two levels further up is
  // the one that counts as the parent.
  EXPECT_EQ(computed("r{display:flex} q{display:contents}", "<r><q><q><p id=t/></></></>"), "display: block flow");
  // The walk must leave a skipped subtree of any depth in the right place: the paragraph after it
  // is still styled as a child of `r`.
  EXPECT_EQ(computed("q{display:none} p{top:1px}", "<r><q><a><b/></></><p id=t/></>"), "top: 1");
}

TEST(Cascade, SharesStylesOnlyBetweenElementsStyledAlike) {
  const Markup markup(
      "<r><p id=a><b id=b/></><p id=c><b id=d/></><p id=e class=x><b id=f/></><p id=g style='top:0'/></>");
  const DocumentStyles styles =
      Cascade(std::vector{sheet("p{font:1em a} .x{color:red}")}, kDevice).compute(markup.document());
  const auto style = [&](std::string_view id) { return styles.style(markup.find(id)); };
  // The two differ only in their ids, which no selector in the sheet mentions. The comparison is
  // between pointers, so equal contents alone would not pass.
  EXPECT_EQ(style("a"), style("c"));
  // Their parents are different elements, but these share one style, so the children can share
  // too. The parent of f is red, which its child inherits, so f needs a style of its own.
  EXPECT_EQ(style("b"), style("d"));
  EXPECT_NE(style("b"), style("f"));
  EXPECT_NE(style("a"), style("g"));
  // An inherited list is shared with the parent instead of being copied: both point at the same
  // storage.
  EXPECT_EQ(style("a")->font_family.list.items().data(), style("b")->font_family.list.items().data());
  // The `font` shorthand also sets line-height, so a declares it though the sheet doesn't name it;
  // b merely inherits the value.
  EXPECT_TRUE(style("a")->declares("line-height"));
  EXPECT_FALSE(style("b")->declares("line-height"));
}

TEST(Cascade, GivesUpOnAuthorRulesThatCostTooMuch) {
  // `r` is element 0 and the paragraphs are 1 to 500. The end of the text closes what is still
  // open.
  const Markup markup("<r>" + repeat("<p/>", 500));
  // The first sheet is costly by its number of matches, 5,000 rules times 500 paragraphs; the
  // second by one `:has()` with 5,001 arguments to try against 500 descendants.
  for (const std::string& costly :
       {repeat("p{top:1px}", 5'000), "p{top:1px} r:has(" + repeat("q,", 5'000) + "q){top:0} "}) {
    const std::vector sheets{sheet("p{left:1px}", Origin::UserAgent), sheet(costly)};
    const DocumentStyles styles = Cascade(sheets, kDevice).compute(markup.document());
    EXPECT_EQ(testing::describe(*styles.style(0)), "display: block flow");
    // The author's top is gone even in the second sheet, where the rule that sets it is cheap,
    // while the user agent's left stays. The last paragraph is checked because a limit reached
    // midway must not leave it half styled.
    EXPECT_EQ(testing::describe(*styles.style(500)), "left: 1");
  }
}

TEST(Cascade, FollowsTheDevice) {
  const Device device{.width = 1000, .height = 500, .device_pixel_ratio = 2, .default_font_size = 20};
  const std::vector sheets{
      sheet("@media (min-width:50em){p{top:1vh;left:1rem;font-size:x-large;border-top-width:.7px}}")};
  // The query holds exactly at its bound: 50em times the default font size of 20 is 1000. The same
  // 20 makes 1rem 20 and x-large 30, and 1vh is 5. The border is 1.4 device pixels, which is cut
  // to 1, or 0.5px at a ratio of 2.
  EXPECT_EQ(computed(sheets, "<r><p id=t/></>", device), "font-size: 30; top: 5; left: 20; border-top-width: 0.5");
  // Here 50em is 800px, and this device is only 400px wide.
  EXPECT_EQ(computed(sheets, "<r><p id=t/></>", kDevice), "");
}

TEST(Variables, Substitution) {
  // A reference is resolved on the element that declares it: `--b:var(--a)` on `r` stays 1px when
  // the paragraph changes `--a`. A declaration that fails only after substitution behaves as
  // `unset`, not as if it were absent, so `color:var(--no)` yields the inherited red and not the
  // earlier blue. A malformed `var(a)` is dropped while parsing, and there the earlier value does
  // survive. Tokens are not glued together, so `var(--n)px` is no length. Properties in a cycle
  // are invalid even with fallbacks, but a reference from outside the cycle uses its own.
  expect_styles({
      {"r{--a:1px;--A:2px} p{top:var(--a);left:calc(var(--A)*2)}", "top: 1; left: 4"},
      {"p{--a:var(--b) auto;--b:1em;font-size:10px;inset:var(--a)}", "font-size: 10; top: 10; bottom: 10"},
      {"r{--a:1px;--b:var(--a)} p{--a:2px;top:var(--b)}", "top: 1"},
      {"p{--a:1px!important;--a:2px;top:var(--a)}", "top: 1"},
      {"p{top:var(--no, var(--nor, 1px));--empty:;left:var(--empty, 9px) 2px}", "top: 1; left: 2"},
      {"r{--a:1px;--b:1px} p{--a:initial;--b:2px;--b:inherit;top:var(--a,3px);left:var(--b)}", "top: 3; left: 1"},
      {"r{color:red} p{color:blue;color:var(--no);top:1px;--n:2;top:var(--n)px}", "color: rgb(255 0 0)"},
      {"p{top:1px;top:var(a);top:var(--a b);--b:2px;--b:a!b;--b:];left:var(--b)}", "top: 1; left: 2"},
      {"r{top:1px} p{top:var(--no,inherit)}", "top: 1"},
      {"p{--u:url(a);background-image:var(--u)}", "background-image: https://books.invalid/styles/a"},
      {"r{--a:9px} p{--a:var(--a,9px);top:var(--a,1px)}", "top: 1"},
      {"p{--a:var(--b,9px);--b:var(--a,9px);--c:var(--a,2px);top:var(--b,1px);left:var(--c)}", "top: 1; left: 2"},
  });
}

TEST(Variables, ExpansionIsBounded) {
  std::string doubling = "p{--v0:xxxxxxx;";
  // Each property holds the one before it twice with a space between, so the length goes 7, 15, 31
  // and in general 8 * 2^i - 1.
  for (int i = 1; i <= 60; ++i) doubling += fmt::format("--v{0}:var(--v{1}) var(--v{1});", i, i - 1);
  std::string chain = "p{--v0:1px;top:var(--v20000,2px);";
  for (int i = 1; i <= 20'000; ++i) chain += fmt::format("--v{}:var(--v{});", i, i - 1);
  // Following 20,000 links would yield 1px. The chain is given up as too long, so the fallback
  // applies.
  EXPECT_EQ(computed(chain), "top: 2");

  const Markup markup("<p/>");
  const DocumentStyles styles = Cascade(std::vector{sheet(doubling)}, kDevice).compute(markup.document());
  // 8 * 2^13 - 1 = 65,535 characters still fit. The next would have 131,071 and is invalid, and so
  // are those built on it, up to the 60th.
  EXPECT_EQ(styles.style(0)->custom_property("--v13").value().size(), 65'535u);
  EXPECT_FALSE(styles.style(0)->custom_property("--v14"));
  EXPECT_FALSE(styles.style(0)->custom_property("--v60"));
}

TEST(Variables, ManyLargeExpansionsLeaveOrdinaryValuesAlone) {
  // One value of 60,000 characters is within the limit for a single property. It is the total, 120
  // million over 2,000 paragraphs, that is too much.
  const Markup markup("<r>" + repeat("<p style='--b:var(--a)'/>", 2'000));
  const std::vector sheets{sheet("r{--a:" + repeat("x", 60'000) + "} p{top:1em}")};
  const DocumentStyles styles = Cascade(sheets, kDevice).compute(markup.document());
  EXPECT_TRUE(styles.style(1)->custom_property("--b"));
  // Once the total is used up, later expansions are invalid, but declarations without variables
  // are computed as usual.
  EXPECT_FALSE(styles.style(2'000)->custom_property("--b"));
  EXPECT_EQ(testing::describe(*styles.style(2'000)), "top: 16");
}

TEST(Variables, RegisteredProperties) {
  // The last two registrations do not take effect: one has no initial value, and the other's
  // depends on a font size. Their properties stay unregistered, so 1em is kept as written and not
  // turned into 16px.
  const CascadeSheet registry = sheet(R"(
      @property --side { syntax: "auto | left"; inherits: false; initial-value: auto }
      @property --gaps { syntax: "<length>+"; inherits: true; initial-value: 0px }
      @property --no-initial { syntax: "<length>"; inherits: true }
      @property --relative { syntax: "<length>"; inherits: true; initial-value: 1em })");
  const struct {
    // A registered value is checked and computed. `LEFT` becomes `left`, and the gaps `0 .5em
    // calc(1in + 1px)` on a 10px font become 0px, 5px and 96 + 1 = 97px before they are inherited.
    // A value that does not fit the syntax acts as `unset`: `--side:right` gives the initial auto,
    // not the earlier left, while `--gaps:10%` gives the inherited 2px.
    std::string_view text, name, value;
  } cases[] = {
      {"", "--side", "auto"},
      {"p{--side: LEFT !important}", "--side", "left"},
      {"r{--side:left}", "--side", "auto"},
      {"q{--side:left}", "--side", "auto"},
      {"q{--side:left} p{--side:inherit}", "--side", "left"},
      {"r{--side:left} p{--side:inherit}", "--side", "auto"},
      {"p{--side:left;--side:right}", "--side", "auto"},
      {"r{--gaps:0 .5em calc(1in + 1px);font-size:10px} p{font-size:1px}", "--gaps", "0px 5px 97px"},
      {"r{--gaps:2px} p{--gaps:10%}", "--gaps", "2px"},
      {"r{--gaps:2px} p{--gaps:initial}", "--gaps", "0px"},
      {"p{--gaps:1em;--copy:var(--gaps)}", "--copy", "16px"},
      {"p{--no-initial:1em}", "--no-initial", "1em"},
      {"p{--relative:1em}", "--relative", "1em"},
  };
  const Markup markup("<r><q><p/></></>");
  for (const auto& [text, name, value] : cases) {
    const DocumentStyles styles = Cascade(std::vector{registry, sheet(text)}, kDevice).compute(markup.document());
    // Element 2 is the paragraph, with `q` between it and `r`. That is why `inherit` finds auto
    // when only `r` sets `--side`, which does not inherit.
    EXPECT_EQ(styles.style(2)->custom_property(name), value) << text;
  }
}

TEST(AtRules, MediaQueries) {
  // The expectations fit a portrait screen of 400 by 800 at 96dpi. Bounds include equality: 50em
  // is 800px. A query that cannot be parsed is false by itself and leaves the rest of its list
  // alone, as in `?, all`. An unknown feature is neither true nor false: `or` with a true operand
  // is true, and `print and (unknown)` is false on a screen, so its negation holds.
  for (const std::string_view query : {"",
                                       "all",
                                       "SCREEN",
                                       "print, screen",
                                       "only screen",
                                       "not print",
                                       "not amzn-kf8",
                                       "?, all",
                                       "(width)",
                                       "(color)",
                                       "screen and (min-width: 400px) and (max-height: 50em)",
                                       "(400px <= width < 401px)",
                                       "(height > 799px)",
                                       "(orientation: portrait)",
                                       "(aspect-ratio: 1/2)",
                                       "(resolution: 96dpi)",
                                       "(-webkit-max-device-pixel-ratio: 1.5)",
                                       "(prefers-color-scheme: light)",
                                       "(pointer: coarse)",
                                       "(any-hover: none)",
                                       "(update: fast) and (update) and (overflow-block: paged) and (overflow-block)",
                                       "(overflow-inline: none)",
                                       "(color-gamut: srgb) and (dynamic-range: standard) and (color-gamut)",
                                       "(inverted-colors: none) and (forced-colors: none)",
                                       "(prefers-reduced-motion: no-preference) and (prefers-contrast: no-preference)",
                                       "not (hover)",
                                       "(unknown) or (width)",
                                       "not print and (unknown)",
                                       "((width) and (not (monochrome)))"}) {
    EXPECT_TRUE(media_matches(query, kDevice)) << query;
  }
  // Negating an unknown feature leaves it unknown, and an unknown result counts as no match.
  // Others here fail as syntax: a length without a unit, a range whose signs point in different
  // directions, `and` mixed with `or` at one level.
  for (const std::string_view query : {"print",
                                       "not all",
                                       "amzn-kf8",
                                       "only",
                                       "screen print",
                                       "screen and",
                                       "(min-width: 401px)",
                                       "(width < 400px)",
                                       "(width: 400)",
                                       "(1px < width > 2px)",
                                       "(min-width)",
                                       "(hover: hover)",
                                       "(prefers-color-scheme: dark)",
                                       "(prefers-reduced-motion)",
                                       "(forced-colors)",
                                       "(color-gamut: p3)",
                                       "(overflow-block: scroll)",
                                       "(overflow-inline: scroll)",
                                       "(overflow-inline)",
                                       "(update: none)",
                                       "(unknown)",
                                       "not (unknown)",
                                       "not all and (orientation: up)",
                                       "screen and (width) or (height)",
                                       "(width) and (height) or (color)"}) {
    EXPECT_FALSE(media_matches(query, kDevice)) << query;
  }
  // The other members keep their defaults, so the colour scheme alone decides.
  EXPECT_TRUE(media_matches("(prefers-color-scheme: dark)", {.color_scheme = ColorScheme::Dark}));
}

TEST(AtRules, Supports) {
  // A declaration with `var()` is supported whatever it holds, since it can be judged only after
  // substitution. An unknown function is false, not an error, so `not` makes it true; a condition
  // without parentheses or with `and` and `or` mixed is false as a whole.
  const std::pair<std::string_view, bool> cases[] = {
      {"(display: flex)", true},         {"(display: sideways)", false},
      {"(hyphens: auto)", true},         {"(zoom: 1)", false},
      {"not (zoom: 1)", true},           {"(--x: y) and (top: var(--x))", true},
      {"(zoom: 1) or ((top: 0))", true}, {"selector(a > b)", true},
      {"selector(:unknown)", false},     {"not unknown()", true},
      {"display: flex", false},          {"(top: 0) and (top: 0) or (top: 0)", false}};
  for (const auto& [condition, holds] : cases) {
    // Doubled braces are fmt's escape for single ones, so the sheet reads `@supports (zoom:
    // 1){p{top:1px}}`.
    EXPECT_EQ(computed(fmt::format("@supports {}{{p{{top:1px}}}}", condition)), holds ? "top: 1" : "") << condition;
  }
}

TEST(AtRules, Namespaces) {
  // `@namespace` counts only ahead of the style rules. The statements before it in the first case
  // and the invalid `?{}` do not end that stretch, but the valid `a{}` in the third does; its
  // prefix is then undeclared and the selector invalid. Prefixes keep their case, so `N` is not
  // `n`.
  const Cases cases = {
      {"@charset 'x'; @import 'y'; @layer z; ?{} @namespace n url(svg); n|p{top:1px}", "top: 1"},
      {"@namespace 'other'; p{top:2px} *|p{left:1px}", "left: 1"},
      {"a{} @namespace n 'svg'; n|p{top:1px}", ""},
      {"@namespace n 'svg'; N|p{top:1px}", ""},
  };
  // The markup takes the prefix for the URI itself, so this paragraph is in the namespace `svg`,
  // and a plain `p` under another default namespace misses it.
  for (const auto& [text, style] : cases) EXPECT_EQ(computed(text, "<r><svg:p id=t/></>"), style) << text;
}

TEST(AtRules, FontFaces) {
  const CascadeSheet parsed = sheet(R"(
      @font-face { font-family: A B; src: local(x), url(a.eot?#iefix) format("EOT"), bad, url("../b.woff");
                   font-weight: BOLD; font-style: italic; font-style: sideways }
      @font-face { src: url(nameless.ttf) }
      @media print { @supports (zoom: 1) {
        @font-face { font-family: "C"; src: local(C); font-weight: 100 900; font-style: oblique 10deg 20deg } } })");
  // Faces come in sheet order, even from inside conditions that do not hold. The nameless one is
  // left out, and so are `local()` and malformed sources; an invalid second font-style leaves the
  // first in force. URLs stay as written, not resolved against the sheet.
  EXPECT_THAT(std::vector(parsed.sheet->font_faces().begin(), parsed.sheet->font_faces().end()),
              ::testing::ElementsAre(FontFace{"A B", {{"a.eot?#iefix", "eot"}, {"../b.woff", {}}}, "italic", "bold"},
                                     FontFace{"C", {}, "oblique 10deg 20deg", "100 900"}));
}

// A range that does not parse makes the whole descriptor invalid, and the face serves every character.
TEST(AtRules, FontFaceRanges) {
  using Ranges = std::vector<CodePointRange>;
  const struct {
    std::string_view value;
    // An empty list also stands for ranges that cover everything, such as `U+0-10FFFF`. Valid
    // ranges come out sorted, and touching ones merged: 0-7F, 80-FF and 100-17F become 0-17F.
    // `U+1e3` must be read as hex digits, although the tokenizer could take 1e3 for a number.
    Ranges ranges;
  } cases[] = {
      {"U+0900-097F", {{0x900, 0x97F}}},
      {"u+a5", {{0xA5, 0xA5}}},
      {"U+4??", {{0x400, 0x4FF}}},
      {"U+??????", {}},
      {"U+0-7F, U+100-17F,u+80-ff", {{0, 0x17F}}},
      {"U+30-39, U+20", {{0x20, 0x20}, {0x30, 0x39}}},
      {"U+1e3", {{0x1E3, 0x1E3}}},
      {"U+10FFFF", {{0x10FFFF, 0x10FFFF}}},
      {"U+0-10FFFF", {}},
      {"U+110000", {}},
      {"U+97F-900", {}},
      {"U+0-7F, x", {}},
      {"U+0 - 7F", {}},
      {"U+0-7F,", {}},
      {"U+1234567", {}},
      {"U+4?0", {}},
      {"U+4?"
       "?-5FF",
       {}},
      {"U+", {}},
      {"0-7F", {}},
  };
  for (const auto& [value, ranges] : cases) {
    const CascadeSheet parsed =
        sheet(fmt::format("@font-face {{ font-family: A; src: url(a.ttf); unicode-range: {} }}", value));
    // A bad range must not cost the sheet its face, and the next line indexes the list, so the
    // test stops here if it is empty.
    ASSERT_EQ(parsed.sheet->font_faces().size(), 1U) << value;
    EXPECT_EQ(parsed.sheet->font_faces()[0].ranges, ranges) << value;
  }
}

}  // namespace
}  // namespace vesk::css
