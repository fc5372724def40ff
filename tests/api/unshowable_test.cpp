// A chapter that holds one thing the engine may fail to show, between two plain ones. Every way of meeting it either
// shows its text or refuses it, naming it, and the session goes on as it was.
#include <fmt/core.h>

#include "api/session.h"
#include "support/repeat.h"

namespace vesk::host {
namespace {

using ::testing::HasSubstr;
using testing::nest;
using testing::repeat;
using enum Direction;

struct Chapter {
  std::string name;
  std::string text;  // Of b.xhtml, as the book holds it.
  // Must turn up in the text of some spread unless the chapter is refused.
  std::string shown = "x";
};

// The extra head comes after the link to plain.css, so at equal specificity its rules win over the
// sheet's.
std::string document(std::string_view body, std::string_view head = {}) {
  return testing::xhtml_document(body,
                                 fmt::format(R"(<link rel="stylesheet" type="text/css" href="plain.css"/>{})", head));
}

std::vector<Chapter> colour_chapters() {
  const std::string_view functions[] = {
      "lab(50% 40 59)",          "lch(50% 70 60)",       "oklab(0.6 0.1 0.1)",     "oklch(0.6 0.15 60)",
      "color(display-p3 1 0 0)", "color(rec2020 1 0 0)", "color(xyz 0.4 0.2 0.1)", "color(srgb-linear 0.5 0.2 0.1)"};
  std::vector<Chapter> chapters;
  for (const std::string_view colour : functions) {
    // Each colour is tried in six places, one chapter apiece, so a failure names both the colour
    // and the property that met it.
    const auto add = [&](std::string_view where, std::string body, std::string_view head = {}) {
      chapters.push_back({fmt::format("{} in {}", colour, where), document(body, head)});
    };
    add("color", fmt::format(R"(<p style="color: {}">x</p>)", colour));
    add("text-decoration-color",
        fmt::format(R"(<p style="text-decoration: underline; text-decoration-color: {}">x</p>)", colour));
    add("text-shadow", fmt::format(R"(<p style="text-shadow: 1px 1px {}">x</p>)", colour));
    add("a list item's marker", fmt::format(R"(<ul><li style="color: {}">x</li></ul>)", colour));
    // A rule has no text of its own, so the paragraph beside it supplies the x to look for.
    add("a rule's border", fmt::format(R"(<p>x</p><hr style="border-color: {}"/>)", colour));
    add("@supports", "<p>x</p>",
        fmt::format("<style>@supports (color: lab(0% 0 0)) {{ p {{ color: {} }} }}</style>", colour));
  }
  return chapters;
}

std::vector<Chapter> length_chapters() {
  // Each length fits in a float, whose largest value is about 3.4e38, but padding and border
  // together come to 6e38, which does not.
  constexpr std::string_view kHuge = "padding-top: 3e38px; border-top: 3e38px solid";
  return {
      {"a huge div", document(fmt::format(R"(<div style="{}">x</div>)", kHuge))},
      {"a huge cell", document(fmt::format(R"(<table><tr><td style="{}">x</td></tr></table>)", kHuge))},
      {"a huge table", document(fmt::format(R"(<table style="{}"><tr><td>x</td></tr></table>)", kHuge))},
      {"a huge list item", document(fmt::format(R"(<ul><li style="{}">x</li></ul>)", kHuge))},
      {"a huge image", document(fmt::format(R"(<p>x<img src="i.png" alt="" style="{}"/></p>)", kHuge))},
      {"a huge inline block",
       document(fmt::format(R"(<p>x<span style="display: inline-block; {}">y</span></p>)", kHuge))},
      {"a huge span", document(fmt::format(R"(<p><span style="{}">x</span></p>)", kHuge))},
  };
}

std::string fonts_left_open(std::size_t paragraphs) {
  std::string body;
  // Neither element is closed. A parser that follows the HTML standard reopens the fonts left open
  // in each new paragraph, but keeps no more than three that are identical. The index makes every
  // colour different (0 gives #100000, 129 gives #100081), so none is dropped and the nesting
  // deepens with each paragraph.
  for (std::size_t i = 0; i < paragraphs; ++i) body += fmt::format(R"(<p><font color="#10{:04x}">x)", i);
  return body;
}

std::vector<Chapter> structure_chapters() {
  // Some of these are not well-formed XML, such as the stray words before the root. The video
  // chapter holds no x, so it passes only by being refused.
  return {
      {"128 nested divs", document(nest("<div>", "x", "</div>", 128))},
      {"300 nested divs", document(nest("<div>", "x", "</div>", 300))},
      {"paragraphs that each leave a font of their own colour open", document(fonts_left_open(130))},
      {"words before the root", "Stray words" + document("<p>x</p>")},
      {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF" + document("<p>x</p>")},
      {"nothing but what the engine does not show", document(R"(<video src="v.mp4"></video>)")},
  };
}

std::vector<Chapter> limit_chapters() {
  // The first multiplies pages with tall paragraphs of little text. The second does the reverse:
  // type of 0.0001px packs over a million words into very little room, so that one spread has to
  // carry them.
  return {
      {"more pages than a chapter may have",
       document(repeat("<p>x</p>", 100'001), "<style>p { height: 900px }</style>")},
      {"a spread larger than the wire carries",
       document("<p>" + repeat("x ", 1'050'000) + "</p>", "<style>p { font-size: 0.0001px }</style>")},
  };
}

testing::BookBuilder around(const Chapter& chapter) {
  // The neighbours have two pages each, so b.xhtml can be met from a1 going forward or from c0
  // going back, and there is still a plain page on the far side to turn away to. The text goes in
  // raw because document() has already made it whole, and some of it is broken on purpose.
  testing::BookBuilder book = plain_book();
  book.chapter("a.xhtml", pages({"a0", "a1"}))
      .raw_chapter("b.xhtml", chapter.text)
      .chapter("c.xhtml", pages({"c0", "c1"}))
      .image("i.png", 4, 4);
  return book;
}

// Either the chapter's text, on the spread met or on one after it in the chapter, or a refusal that names it. A
// length held to its bound may leave the first pages of the chapter empty.
void expect_shown_or_refused(Session& session, const Result<Artifact>& met, const Chapter& chapter) {
  if (!met) {
    EXPECT_EQ(met.error().status, VESK_ENGINE_ERROR) << met.error().message;
    EXPECT_THAT(met.error().message, HasSubstr("\"b.xhtml\""));
    return;
  }
  std::string seen = text_of(*met);
  Artifact at = *met;
  // Stops once the text is seen, after eight more spreads, or when the next spread is no longer in
  // the same revision, so that text from c.xhtml cannot count for this chapter.
  for (int spread = 0; spread < 8 && !seen.contains(chapter.shown) && at.next == Navigation::SameRevision; ++spread) {
    Artifact later = ok(session.turn(at));
    // Released only after the turn that starts from it. The artifact first met is left alone,
    // since it belongs to the caller.
    if (at.id != met->id) ok(session.release(at));
    seen += text_of(later);
    at = std::move(later);
  }
  if (at.id != met->id) ok(session.release(at));
  EXPECT_THAT(seen, HasSubstr(chapter.shown));
}

void meet_every_way(const Chapter& chapter) {
  SCOPED_TRACE(chapter.name);
  const Bytes epub = around(chapter).build();
  Layout larger = small_page();
  larger.root_font_size = 20;
  for (const auto& [why, opened_at, meet, away, away_text] : ways_to_meet("b.xhtml", larger)) {
    SCOPED_TRACE(why);
    // A new session for each way, so that what one way leaves behind cannot help or harm the next.
    Session session(epub, small_page(), opened_at);
    const Artifact& visible = session.first();
    ok(session.adopt({}, visible));
    expect_shown_or_refused(session, meet(session, visible), chapter);
    // Whatever became of the meeting, the visible spread must still turn the other way and the
    // result must still be adoptable over it.
    const Artifact turned = ok(session.turn(visible, away));
    EXPECT_EQ(text_of(turned), away_text);
    ok(session.adopt(visible.id, turned));
  }

  SCOPED_TRACE("the whole book in the background");
  Session session(epub);
  const Artifact& visible = session.first();
  ok(session.adopt({}, visible));
  // The background has to reach b.xhtml as well, so it ends in a refusal that names the chapter or
  // in a candidate for the whole book, which opens at a0 like the visible spread.
  for (int step = 0; step < 10; ++step) {
    const Result<BackgroundAdvance> advance = session.advance(visible);
    if (!advance) {
      EXPECT_EQ(advance.error().status, VESK_ENGINE_ERROR) << advance.error().message;
      EXPECT_THAT(advance.error().message, HasSubstr("\"b.xhtml\""));
      break;
    }
    // Looked at before the status, so an advance that brings a candidate passes even if it also
    // reports Idle.
    if (advance->candidate) {
      EXPECT_EQ(text_of(*advance->candidate), "a0");
      break;
    }
    if (advance->status == BackgroundStatus::Idle) {
      ADD_FAILURE() << "the background ends without a whole book and without saying why";
      break;
    }
  }
  // The foreground still turns within a.xhtml after the background has finished or been refused.
  EXPECT_EQ(text_of(ok(session.turn(visible))), "a1");
}

TEST(UnshowableChapter, CostsItsRequestAndNeverTheSession) {
  // Eight colours in six places make 48 chapters, to which the lengths add seven and the
  // structures six.
  for (const auto& chapters : {colour_chapters(), length_chapters(), structure_chapters()}) {
    for (const Chapter& chapter : chapters) meet_every_way(chapter);
  }
}

// Large inputs, so the thread sanitizer leaves them out.
TEST(Limits, AChapterPastALimitCostsItsRequestAndNeverTheSession) {
  for (const Chapter& chapter : limit_chapters()) meet_every_way(chapter);
}

}  // namespace
}  // namespace vesk::host
