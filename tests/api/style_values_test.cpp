// Values of CSS that books use and that the engine holds only in part, seen in the display list: each costs itself
// alone, whatever colour space a colour is written in it is painted, and no length is too long to lay out.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>

#include "api/session.h"
#include "host/client/display_list.h"

namespace vesk::host {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

struct Bytes3 {
  int red = 0, green = 0, blue = 0;
  bool operator==(const Bytes3&) const = default;
};

void PrintTo(const Bytes3& color, std::ostream* out) {
  *out << "rgb(" << color.red << " " << color.green << " " << color.blue << ")";
}

Bytes3 bytes_of(const Color& color) {
  const auto byte = [](float channel) { return static_cast<int>(std::lround(channel * 255)); };
  return {byte(color.red), byte(color.green), byte(color.blue)};
}

std::vector<Primitive> primitives_of(const Artifact& artifact) {
  return ok(decode_display_list(artifact.display_list)).primitives;
}

// Every colour that anything is painted in.
std::vector<Bytes3> colours_of(const std::vector<Primitive>& primitives) {
  std::vector<Bytes3> colours;
  for (const Primitive& primitive : primitives) {
    std::visit(
        [&](const auto& drawn) {
          using T = std::decay_t<decltype(drawn)>;
          if constexpr (requires { drawn.color; }) colours.push_back(bytes_of(drawn.color));
          if constexpr (std::same_as<T, Text>) {
            for (const TextShadow& shadow : drawn.shadows) colours.push_back(bytes_of(shadow.color));
          }
        },
        primitive);
  }
  return colours;
}

const Text& text_record(const std::vector<Primitive>& primitives, std::string_view text) {
  for (const Primitive& primitive : primitives) {
    if (const auto* found = std::get_if<Text>(&primitive); found && found->text == text) return *found;
  }
  std::string texts;
  for (const Text& record : all_of<Text>(primitives)) texts += "[" + record.text + "]";
  throw std::runtime_error(fmt::format("no text record of {} in {}", text, texts));
}

EncodedDisplayList display_list_of(const testing::BookBuilder& book) {
  const Session session(book);
  return session.first().display_list;
}

// Each page of a value that the engine cannot hold is drawn as the page of its replacement: the same geometry and the
// same colours, to the byte.
TEST(StyleValues, OneThatCannotBeHeldCostsItselfAlone) {
  const struct {
    std::string_view body, css, replaced_css;
  } cases[] = {
      {R"(<h2 class="banner">Chapter One</h2><p>Text</p>)",
       "h2.banner { color: white; background: #234 linear-gradient(#345, #123); padding: 4px }",
       "h2.banner { color: white; background: #234; padding: 4px }"},
      {R"(<p class="b">Red</p>)", ".b { color: red } .b { background-image: linear-gradient(red, blue) }",
       ".b { color: red }"},
      {"<ol><li>one</li><li>two</li></ol>", "ol { list-style-type: lower-greek }", "ol { list-style-type: decimal }"},
      {"<ul><li>one<ul><li>two</li></ul></li></ul>", "ul { list-style-type: cjk-ideographic }",
       "ul { list-style-type: decimal }"},
      // The content box is 340 wide and an em is 16px.
      {R"(<div class="w">x</div>)", ".w { width: calc(100% - 2em); background: #234 }",
       ".w { width: 308px; background: #234 }"},
      {R"(<p class="w">x</p>)", ".w { margin-left: calc(10% + 6px); background: #234 }",
       ".w { margin-left: 40px; background: #234 }"},
      {R"(<p class="f">x</p><p>after</p>)", ".f { float: inline-start; width: 50px; height: 30px; background: red }",
       ".f { float: left; width: 50px; height: 30px; background: red }"},
      {R"(<pre class="o">a long line of code</pre>)", ".o { overflow: auto; width: 60px; margin: 5px }",
       ".o { overflow: hidden; width: 60px; margin: 5px }"},
  };
  for (const auto& [body, css, replaced_css] : cases) {
    const auto book = [&](std::string_view sheet) {
      return testing::BookBuilder().stylesheet("s.css", sheet).chapter("a.xhtml", body);
    };
    EXPECT_EQ(display_list_of(book(css)), display_list_of(book(replaced_css))) << css;
  }

  // The heading keeps its size, weight, colour and band; the list its room and numbers; the box its width.
  const Session banner(testing::BookBuilder().stylesheet("s.css", cases[0].css).chapter("a.xhtml", cases[0].body));
  const auto heading = primitives_of(banner.first());
  const Text& title = text_record(heading, "One");
  EXPECT_EQ(bytes_of(title.color), (Bytes3{255, 255, 255}));
  EXPECT_EQ(std::tie(title.font_size, title.font_weight), std::tuple(24.0, 700.0));
  EXPECT_THAT(colours_of(heading), Contains(Bytes3{0x22, 0x33, 0x44}));

  const Session list(plain_book().stylesheet("s.css", cases[2].css).chapter("a.xhtml", cases[2].body));
  const auto items = primitives_of(list.first());
  EXPECT_EQ(text_record(items, "one").rect.x, 40 + 40);
  EXPECT_NO_THROW(text_record(items, "2. "));

  const Session box(plain_book().stylesheet("s.css", cases[4].css).chapter("a.xhtml", cases[4].body));
  const auto fills = all_of<FillRect>(primitives_of(box.first()));
  const auto band =
      std::ranges::find(fills, Bytes3{0x22, 0x33, 0x44}, [](const FillRect& fill) { return bytes_of(fill.color); });
  ASSERT_NE(band, fills.end());
  EXPECT_EQ(std::tie(band->rect.x, band->rect.width), std::tuple(40.0, 308.0));
}

// Expected bytes come from a computation of our own from each space's primaries and white point, apart from the
// engine's; the last rows lie outside sRGB and are brought inside it by giving up chroma.
TEST(StyleValues, EveryColourIsPaintedWhereverItIsUsed) {
  const struct {
    std::string_view function;
    Bytes3 srgb;
  } colours[] = {
      {"lab(50% 40 59)", {191, 87, 2}},
      {"lch(50% 70 50)", {197, 82, 24}},
      {"oklab(50% 0 0)", {99, 99, 99}},
      {"oklch(0.7 0.1 150)", {111, 176, 125}},
      {"color(srgb-linear 0.3 0.2 0.6)", {149, 124, 203}},
      {"color(rec2020 0.5 0.5 0.2)", {143, 140, 49}},
      {"color(xyz-d50 0.2 0.3 0.4)", {0, 168, 188}},
      {"color(prophoto-rgb 0.4 0.5 0.3)", {107, 151, 83}},
      {"color(display-p3 0.2 0.6 0.4)", {0, 156, 97}},
      {"color(display-p3 1 0 0)", {255, 11, 12}},
      {"color(xyz 0.2 0.3 0.4)", {0, 167, 164}},
      {"color(xyz-d65 0.2 0.3 0.4)", {0, 167, 164}},
      {"color(a98-rgb 0.3 0.6 0.4)", {0, 154, 99}},
      {"lab(50 125 -125)", {187, 77, 255}},
  };
  const struct {
    std::string_view body;
    std::string_view css;  // {} stands for the colour.
  } uses[] = {
      {R"(<p class="c">x</p>)", ".c {{ color: {} }}"},
      {R"(<p class="c">x</p>)", ".c {{ text-decoration: underline; text-decoration-color: {} }}"},
      {R"(<p class="c">x</p>)", ".c {{ text-shadow: 1px 1px {} }}"},
      {R"(<ol><li class="c">x</li></ol>)", ".c {{ color: {} }}"},
      {R"(<hr class="c"/><p>x</p>)", ".c {{ border: 2px solid {} }}"},
      {R"(<p class="c">x</p>)", "@supports (color: lab(0% 0 0)) {{ .c {{ color: {} }} }}"},
  };
  for (const auto& [function, srgb] : colours) {
    for (const auto& [body, css] : uses) {
      const std::string sheet = fmt::format(fmt::runtime(css), function);
      // The colour stands in the second chapter, which a reader turns into.
      Session session(plain_book().stylesheet("s.css", sheet).chapter("a.xhtml", "<p>a</p>").chapter("b.xhtml", body));
      const auto turned = session.turn(session.first());
      ASSERT_TRUE(turned.has_value()) << sheet << ": " << turned.error().message;
      EXPECT_EQ(text_of(*turned), "x") << sheet;
      EXPECT_THAT(colours_of(primitives_of(*turned)), Contains(srgb)) << sheet;
    }
  }
}

// Lengths are held to 2^25 px, as browsers hold theirs, so a box padded and bordered past any float still lays out,
// turned into and out of, and shows its text.
TEST(StyleValues, LengthsThatNoPageHoldsAreHeldToOne) {
  constexpr std::string_view kHuge = "padding-top: 3e38px; border-top: 3e38px solid";
  const std::string_view bodies[] = {
      R"(<div class="h">x</div>)",
      R"(<table><tr><td class="h">x</td></tr></table>)",
      R"(<table class="h"><tr><td>x</td></tr></table>)",
      R"(<ul><li class="h">x</li></ul>)",
      R"(<p><img class="h" src="i.png" alt=""/>x</p>)",
      R"(<p><span class="h" style="display: inline-block">x</span></p>)",
      R"(<p>a <span class="h">x</span></p>)",
      R"(<p>a <span style="padding: 3e38px; border: 3e38px solid">x</span></p>)",
  };
  for (const std::string_view body : bodies) {
    const auto book = plain_book()
                          .stylesheet("s.css", fmt::format(".h {{ {} }}", kHuge))
                          .image("i.png", 4, 4)
                          .chapter("a.xhtml", "<p>a</p>")
                          .chapter("b.xhtml", body)
                          .chapter("c.xhtml", "<p>c</p>");
    Session session(book);
    std::string shown;
    Artifact at = session.first();
    for (int page = 0; page < 8 && text_of(at) != "c"; ++page) {
      const auto next = session.turn(at);
      ASSERT_TRUE(next.has_value()) << body << ": " << next.error().message;
      at = *next;
      shown += text_of(at) + "|";
    }
    EXPECT_EQ(text_of(at), "c") << body;
    EXPECT_THAT(shown, HasSubstr("x")) << body;
    EXPECT_TRUE(session.turn(at, Direction::Previous).has_value()) << body;
  }
}

}  // namespace
}  // namespace vesk::host
