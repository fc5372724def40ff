// Floats keep their room, on any page: chapters of floats made at random, in list items, quotations, padded boxes and
// the text of their containers, are read as a host draws them.
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "api/drawn_ink.h"
#include "api/overlaps.h"
#include "api/session.h"
#include "api/stray_glyphs.h"
#include "support/book_builder.h"
#include "support/test_fonts.h"

namespace vesk::host {
namespace {

// Makes a chapter of floats and the text around them, with every word told apart by its number.
class FloatChapter {
 public:
  explicit FloatChapter(unsigned seed) : random_(seed) {}

  std::string make() {
    std::string body;
    const int parts = pick(2, 4);
    for (int part = 0; part < parts; ++part) body += one_part();
    return body;
  }

  const std::vector<std::string>& words() const { return words_; }

 private:
  int pick(int least, int most) { return std::uniform_int_distribution(least, most)(random_); }
  template <class T, std::size_t N>
  const T& one_of(const T (&options)[N]) {
    return options[pick(0, N - 1)];
  }

  std::string text(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
      words_.push_back(fmt::format("w{}", words_.size()));
      out += (i ? " " : "") + words_.back();
    }
    return out;
  }

  std::string floated() {
    static const char* const kSides[] = {"left", "right"};
    static const char* const kWidths[] = {"80px", "120px", "150px", "45%", "30%"};
    const std::string style =
        fmt::format("float:{};width:{};background:#eee;border:1px solid red", one_of(kSides), one_of(kWidths));
    switch (pick(0, 4)) {
      case 0: return fmt::format("<div style='{}'>{}</div>", style, text(pick(2, 90)));
      case 1: {
        std::string lines = text(pick(1, 2));
        for (int i = pick(1, 25); i > 0; --i) lines += "<br/>" + text(pick(1, 2));
        return fmt::format("<div style='{}'>{}</div>", style, lines);
      }
      case 2: return fmt::format("<aside style='{}'>{}</aside>", style, text(pick(2, 60)));
      case 3:
        return fmt::format("<div style='{}'><p>{}</p><p>{}</p></div>", style, text(pick(2, 30)), text(pick(2, 30)));
      default: return fmt::format("<div style='{};height:{}px'></div>", style, pick(10, 120));
    }
  }

  std::string list() {
    std::string items;
    for (int i = pick(1, 4); i > 0; --i) items += fmt::format("<li>{}</li>", text(pick(1, 12)));
    return fmt::format("<{0}>{1}</{0}>", pick(0, 1) ? "ol" : "ul", items);
  }

  std::string one_part() {
    static const char* const kWrappers[] = {
        "<ol><li>{}</li></ol>",
        "<ul><li>{}</li></ul>",
        "<blockquote>{}</blockquote>",
        "<div style='padding-left:30px'>{}</div>",
        "<div style='padding-right:30px'>{}</div>",
        "<div style='margin-left:25px'>{}</div>",
        "<div style='margin-right:25px'>{}</div>",
        "<div>{}</div>",
        "<div dir='rtl'><ol><li>{}</li></ol></div>",
        "<blockquote dir='rtl'>{}</blockquote>",
    };
    const bool wrapped = pick(0, 3) != 0;
    const std::string_view wrapper = one_of(kWrappers);
    std::string inner;
    const bool leads = pick(0, 1) != 0;
    if (leads) inner += text(pick(1, 6)) + " ";
    inner += floated();
    if (pick(0, 1)) inner += floated();
    if (pick(0, 1)) inner += " " + text(pick(1, 8));
    std::string part = wrapped ? fmt::format(fmt::runtime(wrapper), inner) : inner;
    part += pick(0, 2) ? fmt::format("<p>{}</p>", text(pick(3, 40))) : list();
    return part;
  }

  std::mt19937 random_;
  std::vector<std::string> words_;
};

std::vector<std::string> words_in(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// A longer run, or one seed, is asked for by VESK_FLOAT_CHAPTERS=COUNT and VESK_FLOAT_FIRST_SEED=SEED. A long run also
// finds outside markers over a float, where floats squeeze an item's first line to that float's edge: a marker hangs
// before its line's start, and browsers draw it over the float too.
unsigned from_environment(const char* name, unsigned otherwise) {
  const char* value = std::getenv(name);
  return value && *value ? static_cast<unsigned>(std::strtoul(value, nullptr, 10)) : otherwise;
}
unsigned first_seed() { return from_environment("VESK_FLOAT_FIRST_SEED", 0); }
unsigned chapter_count() { return from_environment("VESK_FLOAT_CHAPTERS", 300); }

TEST(Floats, KeepTheirRoomInRandomChapters) {
  const Layout layouts[] = {
      {.viewport_width = 390, .viewport_height = 300, .margin_right = 24, .margin_left = 24},
      {.viewport_width = 320, .viewport_height = 480},
      {.viewport_width = 480, .viewport_height = 700, .margin_right = 16, .margin_left = 16},
  };
  unsigned failed = 0;
  for (unsigned seed = first_seed(); seed < first_seed() + chapter_count() && failed < 5; ++seed) {
    FloatChapter maker(seed);
    const std::string chapter = maker.make();
    const Layout& layout = layouts[seed % std::size(layouts)];
    SCOPED_TRACE(fmt::format("seed {}, {}x{}: {}", seed, layout.viewport_width, layout.viewport_height, chapter));
    const Bytes epub = testing::BookBuilder()
                           .stylesheet("a.css", "body { margin: 0; font-size: 16px } p { margin: 0.5em 0 }")
                           .chapter("a.xhtml", chapter)
                           .build();
    BookReader reader = ok(BookReader::open(epub, serif_face(), layout));
    std::vector<OverlappedGlyph> overlapped;
    std::vector<StrayGlyph> strays;
    std::map<std::string, int> drawn;
    do {
      const Artifact& spread = reader.visible();
      std::ranges::move(overlaps(spread), std::back_inserter(overlapped));
      std::ranges::move(stray_glyphs(spread), std::back_inserter(strays));
      for (const std::string& run : drawn_ink(spread).runs) {
        for (const std::string& word : words_in(run)) ++drawn[word];
      }
    } while (ok(reader.turn(Direction::Next)));

    std::vector<std::string> wrong;
    for (const std::string& word : maker.words()) {
      if (const int times = drawn[word]; times != 1) wrong.push_back(fmt::format("{} drawn {} times", word, times));
    }
    EXPECT_THAT(overlapped, ::testing::IsEmpty());
    EXPECT_THAT(strays, ::testing::IsEmpty());
    EXPECT_THAT(wrong, ::testing::IsEmpty());
    if (!overlapped.empty() || !strays.empty() || !wrong.empty()) ++failed;
  }
}

// Where the first glyph of the first run that begins with `text` is drawn on the first page.
std::optional<DeviceBox> first_glyph_of(const DrawnInk& ink, std::string_view text) {
  for (const DrawnGlyph& glyph : ink.glyphs) {
    if (glyph.page_index == 0 && ink.runs[glyph.run].starts_with(text)) return glyph.box;
  }
  return std::nullopt;
}

// The marker of the first item and the start of the second's text.
std::pair<std::optional<DeviceBox>, std::optional<DeviceBox>> first_marker_and_second_item(const std::string& body) {
  const Bytes epub = testing::BookBuilder()
                         .stylesheet("a.css", "body { margin: 0; font-size: 16px } p { margin: 0.5em 0 }")
                         .chapter("a.xhtml", body)
                         .build();
  const Layout layout{.viewport_width = 390, .viewport_height = 300, .margin_right = 24, .margin_left = 24};
  BookReader reader = ok(BookReader::open(epub, serif_face(), layout));
  const DrawnInk ink = drawn_ink(reader.visible());
  return {first_glyph_of(ink, "1."), first_glyph_of(ink, "second")};
}

// An item of nothing but floats, or of nothing at all, has a line of its own at its top, which brings its marker, as an
// item of one line of text does; the next item begins below that line, beside the floats that reach down to it. So
// does an item of a rule or a sized box, whose line stands beside them, and the next item begins below both. Where the
// second item's text begins, and how much lower than after an item of one line, is where a browser puts it.
TEST(Floats, LeaveAnItemWithoutALineOfItsOwnOneForItsMarker) {
  const struct {
    std::string_view why, list, first;
    double second_left;
    double second_lower = 0;
  } cases[] = {
      {"a float on the left", "<ol><li>{}</li><li>second</li></ol>", "<div style='float:left;width:100px'>f</div>", 64},
      {"on the right", "<ol><li>{}</li><li>second</li></ol>", "<div style='float:right;width:100px'>f</div>", 64},
      {"nothing", "<ol><li>{}</li><li>second</li></ol>", "", 64},
      {"a float taller than the line", "<ol><li>{}</li><li>second</li></ol>",
       "<div style='float:left;width:100px;height:50px'>f</div>", 164},
      {"a float of paragraphs", "<ol><li>{}</li><li>second</li></ol>",
       "<div style='float:left;width:100px'><p>f</p></div>", 164},
      {"two floats", "<ol><li>{}</li><li>second</li></ol>",
       "<div style='float:left;width:100px'>f</div><div style='float:right;width:100px'>g</div>", 64},
      {"right to left", "<div dir='rtl'><ol><li>{}</li><li>second</li></ol></div>",
       "<div style='float:right;width:100px'>f</div>", 281.6},
      {"a rule", "<ol><li>{}</li><li>second</li></ol>", "<hr/>", 64, 8},
      {"a rule, and a margin above the next item", "<ol><li>{}</li><li style='margin-top:20px'>second</li></ol>",
       "<hr/>", 64},
      {"a rule in a box", "<ol><li>{}</li><li>second</li></ol>", "<div><hr/></div>", 64, 8},
      {"a box taller than the line", "<ol><li>{}</li><li>second</li></ol>", "<div style='height:30px'></div>", 64, 12},
      {"a box lower than the line", "<ol><li>{}</li><li>second</li></ol>", "<div style='height:5px'></div>", 64},
      {"a box of padding", "<ol><li>{}</li><li>second</li></ol>", "<div style='padding-top:10px'></div>", 64},
      {"a rule, right to left", "<div dir='rtl'><ol><li>{}</li><li>second</li></ol></div>", "<hr/>", 281.6, 8},
  };
  for (const auto& [why, list, first, second_left, second_lower] : cases) {
    const auto [marker, second] = first_marker_and_second_item(fmt::format(fmt::runtime(list), first));
    const auto [line_marker, line_second] = first_marker_and_second_item(fmt::format(fmt::runtime(list), "first"));
    if (!marker || !second || !line_marker || !line_second) {
      ADD_FAILURE() << why << ": the first marker or the second item is not drawn";
      continue;
    }
    EXPECT_NEAR(marker->left, line_marker->left, 1) << why;
    EXPECT_NEAR(marker->top, line_marker->top, 1) << why;
    EXPECT_NEAR(second->top, line_second->top + second_lower, 1) << why;
    EXPECT_NEAR(second->left, second_left, 1) << why;
  }
}

}  // namespace
}  // namespace vesk::host
