/*
 * Builds the sample book by chaining calls on one builder, and packs lists of entries into
 * archives without compression.
 */
#include "fuzz/common/small_book.h"

#include "fuzz/common/small_font.h"

namespace vesk::fuzz {

testing::BookBuilder small_book() {
  testing::BookBuilder book;
  // The id "end" occurs in both one.xhtml and two.xhtml, so the link to two.xhtml#end finds its
  // place only if the file is taken into account as well.
  book.stylesheet("a.css", "@font-face{font-family:S;src:url(s.ttf)}h1{font-family:S}.v{writing-mode:vertical-rl}")
      .resource("s.ttf", "font/ttf", small_font())
      .image("a.png", 3, 2)
      .chapter(
          "one.xhtml",
          R"(<h1 id="top">One</h1><p>The first <b>fine</b>  day<a epub:type="noteref" href="two.xhtml#n">1</a> )"
          R"(of İ𝒳, <a href="two.xhtml#end">and on</a>.</p><p id="end"><img src="a.png" alt="A"/><br/>The end</p>)")
      .chapter("two.xhtml",
               R"(<p class="v">「あい」、<ruby>う<rt>え</rt></ruby>。</p><ul><li id="end">The day</li></ul>)"
               R"(<aside epub:type="footnote" id="n"><p>A <i>note</i></p></aside>)")
      .chapter("three.xhtml", "<table><tr><td>The</td><td>cell</td></tr></table>")
      .non_linear()
      .chapter("four.xhtml", "")
      .raw_chapter("five.xhtml", "<<")
      .itemref("c0")
      .contents(R"(<li><a href="one.xhtml#top">One</a><ol><li><a href="two.xhtml">Two</a></li></ol></li>)");
  return book;
}

// The entries are taken by value, so changing their packing leaves a caller's own list alone, and
// a caller done with its list can move it in.
Bytes stored_archive(std::vector<testing::ZipEntry> entries, const testing::ZipOptions& options) {
  for (testing::ZipEntry& entry : entries) entry.packing = testing::ZipEntry::Packing::Stored;
  return testing::make_zip(entries, options);
}

}  // namespace vesk::fuzz
