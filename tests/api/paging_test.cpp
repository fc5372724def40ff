// Opening a book, going to positions in it and turning its pages.
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <tuple>

#include <fmt/core.h>
#include <gtest/gtest-spi.h>

#include "api/host_shaping.h"
#include "api/overlaps.h"
#include "api/page_fill.h"
#include "api/session.h"
#include "api/stray_glyphs.h"
#include "host/client/display_list.h"
#include "support/book_text.h"
#include "support/corpus.h"
#include "support/repeat.h"
#include "support/test_fonts.h"

namespace vesk::host {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using enum Direction;

const Error kBookEnds{VESK_NOT_PUBLISHED, "publication boundary is terminal"};

// From the visible spread to that end of the book.
std::vector<Artifact> page_through(BookReader& reader, Direction direction, std::size_t longer_than_the_book = 200) {
  std::vector<Artifact> spreads = {reader.visible()};
  while (spreads.size() < longer_than_the_book && ok(reader.turn(direction))) spreads.push_back(reader.visible());
  return spreads;
}

std::vector<std::string> texts_of(const std::vector<Artifact>& spreads) {
  std::vector<std::string> texts;
  for (const Artifact& spread : spreads) texts.push_back(text_of(spread));
  return texts;
}

std::vector<std::string> words_of(const std::vector<Artifact>& spreads) {
  std::vector<std::string> words;
  for (const Artifact& spread : spreads) {
    for (const Page& page : spread.pages) {
      std::istringstream text(page.text);
      for (std::string word; text >> word;) words.push_back(word);
    }
  }
  return words;
}

// Paragraphs of many lengths, in which no word comes twice.
std::string prose(std::size_t paragraphs, std::vector<std::string>& words) {
  std::string body;
  for (std::size_t paragraph = 0; paragraph < paragraphs; ++paragraph) {
    body += "<p>";
    for (std::size_t count = 1 + paragraph * 37 % 90; count > 0; --count) {
      const std::string& word = words.emplace_back(fmt::format("w{}", words.size()));
      body += count % 11 == 0 ? fmt::format("<i>{}</i> ", word) : word + " ";
    }
    body += "</p>";
  }
  return body;
}

TEST(Paging, ShowsEveryWordOnceOnTheWayToTheEndAndBack) {
  std::vector<std::string> words;
  testing::BookBuilder book;
  book.chapter("one.xhtml", prose(9, words)).chapter("aside.xhtml", "").non_linear().chapter("empty.xhtml", "");
  book.chapter("text/two.xhtml", prose(1, words));
  book.chapter("three.xhtml", prose(12, words));
  Layout with_cover = small_spread();
  with_cover.first_page_alone = true;

  for (const Layout& layout : {small_page(), with_cover}) {
    for (const bool whole_book : {false, true}) {
      SCOPED_TRACE(fmt::format("{} wide, whole book: {}", layout.viewport_width, whole_book));
      BookReader reader = ok(BookReader::open(book.build(), serif_face(), layout));
      if (whole_book) ok(reader.lay_out_whole_book());
      const std::vector<Artifact> forwards = page_through(reader, Next);
      std::vector<Artifact> backwards = page_through(reader, Previous);
      std::ranges::reverse(backwards);

      EXPECT_EQ(words_of(forwards), words);
      ASSERT_EQ(texts_of(backwards), texts_of(forwards));
      for (std::size_t i = 0; i < forwards.size(); ++i) {
        EXPECT_TRUE(backwards[i].display_list == forwards[i].display_list) << i;
        EXPECT_EQ(forwards[i].book_page_count.has_value(), whole_book);
      }
    }
  }
}

// Cells side by side that no page can hold go on, each from where it stopped, and no line of them falls below a page.
TEST(Paging, ARowOfCellsTallerThanManyPagesShowsAllOfThem) {
  std::string first, second;
  std::vector<std::string> first_words, second_words;
  for (int line = 0; line < 400; ++line) {
    first += "<p>" + first_words.emplace_back(fmt::format("a{}", line)) + "</p>";
    if (line < 250) second += "<p>" + second_words.emplace_back(fmt::format("b{}", line)) + "</p>";
  }
  const testing::BookBuilder book = plain_book().chapter(
      "row.xhtml", fmt::format("<table><tr><td>{}</td><td>{}</td></tr></table><p>after</p>", first, second));
  const Layout layout{.viewport_width = 390,
                      .viewport_height = 400,
                      .margin_top = 0,
                      .margin_right = 0,
                      .margin_bottom = 0,
                      .margin_left = 0};

  BookReader reader = ok(BookReader::open(book.build(), serif_face(), layout));
  const std::vector<Artifact> spreads = page_through(reader, Next);
  EXPECT_GE(spreads.size(), 20U);
  std::vector<std::string> shown_first, shown_second, shown_after;
  for (const std::string& word : words_of(spreads)) {
    if (word == "after") {
      shown_after.push_back(word);
    } else {
      (word.starts_with('a') ? shown_first : shown_second).push_back(word);
    }
  }
  EXPECT_EQ(shown_first, first_words);
  EXPECT_EQ(shown_second, second_words);
  EXPECT_THAT(shown_after, ElementsAre("after"));

  for (std::size_t i = 0; i < spreads.size(); ++i) EXPECT_THAT(stray_glyphs(spreads[i]), IsEmpty()) << "page " << i;
}

TEST(Paging, AnArtifactSaysWhereItIsAndWhatLiesBesideIt) {
  Session session(two_chapters().chapter("notes.xhtml", pages({"notes"})).non_linear());
  const Artifact& a0 = session.first();
  const Artifact a1 = ok(session.turn(a0));
  const Artifact a2 = ok(session.turn(a1));
  const Artifact b0 = ok(session.turn(a2));
  const Artifact b1 = ok(session.turn(b0));
  EXPECT_EQ(error_of(session.turn(b1)), kBookEnds);
  EXPECT_EQ(error_of(session.turn(a0, Previous)), kBookEnds);
  const Artifact back = ok(session.turn(b0, Previous));

  using enum Navigation;
  const auto facts = [](const Artifact& at) {
    return std::tuple(text_of(at), at.id, at.request_id, at.revision_id, at.local_page_index, at.previous, at.next,
                      at.selector, at.locator);
  };
  using Facts = decltype(facts(a0));
  const auto start_of = [](std::string href, std::uint32_t paragraph) {
    return Locator{.href = std::move(href), .source_point = SourcePoint{{paragraph, 0}, 0}};
  };
  EXPECT_EQ(facts(a0), Facts("a0", 1, 1, 1, 0, Terminal, SameRevision, Selector::Href, {"a.xhtml"}));
  EXPECT_EQ(facts(a1),
            Facts("a1", 2, 2, 1, 1, SameRevision, SameRevision, Selector::SourcePoint, start_of("a.xhtml", 1)));
  EXPECT_EQ(facts(a2),
            Facts("a2", 3, 3, 1, 2, SameRevision, OtherChapter, Selector::SourcePoint, start_of("a.xhtml", 2)));
  EXPECT_EQ(facts(b0), Facts("b0", 4, 4, 2, 0, OtherChapter, SameRevision, Selector::Href, {"b.xhtml"}));
  EXPECT_EQ(facts(b1), Facts("b1", 5, 5, 2, 1, SameRevision, Terminal, Selector::SourcePoint, start_of("b.xhtml", 1)));
  EXPECT_EQ(facts(back), Facts("a2", 6, 8, 3, 2, SameRevision, OtherChapter, Selector::Progression,
                               {.href = "a.xhtml", .progression = 1}));
  EXPECT_EQ(a0.session_id, session.id());
  EXPECT_EQ(a0.book_page_index, std::nullopt);
}

TEST(Paging, TwoPagesShareOnlyAViewportThatIsWideEnough) {
  Session session(two_chapters(), small_spread());
  const Artifact& pair = session.first();
  EXPECT_THAT(pair.local_page_indexes, ElementsAre(0, 1));
  EXPECT_EQ(std::tuple(pair.width, pair.height, pair.pages.at(1).width, pair.pages.at(1).height),
            std::tuple(820, 300, 400, 300));
  EXPECT_EQ(text_of(ok(session.turn(pair))), "a2");

  Layout layout = small_spread();
  layout.viewport_width = 300;
  EXPECT_EQ(text_of(ok(session.request({}, layout))), "a0|a1");
  layout.viewport_width = 299;
  EXPECT_EQ(text_of(ok(session.request({}, layout))), "a0");
}

TEST(Paging, ASpineThatNamesAChapterTwiceStillLeadsToItsEnd) {
  const auto book = [](bool last) {
    testing::BookBuilder builder = plain_book().chapter("a.xhtml", "A").chapter("b.xhtml", "B").itemref("c0");
    return last ? builder : builder.chapter("c.xhtml", "C");
  };
  BookReader reader = ok(BookReader::open(book(false).build(), serif_face(), small_page()));
  EXPECT_THAT(texts_of(page_through(reader, Next)), ElementsAre("A", "B", "C"));
  EXPECT_THAT(texts_of(page_through(reader, Previous)), ElementsAre("C", "B", "A"));

  Session ends_with_the_repeat(book(true), small_page(), {"b.xhtml"});
  EXPECT_EQ(ends_with_the_repeat.first().next, Navigation::Terminal);
  EXPECT_EQ(error_of(ends_with_the_repeat.turn(ends_with_the_repeat.first())), kBookEnds);

  const Session starts_with_the_repeat(plain_book().chapter("a.xhtml", "A").non_linear().itemref("c0"));
  EXPECT_EQ(text_of(starts_with_the_repeat.first()), "A");
}

// Where the pages of any book depart from its text: they leave out what the engine does not lay out and what its own
// style sheet hides, ruby annotations, which are drawn above their bases but are not page text, and the bodies of
// notes, which are shown where their references are (each in these books has a reference); and an image that the engine
// cannot measure is shown as its alternative text. No book's own sheet hides any of its text.
const testing::TextRules kBookTextRules{
    .elements = {"audio", "canvas", "embed", "iframe", "map", "math", "noscript", "object", "picture", "script",
                 "style", "svg", "template", "video", "title", "rp", "rt"},
    .attributes = {"hidden"},
    .epub_types = {"footnote", "endnote", "rearnote", "note"},
};

std::span<const PinnedFace> book_faces() {
  static const PinnedFace faces[] = {
      PinnedFace(*testing::font_bytes(testing::TestFont::Tinos)),
      PinnedFace(*testing::font_bytes(testing::TestFont::NotoSerifCjk), FontRole::Serif, "ja"),
      PinnedFace(*testing::font_bytes(testing::TestFont::NotoNaskhArabic), FontRole::Serif, "ar"),
  };
  return faces;
}

struct ShownPage {
  std::string href;
  std::string text;
  std::optional<std::uint32_t> book_page_index;
  std::optional<PageFill> fill;  // Of a page shown alone, when the faults are looked for.

  // Whatever layout numbers it.
  bool operator==(const ShownPage& other) const { return std::tie(href, text) == std::tie(other.href, other.text); }
};

void PrintTo(const ShownPage& page, std::ostream* out) {
  *out << page.href << ": " << ::testing::PrintToString(page.text);
}

// What the spreads draw wrongly: glyphs that they do not show, and glyphs that something is drawn over.
struct DrawnFaults {
  std::vector<StrayGlyph> strays;
  std::vector<OverlappedGlyph> overlaps;
  HostFaces* faces = nullptr;  // When set, the text is shaped as a host shapes it.
  std::vector<CrampedCluster> cramped;
};

// From the visible spread to that end of the book, page by page in reading order, with what its spreads draw wrongly.
std::vector<ShownPage> pages_through(BookReader& reader, Direction direction, DrawnFaults* faults = nullptr) {
  std::vector<std::vector<ShownPage>> spreads;
  bool vertical = false;
  do {
    const Artifact& spread = reader.visible();
    if (faults != nullptr) {
      std::ranges::move(stray_glyphs(spread), std::back_inserter(faults->strays));
      std::ranges::move(overlaps(spread), std::back_inserter(faults->overlaps));
      if (faults->faces != nullptr) {
        faults->faces->add_fonts(spread, [&](const ResourceRef& font) { return reader.fetch(font); });
        std::ranges::move(cramped_clusters(spread, *faults->faces), std::back_inserter(faults->cramped));
      }
    }
    std::vector<ShownPage>& pages = spreads.emplace_back();
    for (std::size_t i = 0; i < spread.pages.size(); ++i) {
      pages.push_back({spread.locator.href, spread.pages[i].text,
                       spread.book_page_index ? std::optional(*spread.book_page_index + static_cast<std::uint32_t>(i))
                                              : std::nullopt});
    }
    if (faults != nullptr && spread.pages.size() == 1) {
      const std::vector<PageFill> fills = page_fills(spread, vertical);
      if (!fills.empty()) pages.front().fill = fills.front();
    }
  } while (ok(reader.turn(direction)));
  if (direction == Previous) std::ranges::reverse(spreads);
  std::vector<ShownPage> pages;
  for (std::vector<ShownPage>& spread : spreads) std::ranges::move(spread, std::back_inserter(pages));
  return pages;
}

// Follows the text that the pages show through the words of the book.
class ShownText {
 public:
  ShownText(const std::string& shown, const std::string& text) : shown_(shown), text_(text) {}

  // Goes on through text[at, until) while the pages agree with it, and tells whether it got to the end. Where it does
  // not, it goes back to the last break between words that the pages show, when asked to.
  bool follow(std::size_t& at, std::size_t until, bool whole_words) {
    std::size_t word_at = at, word_shown_at = shown_at_;
    while (at < until && shown_at_ < shown_.size()) {
      if (text_[at] == shown_[shown_at_]) {
        ++at;
        ++shown_at_;
      } else if (shown_[shown_at_] == ' ') {
        ++shown_at_;
      } else {
        break;
      }
      if (shown_at_ < shown_.size() && shown_[shown_at_] == ' ') std::tie(word_at, word_shown_at) = {at, shown_at_};
    }
    if (at == until) return true;
    if (whole_words) std::tie(at, shown_at_) = {word_at, word_shown_at};
    return false;
  }

  // The cells of a row go side by side, so the pages may show a piece of each in turn, each from where it stopped. A
  // piece ends where the pages show white space, which may as well be the end of a line inside it, so every way of
  // taking the pieces is tried until one shows each cell whole.
  bool follow_row(const testing::RowText& row, std::size_t& at) {
    std::vector<std::size_t> cursors;
    for (const auto& cell : row.cells) cursors.push_back(cell.first);
    std::set<std::pair<std::vector<std::size_t>, std::size_t>> tried;
    std::vector<std::size_t> furthest = cursors;
    if (follow_pieces(row, cursors, tried, furthest)) {
      at = row.cells.back().second;
      return true;
    }
    for (std::size_t i = 0; i < furthest.size(); ++i) {
      if (furthest[i] < row.cells[i].second) {
        at = furthest[i];
        break;
      }
    }
    return false;
  }

  bool at_end() const { return shown_.find_first_not_of(' ', shown_at_) == std::string::npos; }
  std::size_t shown_at() const { return shown_at_; }

 private:
  // Takes one more piece of some cell, in each way that the pages allow, and goes on from there. `furthest` keeps the
  // cursors of the way that went furthest, for the report.
  bool follow_pieces(const testing::RowText& row, std::vector<std::size_t>& cursors,
                     std::set<std::pair<std::vector<std::size_t>, std::size_t>>& tried,
                     std::vector<std::size_t>& furthest) {
    constexpr std::size_t kMostTried = 200'000;
    bool done = true;
    for (std::size_t i = 0; i < cursors.size(); ++i) done = done && cursors[i] >= row.cells[i].second;
    if (done) return true;
    if (tried.size() > kMostTried || !tried.emplace(cursors, shown_at_).second) return false;
    const auto consumed = [](const std::vector<std::size_t>& c) { return std::accumulate(c.begin(), c.end(), 0UZ); };
    if (consumed(cursors) > consumed(furthest)) furthest = cursors;

    const std::size_t shown_from = shown_at_;
    for (std::size_t i = 0; i < cursors.size(); ++i) {
      const std::size_t end = row.cells[i].second, from = cursors[i];
      std::size_t cursor = from;
      while (cursor < end && text_[cursor] == ' ') ++cursor;
      // Each place where the pages show white space, or the cell's end, may end the piece.
      while (cursor < end && shown_at_ < shown_.size()) {
        if (text_[cursor] == shown_[shown_at_]) {
          ++cursor;
          ++shown_at_;
        } else if (shown_[shown_at_] == ' ') {
          ++shown_at_;
          continue;
        } else {
          break;
        }
        if (cursor == end || shown_at_ == shown_.size() || shown_[shown_at_] == ' ') {
          const std::size_t shown_then = shown_at_;
          cursors[i] = cursor;
          if (follow_pieces(row, cursors, tried, furthest)) return true;
          shown_at_ = shown_then;
        }
      }
      cursors[i] = from;
      shown_at_ = shown_from;
    }
    return false;
  }

  const std::string& shown_;
  const std::string& text_;
  std::size_t shown_at_ = 0;
};

// The words of the text, in order. Pages may break them where the text does not, as between blocks, after a hyphen or
// between ideographs, but must break them wherever it has white space.
void expect_to_show(const std::string& shown, const testing::SpineText& item) {
  const std::string& text = item.words;
  ShownText reading(shown, text);
  std::size_t at = 0;
  bool agrees = true;
  for (const testing::RowText& row : item.rows) {
    agrees = reading.follow(at, row.cells.front().first, false) && reading.follow_row(row, at);
    if (!agrees) break;
  }
  if (agrees && reading.follow(at, text.size(), false) && reading.at_end()) return;
  const std::size_t shown_at = reading.shown_at();

  // Some of each, around where they part.
  const auto around = [](const std::string& words, std::size_t middle) {
    const auto within_a_character = [&](std::size_t i) {
      return i < words.size() && (static_cast<unsigned char>(words[i]) & 0xC0) == 0x80;
    };
    std::size_t from = middle > 40 ? middle - 40 : 0, to = std::min(words.size(), middle + 80);
    while (within_a_character(from)) --from;
    while (within_a_character(to)) ++to;
    return words.substr(from, to - from);
  };
  ADD_FAILURE() << "the pages show\n  " << ::testing::PrintToString(around(shown, shown_at))
                << "\nwhere the text has\n  " << ::testing::PrintToString(around(text, at)) << "\nat byte " << at
                << " of " << text.size();
}

// The pages of a row may take its cells in turn, but must show each of them once, in order and in full.
TEST(BookText, CellsOfARowMayGoSideBySide) {
  const testing::SpineText row{.words = "x a1 a2 a3 b1 y", .rows = {{{{2, 10}, {11, 13}}}}};
  expect_to_show("x a1 a2 b1 a3 y", row);
  expect_to_show("x a1 a2 a3 b1 y", row);
  // The second piece of one cell may begin as the second of another does.
  expect_to_show("x 1 2 pq 3 4 3rs y", testing::SpineText{.words = "x 1234 pq3rs y", .rows = {{{{2, 6}, {7, 12}}}}});
  EXPECT_NONFATAL_FAILURE(expect_to_show("x a1 b1 a2 y", row), "the pages show");
  EXPECT_NONFATAL_FAILURE(expect_to_show("x a1 a2 b1 a2 a3 y", row), "the pages show");
  EXPECT_NONFATAL_FAILURE(expect_to_show("x b1 a1 a2 a3 y", testing::SpineText{.words = row.words}), "the pages show");
}

// Where a book's own style asks for a box wider than the page, what passes the page's side is not shown: the chapters
// that hold such boxes, and what the boxes are. Nothing else is ever drawn below a page's foot; in vertical text, where
// a line runs down the page, what passes the end of a line passes the foot.
const struct {
  std::string_view book, chapter, cause;
  Stray where = Stray::PastTheSide;
} kWiderThanThePage[] = {
    {"technical-debian-policy.epub", "ap-pkg-binarypkg.xhtml", "lines of pre code, and nowrap literals"},
    {"technical-debian-policy.epub", "ap-pkg-diversions.xhtml", "lines of pre code, and nowrap literals"},
    {"technical-debian-policy.epub", "ch-controlfields.xhtml", "lines of pre code, and nowrap literals"},
    {"technical-debian-policy.epub", "ch-customized-programs.xhtml", "nowrap literals"},
    {"technical-debian-policy.epub", "ch-docs.xhtml", "nowrap literals"},
    {"technical-debian-policy.epub", "ch-files.xhtml", "lines of pre code, nowrap literals and a long URL"},
    {"technical-debian-policy.epub", "ch-maintainerscripts.xhtml", "lines of pre code, and nowrap literals"},
    {"technical-debian-policy.epub", "ch-opersys.xhtml", "lines of pre code, and nowrap literals"},
    {"technical-debian-policy.epub", "ch-relationships.xhtml", "lines of pre code, and nowrap literals"},
    {"technical-debian-policy.epub", "ch-sharedlibs.xhtml", "lines of pre code, and nowrap literals"},
    {"technical-debian-policy.epub", "ch-source.xhtml", "lines of pre code, and nowrap literals"},
    {"zh-epub2-debmake.epub", "ch05.html", "a table of paths whose columns' minimum widths pass the page"},
    {"zh-epub2-debmake.epub", "apa.html", "a URL longer than a line, with no break opportunity"},
    {"zh-epub2-debmake.epub", "ch02.html", "a URL longer than a line, with no break opportunity"},
    {"zh-epub2-debmake.epub", "ch06.html", "a URL longer than a line, with no break opportunity"},
    {"zh-epub2-debmake.epub", "ch07.html", "a URL longer than a line, with no break opportunity"},
    {"endnotes-wealth-of-nations.epub", "chapter-1-11.xhtml",
     "tables of prices whose columns' minimum widths pass the page"},
    {"endnotes-wealth-of-nations.epub", "appendix.xhtml", "tables of sums whose columns' minimum widths pass the page"},
    {"endnotes-wealth-of-nations.epub", "endnotes.xhtml",
     "a table of sums whose columns' minimum widths pass the page, and list markers of four digits, wider than the "
     "list's padding, which hang past a page without side margins"},
    {"ja-figures-jlreq.epub", "cl-08.xhtml", "a table of characters whose columns' minimum widths pass the page"},
    {"ja-figures-jlreq.epub", "cl-19.xhtml", "a table of characters whose columns' minimum widths pass the page"},
    {"ja-figures-jlreq.epub", "cl-25.xhtml", "a table of characters whose columns' minimum widths pass the page"},
    {"ja-figures-jlreq.epub", "cl-27.xhtml", "a table of characters whose columns' minimum widths pass the page"},
    {"ja-figures-jlreq.epub", "d4e19.xhtml", "a URL longer than a line, with no break opportunity"},
    {"ja-figures-jlreq.epub", "notes_a2.xhtml", "tables of notes whose nowrap labels widen their columns"},
    {"ja-figures-jlreq.epub", "processing_of_endnotes_in_vertical_writing_mode_or_horizontal_writing_mode.xhtml",
     "tables of samples whose nowrap labels widen their columns"},
    {"ja-figures-jlreq.epub", "processing_of_footnotes_in_horizontal_writing_mode.xhtml",
     "tables of samples whose nowrap labels widen their columns"},
    {"ja-figures-jlreq.epub", "requirements_for_illustration_positioning_in_vertical_mayout.xhtml",
     "tables of samples whose nowrap labels widen their columns"},
    {"ja-figures-jlreq.epub", "ruby_and_emphasis_dots.xhtml",
     "tables of samples whose nowrap labels widen their columns"},
    {"ja-vertical-kusamakura.epub", "後付.xhtml", "URLs longer than a column, with no break opportunity",
     Stray::BelowTheFoot},
    // Not drawn there: the display list gives no glyph's width, and the box of a justified column's last run holds the
    // spacing that justification leaves after its last character.
    {"ja-vertical-kusamakura.epub", "一.xhtml", "a Latin word turned sideways at the end of a justified column",
     Stray::BelowTheFoot},
    {"ja-vertical-kusamakura.epub", "四.xhtml", "a Latin word turned sideways at the end of a justified column",
     Stray::BelowTheFoot},
};

// Every glyph of page text is drawn inside its page, but for what a box wider than the page holds.
void expect_every_glyph_shown(std::string_view book, const std::vector<ShownPage>& pages,
                              const std::vector<StrayGlyph>& strays) {
  constexpr std::size_t kMostReported = 20;
  std::size_t reported = 0;
  for (const StrayGlyph& glyph : strays) {
    const std::string_view href = glyph.page_index < pages.size() ? std::string_view(pages[glyph.page_index].href) : "";
    const bool wide = std::ranges::any_of(kWiderThanThePage, [&](const auto& box) {
      return box.where == glyph.where && box.book == book && href.ends_with(box.chapter);
    });
    if (!wide && ++reported <= kMostReported) ADD_FAILURE() << href << ", " << ::testing::PrintToString(glyph);
  }
  if (reported > kMostReported) ADD_FAILURE() << "and " << reported - kMostReported << " more glyphs not shown";
}

// An opening bracket whose leading half is trimmed after a closing quote begins half its font size sooner, which
// reaches back past the quote where the quote is narrower than that: past its blank half, the bracket has no ink.
constexpr std::string_view kOpeningBrackets = "（「『［【〔｛〈《";

// Where a book's own style draws one thing over another, or sets CJK punctuation so close that the glyphs' boxes meet:
// the books, the chapters (all when empty), the cause, and the glyphs concerned (any when empty).
const struct {
  std::string_view book, chapter, cause;
  Overlap what;
  std::string_view glyphs;
} kDrawnOnTop[] = {
    {"ja-figures-jlreq.epub", "", "opening brackets trimmed after closing quotes", Overlap::GlyphOverGlyph,
     kOpeningBrackets},
    {"zh-epub2-debmake.epub", "", "opening brackets trimmed after closing quotes", Overlap::GlyphOverGlyph,
     kOpeningBrackets},
};

bool is_one_of(std::string_view glyph, std::string_view glyphs) {
  return glyphs.empty() || (!glyph.empty() && glyphs.find(glyph) != std::string_view::npos);
}

// Nothing is drawn over a glyph of page text, but where the book's own style puts it there.
void expect_nothing_drawn_over_text(std::string_view book, const std::vector<ShownPage>& pages,
                                    const std::vector<OverlappedGlyph>& overlaps) {
  constexpr std::size_t kMostReported = 20;
  std::size_t reported = 0;
  for (const OverlappedGlyph& overlap : overlaps) {
    const std::string_view href =
        overlap.page_index < pages.size() ? std::string_view(pages[overlap.page_index].href) : "";
    const bool on_top = std::ranges::any_of(kDrawnOnTop, [&](const auto& known) {
      return known.what == overlap.what && known.book == book && href.ends_with(known.chapter) &&
             (is_one_of(overlap.glyph, known.glyphs) || is_one_of(overlap.other_glyph, known.glyphs));
    });
    if (!on_top && ++reported <= kMostReported) ADD_FAILURE() << href << ", " << ::testing::PrintToString(overlap);
  }
  if (reported > kMostReported) ADD_FAILURE() << "and " << reported - kMostReported << " more overlaps";
}

// A host draws every cluster in the room that it was measured to take.
void expect_drawn_as_measured(const std::vector<CrampedCluster>& cramped) {
  constexpr std::size_t kMostReported = 20;
  for (std::size_t i = 0; i < std::min(cramped.size(), kMostReported); ++i) {
    ADD_FAILURE() << ::testing::PrintToString(cramped[i]);
  }
  if (cramped.size() > kMostReported)
    ADD_FAILURE() << "and " << cramped.size() - kMostReported << " more cramped clusters";
}

// Where a book's own content ends a page early: the chapters, and why what comes next could not begin on the page.
struct EndedEarly {
  std::string_view book, chapter, cause;
};
constexpr std::array kEndedEarly = {
    EndedEarly{"zh-epub2-debmake.epub", "", "terminal examples, which the book's sheet keeps whole"},
    EndedEarly{"ja-figures-jlreq.epub", "positioning_of_punctuation_marks.xhtml",
               "a figure of two pictures, each on a line of its own, which orphans and widows keep together"},
    EndedEarly{"ja-vertical-kusamakura.epub", "四.xhtml",
               "a section's heading, with its wide margins, kept with the line after it"},
    EndedEarly{"endnotes-wealth-of-nations.epub", "chapter-1-11.xhtml",
               "a table's row of several cells, some many lines high, which moves to the next page whole"},
};

// Some words from either end of a page's text.
std::string first_words(const std::string& text) {
  std::istringstream words(text);
  std::string found;
  for (std::string word; found.size() < 60 && words >> word;) found += word + ' ';
  return found;
}

std::string last_words(const std::string& text) {
  std::istringstream words(text);
  std::vector<std::string> all;
  for (std::string word; words >> word;) all.push_back(word);
  std::string found;
  for (auto word = all.rbegin(); word != all.rend() && found.size() < 60; ++word) found = *word + ' ' + found;
  return found;
}

// A page that is shown alone is filled to two thirds at least while its chapter goes on, unless what begins the next
// one could not be split and is taller than the room that is left: a picture, or a line. A picture stands on a line of
// its own, with the margins of its box, which the pages do not show.
void expect_pages_filled(std::string_view book, const std::vector<ShownPage>& pages) {
  constexpr std::size_t kMostReported = 20;
  constexpr double kAroundAPicture = 32;
  std::size_t reported = 0;
  for (std::size_t i = 0; i + 1 < pages.size(); ++i) {
    const ShownPage &page = pages[i], &next = pages[i + 1];
    if (!page.fill || !next.fill || page.href != next.href) continue;
    const double room = page.fill->blank;
    const double needed = next.fill->first_extent + (next.fill->starts_with_picture ? kAroundAPicture : 0);
    if (!(room > page.fill->extent / 3) || needed > room) continue;
    const bool known = std::ranges::any_of(
        kEndedEarly, [&](const auto& early) { return early.book == book && page.href.ends_with(early.chapter); });
    if (!known && ++reported <= kMostReported) {
      ADD_FAILURE() << fmt::format("{}: page {} leaves {:.0f} of {:.0f} px blank before a {} {:.0f} px high", page.href,
                                   page.book_page_index.value_or(i), room, page.fill->extent,
                                   next.fill->starts_with_picture ? "picture" : "line", next.fill->first_extent)
                    << "\n  it ends " << ::testing::PrintToString(last_words(page.text)) << "\n  the next begins "
                    << ::testing::PrintToString(first_words(next.text));
    }
  }
  if (reported > kMostReported) ADD_FAILURE() << "and " << reported - kMostReported << " more pages left half empty";
}

class RealBook : public ::testing::TestWithParam<std::string> {};

// Each is a phone's or a tablet's, upright with one page or turned with two.
const struct {
  std::string_view name;
  Layout layout;
} kDevices[] = {
    {"phone", {.viewport_width = 390, .viewport_height = 844, .margin_right = 24, .margin_left = 24}},
    // What runs past a line's end shows in the side margins, and here only there is none.
    {"phone without margins",
     {.viewport_width = 390,
      .viewport_height = 844,
      .margin_top = 0,
      .margin_right = 0,
      .margin_bottom = 0,
      .margin_left = 0}},
    {"phone turned",
     {.viewport_width = 844,
      .viewport_height = 390,
      .margin_top = 24,
      .margin_bottom = 24,
      .spread_mode = SpreadMode::Double,
      .first_page_alone = true,
      .spread_gap = 20}},
    {"tablet", {.viewport_width = 820, .viewport_height = 1180, .margin_top = 60, .margin_bottom = 60}},
    {"tablet turned",
     {.viewport_width = 1180, .viewport_height = 820, .spread_mode = SpreadMode::Double, .spread_gap = 40}},
};

// The only one under the sanitizers: it has the most pages, in pairs after the first.
constexpr std::string_view kSanitizedDevice = "phone turned";

// Paged by chapters to the end, then in a layout of the whole book, which also has the spine items that are not linear,
// back to the start and on to the end again, and by chapters back to the start. Every spine item's pages hold the words
// that its XHTML has to show, read without the engine, once and in order.
TEST_P(RealBook, ShowsEveryChapterWholeOnPhonesAndTablets) {
  VESK_SKIP_WITHOUT_BOOKS();
  const Bytes epub = testing::read_book(GetParam());
  const std::vector<testing::SpineText> spine = testing::spine_texts(epub, kBookTextRules);
  for (const auto& [device, layout] : kDevices) {
    if (testing::kSanitized && device != kSanitizedDevice) continue;
    SCOPED_TRACE(device);
    BookReader reader = ok(BookReader::open(epub, book_faces(), layout));
    const std::vector<ShownPage> by_chapters = pages_through(reader, Next);
    ASSERT_TRUE(ok(reader.lay_out_whole_book()));
    HostFaces faces(book_faces());
    DrawnFaults faults{.faces = &faces};
    const std::vector<ShownPage> whole = pages_through(reader, Previous, &faults);
    expect_every_glyph_shown(GetParam(), whole, faults.strays);
    expect_drawn_as_measured(faults.cramped);
    expect_nothing_drawn_over_text(GetParam(), whole, faults.overlaps);
    expect_pages_filled(GetParam(), whole);
    const std::uint32_t page_count = reader.visible().book_page_count.value();
    ASSERT_EQ(whole.size(), page_count);
    for (std::uint32_t page = 0; page < page_count; ++page) ASSERT_EQ(whole[page].book_page_index, page);
    EXPECT_EQ(pages_through(reader, Next), whole);
    ok(reader.go_to({.href = by_chapters.back().href, .progression = 1}));
    EXPECT_EQ(pages_through(reader, Previous), by_chapters);

    // Each file of the spine has its run of pages where an item first names it, with or without a fragment. Paging by
    // chapters reads the runs of the files that a linear item names, in the order of the first such item.
    std::map<std::string, std::vector<ShownPage>> runs;
    std::vector<std::string> reading_order;
    auto page = whole.begin();
    for (const testing::SpineText& item : spine) {
      const std::string file = item.href.substr(0, item.href.find('#'));
      if (item.linear && std::ranges::find(reading_order, file) == reading_order.end()) reading_order.push_back(file);
      if (runs.contains(file)) continue;
      SCOPED_TRACE(item.href);
      const auto end = std::find_if(page, whole.end(), [&](const ShownPage& next) { return next.href != file; });
      std::string words;
      for (const ShownPage& shown : std::ranges::subrange(page, end)) testing::append_words(shown.text + ' ', words);
      expect_to_show(words, item);
      runs[file].assign(page, end);
      page = end;
    }
    EXPECT_EQ(page, whole.end());
    std::vector<ShownPage> linear;
    for (const std::string& file : reading_order) std::ranges::copy(runs[file], std::back_inserter(linear));
    EXPECT_EQ(by_chapters, linear);
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, RealBook, ::testing::ValuesIn(testing::book_names_or_placeholder()),
                         testing::book_test_name);

// The fills of a spread as a host sees them, as `0,0 400x300 #ffff00`, of which alpha is 1 unless it follows.
std::vector<std::string> fills_of(const Artifact& spread, FillKind kind) {
  const auto byte = [](float component) { return static_cast<int>(std::lround(component * 255)); };
  std::vector<std::string> fills;
  for (const Primitive& primitive : ok(decode_display_list(spread.display_list)).primitives) {
    const auto* fill = std::get_if<FillRect>(&primitive);
    if (!fill || fill->mode.kind != kind) continue;
    const auto& [rect, color, mode] = *fill;
    std::string& text =
        fills.emplace_back(fmt::format("{},{} {}x{} #{:02x}{:02x}{:02x}", rect.x, rect.y, rect.width, rect.height,
                                       byte(color.red), byte(color.green), byte(color.blue)));
    if (color.alpha != 1) text += fmt::format(" alpha {}", color.alpha);
  }
  return fills;
}

// A host with a theme tells the paper by its fill, whichever element's background it takes.
TEST(Paper, TakesTheRootsBackgroundBeforeTheBodys) {
  const Session session(plain_book()
                            .stylesheet("a.css", "html { background: #ff0 } body { background: red }")
                            .chapter("a.xhtml", "<p>a</p>"));
  EXPECT_THAT(fills_of(session.first(), FillKind::Frame), ElementsAre("0,0 400x300 #ffffff", "0,0 400x300 #ffff00"));
  EXPECT_THAT(fills_of(session.first(), FillKind::Opaque), ElementsAre("40,30 340x20 #ff0000"))
      << "the body's own box, one line high";
}

// Each chapter of the book has the root's background, and no body's.
TEST(Paper, OfARealBookIsItsRootsBackground) {
  VESK_SKIP_WITHOUT_BOOKS();
  BookReader reader = ok(BookReader::open(testing::read_book("ja-vertical-kusamakura.epub"), book_faces(),
                                          kDevices[0].layout, {.href = "xhtml/一.xhtml"}));
  const auto papers = ElementsAre("0,0 390x844 #ffffff", "0,0 390x844 #fff4e7");
  EXPECT_THAT(fills_of(reader.visible(), FillKind::Frame), papers);
  ASSERT_TRUE(ok(reader.lay_out_whole_book()));
  for (int spread = 0; spread < 3 && ok(reader.turn(Next)); ++spread) {
    EXPECT_THAT(fills_of(reader.visible(), FillKind::Frame), papers) << reader.visible().locator.href;
  }
}

TEST(Positions, OneThatTheChapterLacksGivesWayToAWeakerOne) {
  const SourcePoint in_b2{{2, 0}, 1};
  const SourcePoint nowhere{{9, 0}, 0};
  const struct {
    Locator asked;
    std::string_view text;
    Selector selector;
    Locator answered;
  } cases[] = {
      {{}, "b0", Selector::Href, {"b.xhtml"}},
      {{"cover.xhtml"}, "cover", Selector::Href, {"cover.xhtml"}},
      {{"../b.xhtml#%78"}, "b1", Selector::Anchor, {"b.xhtml", "x"}},
      {{"b.xhtml", "x", in_b2}, "b2", Selector::SourcePoint, {"b.xhtml", "x", in_b2}},
      {{"b.xhtml", {}, {}, {{in_b2, in_b2}}}, "b2", Selector::SourceRange, {"b.xhtml", {}, {}, {{in_b2, in_b2}}}},
      {{"b.xhtml", "gone", {}, {}, 0.5}, "b1", Selector::Progression, {"b.xhtml", {}, {}, {}, 0.5}},
      {{"b.xhtml#gone"}, "b0", Selector::Href, {"b.xhtml"}},
      {{"b.xhtml#gone", {}, {}, {}, 0.5}, "b1", Selector::Progression, {"b.xhtml", {}, {}, {}, 0.5}},
      {{"b.xhtml", "x", nowhere, {}, 1}, "b2", Selector::Progression, {"b.xhtml", {}, {}, {}, 1}},
      {{"b.xhtml", {}, in_b2, {{in_b2, in_b2}}}, "b0", Selector::Href, {"b.xhtml"}},
      {{"b.xhtml", "x", {}, {}, 1.5}, "b0", Selector::Href, {"b.xhtml"}},
  };
  Session session(plain_book()
                      .chapter("cover.xhtml", "cover")
                      .non_linear()
                      .chapter("b.xhtml", pages({"b0", R"(<span id="x">b1</span>)", "b2"}) +
                                              R"(<p style="display: none">hidden</p>)"));
  for (const auto& [asked, text, selector, answered] : cases) {
    const Artifact artifact = ok(session.request(asked));
    EXPECT_EQ(std::tuple(text_of(artifact), artifact.selector, artifact.locator), std::tuple(text, selector, answered));
    ok(session.release(artifact));
  }
  EXPECT_EQ(error_of(session.request({"c.xhtml", "x", {}, {}, 0.5})),
            invalid("source locator href not found: c.xhtml"));
  EXPECT_EQ(error_of(session.request({"b.xhtml", {}, SourcePoint{{3, 0}, 0}})),
            Error(VESK_NOT_PUBLISHED, "exact locator cannot be published from the completed chapter-local revision"));
}

TEST(Positions, AChapterIsLaidOutAgainUnlessALiveRevisionWillDo) {
  Session session(two_chapters());
  const Locator exact{"a.xhtml", {}, SourcePoint{{2, 0}, 0}};
  const auto revision_for = [&](const Locator& locator, const Layout& layout = small_page()) {
    const Artifact artifact = ok(session.request(locator, layout));
    ok(session.release(artifact));
    return artifact.revision_id;
  };
  Layout sharper = small_page();
  sharper.render_ratio = 2;
  Layout restyled = small_page();
  restyled.font_family = "serif";

  EXPECT_EQ(revision_for(exact), 1);
  EXPECT_EQ(revision_for({"a.xhtml"}, sharper), 1);
  EXPECT_EQ(revision_for({.href = "a.xhtml", .progression = 1}), 2);
  EXPECT_EQ(revision_for(exact, restyled), 3);

  const Artifact second = ok(session.request({.href = "a.xhtml", .progression = 1}));
  EXPECT_EQ(revision_for(exact), 1) << "the oldest";
  ok(session.adopt({}, ok(session.turn(second, Previous))));
  EXPECT_EQ(revision_for(exact), second.revision_id) << "the visible one";
}

// What such a page shows first is not text of the source, or not at the offsets that it is laid out with.
TEST(Positions, EveryPagePublishesOneThatLeadsBackToIt) {
  const std::string chapters[] = {
      pages({"start", "<ruby>base<rt>note</rt></ruby> after ruby", "<ruby>only<rt>ruby</rt></ruby>"}),
      pages({"start", R"(<img src="missing.png" alt="alternative"/> after it)", R"(<img src="no.png" alt="only"/>)"}),
      R"(<p style="white-space: pre-wrap">)" + testing::repeat("  indented   line\n\t\n", 20) + "</p>",
  };
  for (const std::string& body : chapters) {
    SCOPED_TRACE(body);
    const Bytes epub = plain_book().chapter("a.xhtml", body).build();
    BookReader reader = ok(BookReader::open(epub, serif_face(), small_page()));
    const std::vector<Artifact> spreads = page_through(reader, Next);
    ASSERT_GE(spreads.size(), 3U);
    for (const Artifact& spread : spreads) {
      ok(reader.go_to(spread.locator));
      EXPECT_EQ(reader.visible().locator, spread.locator);
      EXPECT_EQ(reader.visible().local_page_index, spread.local_page_index);
      if (!ok(reader.turn(Next))) continue;
      EXPECT_TRUE(ok(reader.lay_out_whole_book()));
      EXPECT_EQ(reader.visible().book_page_index, spread.local_page_index + 1);
    }
  }
}

TEST(Opening, AFailureLeavesTheIdFree) {
  const SessionId id;
  const Bytes epub = two_chapters().build();
  EXPECT_EQ(error_of(open(epub, {id, 1})), Error(VESK_ENGINE_ERROR, "pinned-alias collision or no fragment engine"));
  EXPECT_EQ(error_of(open(Bytes(100), {id, 1}, serif_face())).status, VESK_ENGINE_ERROR);
  EXPECT_EQ(error_of(open(epub, {id, 1, {}, {"c.xhtml"}}, serif_face())),
            invalid("source locator href not found: c.xhtml"));
  EXPECT_EQ(error_of(open(epub, {id, 1, {}, {}, TextProfile::PositionedGlyphs}, serif_face())).status,
            VESK_UNSUPPORTED);
  EXPECT_EQ(error_of(read_publication(id)), no_such_session(id));

  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(ok(open(epub, {id, 1}, serif_face())).id, 1);
    ok(dispose(id));
    ok(dispose(id));
    EXPECT_EQ(error_of(read_publication(id)), no_such_session(id));
  }
}

}  // namespace
}  // namespace vesk::host
