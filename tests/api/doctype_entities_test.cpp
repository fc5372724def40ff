// A well-formed chapter may declare entities of its own in its document type, which are expanded as XML expands them;
// one that expands without measure is refused.
#include <algorithm>
#include <string>
#include <string_view>
#include <tuple>

#include <fmt/core.h>

#include "api/session.h"
#include "host/client/calls.h"

namespace vesk::host {
namespace {

// The chapter as `xhtml_document` writes it, with `doctype` after its XML declaration.
std::string with_doctype(std::string_view doctype, std::string_view body) {
  std::string text = testing::xhtml_document(body);
  return text.insert(text.find("?>") + 2, doctype);
}

TEST(DoctypeEntities, AreExpandedInAWellFormedChapter) {
  const struct {
    std::string why, doctype, body, shown;
  } cases[] = {
      {"a word", R"(<!DOCTYPE html [<!ENTITY ch "chapter">]>)", "<p>the &ch; begins</p>", "the chapter begins"},
      {"with a public identifier, markup and other entities",
       R"(<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.1//EN" "http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd" [)"
       R"(<!ENTITY who "<em>&amp; Co.</em>"><!ENTITY firm 'Smith &who;'><!ENTITY nbsp "&#160;">]>)",
       "<p>&firm;&nbsp;&copy; 2020</p>", "Smith & Co.\u00A0© 2020"},
      {"one that HTML's names hold too", R"(<!DOCTYPE html [<!ENTITY mdash "--">]>)", "<p>a&mdash;b</p>", "a--b"},
  };
  testing::BookBuilder book = plain_book();
  for (std::size_t index = 0; index < std::size(cases); ++index) {
    book.raw_chapter(fmt::format("c{}.xhtml", index), with_doctype(cases[index].doctype, cases[index].body));
  }
  Session session(book);
  for (std::size_t index = 0; index < std::size(cases); ++index) {
    const Artifact artifact = ok(session.request({fmt::format("c{}.xhtml", index)}));
    EXPECT_EQ(text_of(artifact), cases[index].shown) << cases[index].why;
    ok(session.release(artifact));
  }
}

// What the declarations give a chapter counts as if written there, also where no tag in it spells out a note's type.
TEST(DoctypeEntities, GiveTheChapterItsNotes) {
  const std::string doctype = R"(<!DOCTYPE html [<!ENTITY note '<aside id="n"><p>The &what;.</p></aside>'>)"
                              R"(<!ENTITY what "note"><!ATTLIST aside epub:type CDATA "footnote">]>)";
  const Session session(plain_book()
                            .chapter("a.xhtml", R"(<p>See<a epub:type="noteref" href="b.xhtml#n">1</a>.</p>)")
                            .raw_chapter("b.xhtml", with_doctype(doctype, "<p>Text</p>&note;")));
  for (const Artifact& artifact : {session.first(), session.show_whole_book()}) {
    const auto& hits = artifact.pages.at(0).hits;
    const auto noteref = std::ranges::find_if(hits, [](const Hit& hit) { return hit.footnote_key.has_value(); });
    ASSERT_NE(noteref, hits.end());
    const Footnote note = ok(read_footnote(session.id(), artifact.id, *noteref->footnote_key));
    EXPECT_EQ(std::tuple(note.key, note.kind, note.text), std::tuple("b.xhtml#n", FootnoteKind::Footnote, "The note."));
  }
}

// Ten entities, each ten of the one before: ten gigabytes from a text of under a kilobyte.
TEST(DoctypeEntities, ThatExpandWithoutMeasureRefuseTheirChapter) {
  std::string entities = R"(<!ENTITY e0 "lollollol!">)";
  for (int level = 1; level < 10; ++level) {
    std::string value;
    for (int copy = 0; copy < 10; ++copy) value += fmt::format("&e{};", level - 1);
    entities += fmt::format(R"(<!ENTITY e{} "{}">)", level, value);
  }
  const std::string bomb = with_doctype(fmt::format("<!DOCTYPE html [{}]>", entities), "<p>&e9;</p>");
  Session session(plain_book().chapter("a.xhtml", "<p>a</p>").raw_chapter("b.xhtml", bomb));
  const Error refused = error_of(session.request({"b.xhtml"}));
  EXPECT_EQ(refused.status, VESK_ENGINE_ERROR);
  EXPECT_THAT(refused.message, ::testing::HasSubstr("b.xhtml"));
  EXPECT_THAT(refused.message, ::testing::HasSubstr("entity expansion exceeds its safety limit"));
  EXPECT_EQ(text_of(ok(session.request({"a.xhtml"}))), "a");
}

}  // namespace
}  // namespace vesk::host
