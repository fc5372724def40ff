#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "css/cascade/property_names.h"
#include "css/style_text.h"

namespace vesk::css {
namespace {

using Cases = std::initializer_list<std::pair<std::string_view, std::string_view>>;

std::string compute(std::string_view declarations) { return testing::computed(fmt::format("p{{{}}}", declarations)); }

void expect_styles(Cases cases) {
  for (const auto& [declarations, style] : cases) EXPECT_EQ(compute(declarations), style) << declarations;
}

void expect_values(std::string_view longhand, Cases cases) {
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(compute(fmt::format("{}:{}", longhand, value)), fmt::format("{}: {}", longhand, expected)) << value;
  }
}

void expect_invalid(std::string_view property, std::initializer_list<std::string_view> values) {
  for (const std::string_view value : values) {
    EXPECT_EQ(DeclarationBlock::parse(fmt::format("{}:{}", property, value), testing::sheet_url()).size(), 0u)
        << property << ": " << value;
  }
}

TEST(CssValues, UnitsAndCalculations) {
  expect_values("left", {{"0", "0"},
                         {"-1.5PX", "-1.5"},
                         {"1in", "96"},
                         {"12pt", "16"},
                         {"2pc", "32"},
                         {"2.54cm", "96"},
                         {"25.4mm", "96"},
                         {"101.6q", "96"},
                         {"2em", "32"},
                         {"2rem", "32"},
                         {"1ex", "8"},
                         {"1ch", "8"},
                         {"1ic", "16"},
                         {"10vw", "40"},
                         {"10dvh", "80"},
                         {"10vmin", "40"},
                         {"10vmax", "80"},
                         {"10vi", "40"},
                         {"12.5%", "12.5%"},
                         {"1e99in", "3.403e+38"},
                         {"calc(1px + 1em)", "17"},
                         {"calc(2*(3px - 1px)/4 + 2px*3)", "7"},
                         {"calc(10px - 2px - 3px)", "5"},
                         {"calc(100%/4 + 5%)", "30%"},
                         {"calc(1px + 10%)", "1 + 10%"},
                         {"calc(100% - 2em)", "-32 + 100%"},
                         {"calc((1px - 10%) * 2 / 4 + 3%)", "0.5 + -2%"},
                         {"calc(calc(10% + 2px) - (1px + 10%))", "1 + 0%"},
                         {"min(1px, 10%)", "calc"},
                         {"calc(min(1px, 10%) + 1px)", "calc"},
                         {"max(10%, 20%)", "20%"},
                         {"min(2em, 20px, 1in)", "20"},
                         {"max(1px + 1px, calc(3px))", "3"},
                         {"clamp(5px, 1em, 10px)", "10"},
                         {"clamp(5px, 1px, 2px)", "5"},
                         {"calc(pi*1px)", "3.142"},
                         {"calc(-1px/0)", "-3.403e+38"},
                         {"calc(0px/0)", "0"}});
  expect_invalid("left",
                 {"1", "1 px", "1deg", "1foo", "1px 2px", "calc(0)", "calc()", "calc(1px+1px)", "calc(1px -1px)",
                  "calc(1px + 1)", "calc(1px*1px)", "calc(1/1px)", "calc(1px, 2px)", "clamp(1px, 2px)", "(1px)"});
  expect_values("width", {{"calc(1px - 2px)", "0"},
                          {"fit-content(50%)", "fit-content(50%)"},
                          {"min-content", "min-content"},
                          {"-webkit-fill-available", "fill-available"}});
  expect_invalid("width", {"-1px", "-1%", "none"});
  expect_invalid("max-width", {"auto"});
  expect_values("border-top-width", {{"thin", "1"}, {"thick", "5"}, {"0.1px", "1"}, {"2.9px", "2"}, {"0", "0"}});
  expect_values("opacity", {{"0.25", "0.25"}, {"50%", "0.5"}, {"-3", "0"}});
}

TEST(CssValues, Colors) {
  expect_values("background-color", {{"RebeccaPurple", "rgb(102 51 153)"},
                                     {"windowtext", "rgb(0 0 0)"},
                                     {"currentColor", "currentcolor"},
                                     {"#f80", "rgb(255 136 0)"},
                                     {"#f803", "rgb(255 136 0 / 0.2)"},
                                     {"#0A0b0C", "rgb(10 11 12)"},
                                     {"#01020333", "rgb(1 2 3 / 0.2)"},
                                     {"rgb(1, 2, 3)", "rgb(1 2 3)"},
                                     {"rgba(300, -1, 0, 2)", "rgb(255 0 0)"},
                                     {"rgb(100%, 20%, 0%, 50%)", "rgb(255 51 0 / 0.5)"},
                                     {"rgb(20% none calc(1 + 2)/.5)", "rgb(51 0 3 / 0.5)"},
                                     {"hsl(120, 100%, 20%)", "rgb(0 102 0)"},
                                     {"hsla(-0.5turn 50 60 / 10%)", "rgb(102 204 204 / 0.1)"},
                                     {"hwb(240 20% 40%)", "rgb(51 51 153)"},
                                     {"hwb(0 20% 80%)", "rgb(51 51 51)"},
                                     {"lab(150 100% -20)", "lab(100 125 -20)"},
                                     {"lch(50% -1 400deg)", "lch(50 0 40)"},
                                     {"oklab(50% none 50%)", "oklab(0.5 none 0.2)"},
                                     {"oklch(0.5 0.1 20 / 0.5)", "oklch(0.5 0.1 20 / 0.5)"},
                                     {"color(display-p3 1.5 50% 0)", "p3(1.5 0.5 0)"},
                                     {"color(srgb 1 0 0.2)", "rgb(255 0 51)"},
                                     {"color(xyz 0 0 1)", "xyz-d65(0 0 1)"}});
  expect_invalid("color", {"nocolor", "ff0000", "#ff", "#ff000", "#ggg", "rgb(1, 2)", "rgb(1, 2 3)", "rgb(1 2 3, 1)",
                           "rgb(1, 2%, 3)", "rgb(none, 2, 3)", "rgb(1 2 3 4)", "hsl(1, 2, 3)", "hsl(1% 2% 3%)",
                           "hwb(1, 2%, 3%)", "color(unknown 1 2 3)", "red blue"});
}

TEST(CssValues, LegacyColors) {
  const std::pair<std::string_view, std::optional<Rgb>> cases[] = {
      {" Red ", Rgb{255, 0, 0}},
      {"#1af", Rgb{0x11, 0xAA, 0xFF}},
      {"1af", Rgb{1, 10, 15}},
      {"fffacd", Rgb{255, 250, 205}},
      {"chucknorris", Rgb{0xC0, 0, 0}},
      {"#001002003", Rgb{1, 2, 3}},
      {"#", Rgb{0, 0, 0}},
      {"1😀2é3", Rgb{0x10, 0x02, 0x03}},
      {"f12000000f34000000f56000000", Rgb{0x12, 0x34, 0x56}},
      {"", std::nullopt},
      {" TRANSPARENT", std::nullopt}};
  for (const auto& [text, color] : cases) EXPECT_EQ(parse_legacy_color(text), color) << text;
}

TEST(CssValues, Fonts) {
  expect_values("font-size", {{"150%", "24"},
                              {"2em", "32"},
                              {"calc(50% + 1em)", "24"},
                              {"small", "13"},
                              {"xxx-large", "48"},
                              {"larger", "19.2"},
                              {"smaller", "13.33"},
                              {"0", "0"},
                              {"5000px", "5000"},
                              {"3e38px", "1e+06"},
                              {"calc(1e38px * 1e38)", "1e+06"}});
  expect_values("font-weight",
                {{"bold", "700"}, {"1", "1"}, {"bolder", "700"}, {"lighter", "100"}, {"calc(2000)", "1000"}});
  expect_values("font-style", {{"italic", "italic"}, {"oblique", "oblique 14"}, {"oblique -0.25turn", "oblique -90"}});
  expect_values("line-height", {{"1.5", "1.5"}, {"0", "0"}, {"150%", "24px"}, {"2em", "32px"}});
  expect_values("font-family", {{"Serif", "serif"},
                                {"'serif', Times  New\tRoman, monospace", "'serif', <Times New Roman>, monospace"}});
  expect_invalid("font-size", {"-1em", "-1%", "12"});
  expect_invalid("font-weight", {"0", "1001"});
  expect_invalid("font-style", {"oblique 91deg"});
  expect_invalid("font-family", {"a,", "a 'b'", "a 1", "a, inherit", "default"});
  expect_invalid("font", {"12px", "serif", "bold bold 12px a", "12px/ a", "normal normal normal normal normal 1px a"});
  expect_styles({{"font: normal small-caps 600 condensed 2em/1.5em A B, serif",
                  "font-size: 32; font-family: <A B>, serif; font-weight: 600; line-height: 48px"},
                 {"font-weight: bold; line-height: 2; font: italic 0/normal a",
                  "font-size: 0; font-family: <a>; font-style: italic"},
                 {"font: menu", "font-family: system-ui system"},
                 {"font-style: oblique 0deg", ""}});
}

TEST(CssValues, CanonicalFontFamilies) {
  const std::pair<std::string_view, std::optional<std::string>> cases[] = {{"Georgia,SERIF /* c */", "Georgia, serif"},
                                                                           {"'A \"b\"' ,C   D", R"("A \"b\"", C D)"},
                                                                           {R"(\31 a\;b)", R"(\31 a\;b)"},
                                                                           {R"(a\ )", R"("a ")"},
                                                                           {"'x\\a}", R"("x\a }")"},
                                                                           {"serif;", std::nullopt},
                                                                           {"a}*{color:red", std::nullopt},
                                                                           {"", std::nullopt},
                                                                           {"inherit", std::nullopt}};
  for (const auto& [text, canonical] : cases) EXPECT_EQ(canonical_font_families(text), canonical) << text;
}

TEST(CssValues, Text) {
  expect_styles(
      {{"text-indent: hanging -5%; text-transform: full-width uppercase; text-justify: distribute",
        "text-justify: inter-character; text-indent: -5% hanging; text-transform: uppercase full-width"},
       {"word-wrap: break-word; letter-spacing: .5em; word-spacing: 10%",
        "overflow-wrap: break-word; letter-spacing: 8; word-spacing: 10%"},
       {"word-break: keep-all; word-break: BREAK-WORD", "word-break: break-word"},
       {"letter-spacing: 3e38px; word-spacing: -1e7px", "letter-spacing: 1e+06; word-spacing: -1e+06"},
       {"white-space: pre", "white-space-collapse: preserve; text-wrap-mode: nowrap"},
       {"white-space: pre; white-space: pre-line", "white-space-collapse: preserve-breaks"},
       {"white-space: nowrap", "text-wrap-mode: nowrap"},
       {"white-space: pre; text-wrap: balance", "white-space-collapse: preserve"},
       {"text-decoration: red 2px overline underline wavy",
        "text-decoration-line: lines under over; text-decoration-style: wavy; text-decoration-color: rgb(255 0 0)"},
       {"text-decoration-color: red; text-decoration: none", ""},
       {"vertical-align: super; vertical-align: middle", "alignment-baseline: middle"},
       {"vertical-align: top", "baseline-shift: top"},
       {"vertical-align: last text-top -1em",
        "alignment-baseline: text-top; baseline-source: last; baseline-shift: -16"},
       {"list-style: none", "list-style-type: none"},
       {"list-style: none inside Upper-Roman", "list-style-type: upper-roman"},
       {"list-style: url(a.png) none", "list-style-type: none"},
       {"list-style-type: square; list-style: inside", ""},
       {"list-style-type: My-Style", "list-style-type: My-Style"},
       {"list-style-type: '-'", "list-style-type: string"}});
  expect_invalid("text-decoration", {"underline underline", "underline red overline", "none underline", ""});
  expect_invalid("text-transform", {"uppercase lowercase"});
  expect_invalid("vertical-align", {"auto", "sub super"});
  expect_invalid("list-style", {"none none disc", "disc square", ""});
}

TEST(CssValues, Boxes) {
  expect_values("display", {{"block", "block flow"},
                            {"inline-block", "inline flow-root"},
                            {"flex", "block flex"},
                            {"grid inline", "inline grid"},
                            {"list-item", "block flow list-item"},
                            {"inline list-item", "inline flow list-item"},
                            {"table-cell", "internal cell"},
                            {"table-caption", "caption flow"},
                            {"contents", "none contents"}});
  expect_invalid("display", {"block inline", "flex list-item", "none block", "run-in"});
  expect_styles(
      {{"margin: 1px", "margin-top: 1; margin-right: 1; margin-bottom: 1; margin-left: 1"},
       {"margin: 0 auto", "margin-right: auto; margin-left: auto"},
       {"padding: 1px 2% 1em", "padding-top: 1; padding-right: 2%; padding-bottom: 16; padding-left: 2%"},
       {"inset: 1px 2px auto 4px", "top: 1; right: 2; left: 4"},
       {"border-left: red 2px dotted",
        "border-left-width: 2; border-left-style: dotted; border-left-color: rgb(255 0 0)"},
       {"border-width: 9px; border-color: red; border: solid",
        "border-top-style: solid; border-right-style: solid; border-bottom-style: solid; border-left-style: solid"},
       {"border-inline: 0", "border-right-width: 0; border-left-width: 0"},
       {"border-block-style: solid double", "border-top-style: solid; border-bottom-style: double"},
       {"-webkit-border-radius: 1px 0 / 2% 0 3px", "border-top-left-radius: 1 2%; border-bottom-right-radius: 1 3"},
       {"overflow: hidden", "overflow-x: hidden; overflow-y: hidden"},
       {"overflow: clip visible", "overflow-x: clip"},
       {"flex-flow: wrap column", "flex-direction: column; flex-wrap: wrap"},
       {"place-content: end center; place-items: center left", "justify-content: center; align-items: center"},
       {"justify-content: safe center; align-items: last baseline", "justify-content: other; align-items: other"}});
  expect_invalid("margin", {"1px 2px 3px 4px 5px", "1px inherit", "1px, 2px"});
  expect_invalid("padding", {"-1px", "auto"});
  expect_invalid("border", {"1px 2px", "solid 10%", ""});
  expect_invalid("justify-content", {"baseline", "safe", "self-start"});
}

TEST(CssValues, Backgrounds) {
  expect_values("background-image", {{"url(../a.png)", "https://books.invalid/a.png"},
                                     {"url( 'b c.png' ), none", "https://books.invalid/styles/b%20c.png, none"},
                                     {"url()", "unresolved"},
                                     {"url(http://[)", "unresolved"},
                                     {"linear-gradient(to top left, red, 10%, blue 1px 2px)", "generated"},
                                     {"radial-gradient(circle at top, red, blue)", "generated"},
                                     {"conic-gradient(from 0 in hsl, red 10deg, blue)", "generated"},
                                     {"-webkit-linear-gradient(top, red, blue)", "generated"}});
  expect_invalid("background-image", {"linear-gradient(top, red, blue)", "linear-gradient(red, 10%)",
                                      "-o-linear-gradient(red, blue)", "'a.png'"});
  expect_styles(
      {{"background: url(a) no-repeat right 20% / 50% fixed content-box red",
        "background-color: rgb(255 0 0); background-image: https://books.invalid/styles/a; background-position-x: "
        "100%; "
        "background-position-y: 20%; background-size: 50% auto; background-repeat: no-repeat no-repeat; "
        "background-attachment: fixed; background-origin: content-box; background-clip: content-box"},
       {"background-image: url(a); background-size: cover; background: #fff", "background-color: rgb(255 255 255)"},
       {"background: none repeat-x, 1px 2px / cover",
        "background-image: none, none; background-position-x: 0%, 1; background-position-y: 0%, 2; "
        "background-size: auto auto, cover; background-repeat: repeat no-repeat, repeat repeat; "
        "background-attachment: scroll, scroll; background-origin: padding-box, padding-box; "
        "background-clip: border-box, border-box"},
       {"background-position: top", "background-position-x: 50%"},
       {"background-position: center left", "background-position-y: 50%"},
       {"background-position: left 5px", "background-position-y: 5"},
       {"background-position: bottom 10% right 5px", "background-position-x: calc; background-position-y: 90%"},
       {"background-position: left 5px top", "background-position-x: 5"}});
  expect_invalid("background", {"red, none", "none,", "/ cover", "red blue"});
  expect_invalid("background-position", {"left right", "top 5px", "5px left", "1px 2px 3px"});
}

TEST(CssValues, Effects) {
  expect_values("text-shadow", {{"1px 2px, red 0 0 1em", "currentcolor 1 2 0 0, rgb(255 0 0) 0 0 16 0"}});
  expect_values("box-shadow", {{"1px 2px 3px -4px blue inset", "rgb(0 0 255) 1 2 3 -4 inset"}});
  expect_values("transform", {{"rotate(0.25turn)rotateZ(100grad) rotate(0)", "90deg, 90deg, 0deg"},
                              {"translate(1px, 5%) scale(2) matrix(1, 0, 0, 1, 0, 0)", "other, other, other"}});
  expect_values("transform-origin", {{"top left", "0% 0% 0"}, {"1px", "1 50% 0"}, {"right 2px 3px", "100% 2 3"}});
  expect_styles(
      {{"rotate: x 1deg; scale: 1 2; translate: 1px", "rotate: specified; scale: specified; translate: specified"},
       {"-webkit-transform: rotate(1deg); transform-origin: center", "transform: 1deg"}});
  expect_invalid("text-shadow",
                 {"1px", "1px 1px -1px", "1px 1px 1px 1px", "1px 1px inset", "1px red 1px", "none, none"});
  expect_invalid("transform", {"rotate(1)", "scale(1px)", "matrix(1)", "translate(1px 2px)", "spin(1deg)"});
  expect_invalid("transform-origin", {"top 3px"});
}

TEST(CssValues, PropertyNames) {
  for (const auto* name :
       {"writing-mode", "Margin-Block", "grid-template-columns", "visibility", "-webkit-flex", "all", "--x"}) {
    EXPECT_TRUE(is_property_name(name)) << name;
  }
  for (const auto* name : {"counter-reset", "container-type", "zoom", "-webkit-user-select", "foo-bar", "--", ""}) {
    EXPECT_FALSE(is_property_name(name)) << name;
  }
}

}  // namespace
}  // namespace vesk::css
