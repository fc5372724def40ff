// A reference that leaves out its ";" reads as HTML reads it in text, wherever the text is shown: on the page, in a
// note and in the table of contents.
#include <algorithm>

#include "api/session.h"
#include "host/client/calls.h"

namespace vesk::host {
namespace {

TEST(References, WithoutTheirSemicolonReadAsHtmlDoesOnPagesNotesAndContents) {
  const Session session(plain_book()
                            .chapter("a.xhtml",
                                     R"(<p>Caf&eacutes<a epub:type="noteref" href="#n">1</a></p>)"
                                     R"(<aside epub:type="footnote" id="n"><p>&copy2020 cr&egraveme</p></aside>)")
                            .contents(R"(<li><a href="a.xhtml">Caf&eacutes &lt3</a></li>)"));
  const Page& page = session.first().pages.at(0);
  EXPECT_EQ(page.text, "Cafés1");
  const auto noteref = std::ranges::find_if(page.hits, [](const Hit& hit) { return hit.footnote_key.has_value(); });
  ASSERT_NE(noteref, page.hits.end());
  const Footnote note = ok(read_footnote(session.id(), session.first().id, *noteref->footnote_key));
  EXPECT_EQ(note.text, "©2020 crème");
  const Publication publication = ok(read_publication(session.id()));
  ASSERT_EQ(publication.toc.size(), 1U);
  EXPECT_EQ(publication.toc[0].label, "Cafés <3");
}

}  // namespace
}  // namespace vesk::host
