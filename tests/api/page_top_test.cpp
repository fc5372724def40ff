// Content that no page can hold goes on the page where it starts, cut at its foot, rather than after a blank page.
#include <string>
#include <string_view>

#include "api/session.h"
#include "host/client/display_list.h"

namespace vesk::host {
namespace {

// The defaults leave 310 by 764 px inside the margins, so an 800 px font is too tall for the
// content area though not for the viewport, and a 900 px one is too tall for both. Tiny pages pass
// a margin of 0, since 40 px on each side would leave them no room.
Layout phone(double width = 390, double height = 844, double margin = 40) {
  return {.viewport_width = width,
          .viewport_height = height,
          .margin_top = margin,
          .margin_right = margin,
          .margin_bottom = margin,
          .margin_left = margin};
}

// Text alone cannot tell a page that holds only a picture with an empty alt from a blank one, so
// this looks for an image among the primitives that the page draws.
bool shows_image(const Artifact& spread) {
  const DisplayList list = ok(decode_display_list(spread.display_list));
  return !all_of<Image>(list.primitives).empty();
}

// The first two pages of each chapter, as a host that turns once sees them.
TEST(PageTop, ContentThatFitsNoPageStartsWhereItIs) {
  // A newline in the expected pages parts blocks that share a page. In the padding case the first
  // page shows neither text nor picture, as the 1000 px of padding are more than its 764.
  const struct {
    std::string_view why, css, body;
    Layout layout;
    std::string_view pages;  // "|" between them.
    bool picture_first = false;
  } cases[] = {
      {"an 800 px font", "", "<p style='font-size:800px'>big</p><p>after</p>", phone(), "big|after"},
      {"a 900 px font", "", "<p style='font-size:900px'>big</p><p>after</p>", phone(), "big|after"},
      {"an 800 px heading", "", "<h1 style='font-size:800px'>big</h1><p>after</p>", phone(), "big|after"},
      {"an inline-block 2000 px tall", "",
       "<p><span style='display:inline-block;height:2000px'>big</span></p><p>after</p>", phone(), "big|after"},
      {"an image 2000 px tall", "", "<p><img src='tall.png' style='height:2000px' alt=''/></p><p>after</p>", phone(),
       "|after", true},
      {"a block image 2000 px tall", "", "<img src='tall.png' style='display:block;height:2000px' alt=''/><p>after</p>",
       phone(), "|after", true},
      {"a 900 px cell", "", "<table><tr><td style='height:900px'>big</td></tr></table><p>after</p>", phone(),
       "big|after"},
      {"a vertical 600 px font", "html { writing-mode: vertical-rl }", "<p style='font-size:600px'>big</p><p>after</p>",
       phone(), "big|after"},
      {"a heading on a 1 by 1 page", "", "<h1>big</h1><p>after</p>", phone(1, 1, 0), "big|after"},
      {"a paragraph on a 300 by 10 page", "", "<p style='font-size:16px'>big</p><p>after</p>", phone(300, 10, 0),
       "big|after"},
      {"a big font in nested blocks", "", "<div><div><p style='font-size:800px'>big</p></div></div><p>after</p>",
       phone(), "big|after"},
      {"a big font below a margin of its parent", "",
       "<div style='margin-top:300px'><p style='font-size:800px'>big</p></div><p>after</p>", phone(), "big|after"},
      {"a big font after a paragraph", "", "<p>before</p><p style='font-size:800px'>big</p>", phone(), "before|big"},
      {"a padding taller than the page", "body { padding-top: 1000px }", "<p>big</p><p>after</p>", phone(),
       "|big\nafter"},
  };
  for (const auto& [why, css, body, layout, pages, picture_first] : cases) {
    SCOPED_TRACE(why);
    // Every case gets the same image and a style sheet, used or not, so that only the CSS, the
    // body and the layout differ.
    const auto book =
        testing::BookBuilder().stylesheet("a.css", css).image("tall.png", 10, 2000).chapter("a.xhtml", body).build();
    Session session(book, layout);
    const Artifact second = ok(session.turn(session.first()));
    // A blank page put before the big content would make this begin "|big" instead of "big|after".
    EXPECT_EQ(text_of(session.first()) + "|" + text_of(second), pages);
    // The image cases need this check as well: their expected "|after" would also match a blank
    // first page followed by the paragraph.
    EXPECT_EQ(shows_image(session.first()), picture_first);
    // The layout of the whole book starts the chapter in the same way.
    const Session whole(book, layout);
    const Artifact shown = whole.show_whole_book();
    // Compared with the first page by chapters, which has just been checked, because the expected
    // string holds the text of two pages.
    EXPECT_EQ(text_of(shown), text_of(session.first()));
    EXPECT_EQ(shows_image(shown), picture_first);
  }
}

}  // namespace
}  // namespace vesk::host
