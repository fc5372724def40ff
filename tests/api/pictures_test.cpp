// SVG pictures as books draw them, at the sizes that a browser gives them.
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>

#include "api/session.h"
#include "host/client/display_list.h"

namespace vesk::host {
namespace {

std::string svg(std::string_view view_box) {
  return fmt::format(
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
      "version=\"1.1\" viewBox=\"{}\"><path d=\"M0 0L10 10\"/></svg>",
      view_box);
}

// The markup and sheets of an illustrated novel: a publisher's logo on the imprint, illustrations in figures whose
// height the sheet sets, and one that takes the width of the page. The pictures give only a viewBox.
testing::BookBuilder illustrated_book() {
  const std::string css =
      "img { display: block; margin: auto; max-width: 100% } figure { margin: 1em auto; text-align: center } "
      "figure img { height: 20em } figure.full-page img { height: auto; width: 100% } "
      "section.imprint img { width: 25% } p { margin: 0; text-indent: 1em }";
  const std::string body =
      R"(<section class="imprint"><img alt="The Standard Ebooks logo." src="../images/logo.svg"/>)"
      "<p>This ebook is the product of many hours of hard work by volunteers.</p></section>"
      "<p>Alice was beginning to get very tired of sitting by her sister on the bank.</p>"
      R"(<figure><img alt="A white rabbit in a waistcoat." src="../images/illustration-1.svg"/></figure>)"
      "<p>So she was considering in her own mind, as well as she could.</p>"
      R"(<figure><img alt="Alice and the Duchess." src="../images/illustration-2.svg"/></figure>)"
      R"(<figure class="full-page"><img alt="The pool of tears." src="../images/illustration-3.svg"/></figure>)";
  return testing::BookBuilder()
      .resource("css/local.css", "text/css", css)
      .resource("images/logo.svg", "image/svg+xml", svg("0 0 150 150"))
      .resource("images/illustration-1.svg", "image/svg+xml", svg("0 0 473 700"))
      .resource("images/illustration-2.svg", "image/svg+xml", svg("0 0 1000 640"))
      .resource("images/illustration-3.svg", "image/svg+xml", svg("0 0 1400 420"))
      .raw_chapter("text/chapter-1.xhtml",
                   testing::xhtml_document(body, R"(<link rel="stylesheet" href="../css/local.css"/>)"));
}

// As a browser draws the same chapter in a column 520 and 342 px wide, each picture fitted into its box by its viewBox
// (at 342 px, the second picture's box is 342 by 320); no alternative text is drawn beside them.
TEST(Pictures, IllustrationsAreDrawnAtTheSizeThatTheirSheetGives) {
  const struct {
    Layout layout;
    std::vector<std::pair<double, double>> sizes;
  } cases[] = {
      {{.viewport_width = 600, .viewport_height = 800}, {{130, 130}, {216.21875, 320}, {500, 320}, {520, 156}}},
      {{.viewport_width = 390, .viewport_height = 844, .margin_right = 24, .margin_left = 24},
       {{85.5, 85.5}, {216.21875, 320}, {342, 218.88}, {342, 102.59375}}},
  };
  for (const auto& [layout, sizes] : cases) {
    SCOPED_TRACE(layout.viewport_width);
    BookReader reader = ok(BookReader::open(illustrated_book().build(), serif_face(), layout));
    std::vector<Image> images;
    std::string text;
    do {
      const auto primitives = ok(decode_display_list(reader.visible().display_list)).primitives;
      for (const Image& image : all_of<Image>(primitives)) images.push_back(image);
      text += text_of(reader.visible());
    } while (ok(reader.turn(Direction::Next)));
    ASSERT_EQ(images.size(), sizes.size());
    for (std::size_t index = 0; index < sizes.size(); ++index) {
      EXPECT_NEAR(images[index].destination.width, sizes[index].first, 2) << images[index].href;
      EXPECT_NEAR(images[index].destination.height, sizes[index].second, 2) << images[index].href;
    }
    EXPECT_EQ(text.find("logo."), std::string::npos) << text;
    EXPECT_EQ(text.find("waistcoat"), std::string::npos) << text;
  }
}

// A background is drawn at its picture's own size, which an SVG picture has only when it gives both its sides.
TEST(Pictures, ABackgroundIsDrawnOnlyWhereItsSvgGivesItsSize) {
  const auto backgrounds = [](std::string_view root) {
    const auto book =
        plain_book()
            .resource("b.svg", "image/svg+xml", fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" {}/>)", root))
            .stylesheet("b.css", "div { height: 100px; background: url(b.svg) no-repeat }")
            .chapter("a.xhtml", "<div>boxed</div>");
    return all_of<Image>(ok(decode_display_list(Session(book).first().display_list)).primitives);
  };
  const std::vector<Image> sized = backgrounds(R"(width="0.5in" height="24pt")");
  ASSERT_EQ(sized.size(), 1U);
  EXPECT_EQ(std::pair(sized[0].destination.width, sized[0].destination.height), std::pair(48.0, 32.0));
  EXPECT_THAT(backgrounds(R"(viewBox="0 0 2 1")"), ::testing::IsEmpty());
  EXPECT_THAT(backgrounds(R"(width="50%" height="30")"), ::testing::IsEmpty());
}

}  // namespace
}  // namespace vesk::host
