/*
 * Builds a single book with an SVG file and a chapter for each table row, lays each chapter out
 * and compares the first image found with the size the row expects. The row index ties the parts
 * together: it names the SVG, names the chapter that shows it and later picks the chapter to
 * build, so both loops must walk the table in the same order. The drawn size is read from the
 * laid-out fragments, while the alternative text is looked for in the formatting tree.
 */
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "layout/block/block_formatting_context.h"
#include "layout/inline/inline_context.h"
#include "publication/loaded_document.h"
#include "support/book_builder.h"
#include "support/chapter_fixture.h"
#include "support/test_fonts.h"

namespace vesk::layout {
namespace {

using namespace vesk::testing;

// Shared by all the chapters and compared as a whole text item, so it has to differ from the "abc"
// that follows each image.
constexpr std::string_view kAlt = "A picture.";

// alt_shown defaults to false, so a row for a real picture needs just its two lengths.
struct Drawn {
  double width = 0;
  double height = 0;
  bool alt_shown = false;
};

// Searches depth first in child order, going down through nested boxes and looking at the direct
// children of each line. Gives nullopt when there is no image, which the test treats as a failure.
std::optional<Size> first_image(const BoxFragment& box) {
  for (const Fragment& child : box.children) {
    if (const auto* inner = std::get_if<BoxFragment>(&child)) {
      // A nested box without an image must not end the search, because a later sibling may hold
      // one.
      if (const auto found = first_image(*inner)) return found;
    }
    if (const auto* line = std::get_if<LineFragment>(&child)) {
      for (const InlineFragment& piece : line->children()) {
        if (const auto* image = std::get_if<ImageFragment>(&piece)) return Size{image->width, image->height};
      }
    }
  }
  return std::nullopt;
}

bool holds_alt(const ChapterFormattingTree& chapter) {
  for (const FormattingNode& node : chapter.tree.nodes()) {
    const auto* flow = node.as<InlineFlow>();
    // The test of flow inside the loop condition skips nodes that are not inline flows, for which
    // the pointer is null.
    for (std::size_t index = 0; flow && index < flow->items.size(); ++index) {
      const auto* text = std::get_if<TextItem>(&flow->items[index]);
      // The match is exact: alternative text joined to its neighbour "abc" in one item would not
      // be found.
      if (text && text->text == kAlt) return true;
    }
  }
  return false;
}

struct SvgCase {
  std::string_view why;
  std::string_view root;  // what the file's root start tag holds besides its namespace, or a whole file of another kind
  std::string_view img;   // more of the `img` element
  Drawn drawn;            // in a paragraph 400 px wide
};

// A root that starts with "!" is the whole file, with the mark cut off. Otherwise the text lands
// inside the svg start tag, behind an XML declaration and a comment, so the reader has to get past
// both to find the root. The rect stays 10 by 10 in each such file, and no expected size comes
// from it.
std::string svg_file(std::string_view root) {
  if (root.starts_with("!")) return std::string(root.substr(1));
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- drawn by hand -->\n<svg "
         "xmlns=\"http://www.w3.org/2000/svg\" " +
         std::string(root) + "><rect width=\"10\" height=\"10\"/></svg>";
}

// Worked out by CSS's rules for replaced elements, and matched with a browser's drawing of the same chapters at a
// width of 400 px. A file that is no SVG picture stays a placeholder with its alternative text beside it.
TEST(SvgPictures, TakeTheirSizeFromTheRootElement) {
  // Absolute units go by 96 px to the inch: 150pt is 150 * 96 / 72 = 200, and 25.4mm is one inch,
  // so 96. A viewBox of 100 by 50 gives the ratio 2, so a 400 px line makes it 200 high. A side
  // with neither a length nor a ratio falls back to the default object size of 300 by 150.
  const SvgCase cases[] = {
      {"width and height in px", R"(width="300px" height="200px")", "", {300, 200}},
      {"in inches", R"(width="2in" height="1in")", "", {192, 96}},
      {"in points and millimetres", R"(width="150pt" height="25.4mm")", "", {200, 96}},
      {"a bare number is px", R"(width="120" height="90")", "", {120, 90}},
      {"a viewBox alone gives a ratio, and the width of the line", R"(viewBox="0 0 100 50")", "", {400, 200}},
      {"both: the sides hold, not the viewBox's ratio",
       R"(width="120" height="90" viewBox="0,0,40,40")",
       "",
       {120, 90}},
      {"a percentage width keeps the viewBox's ratio", R"(width="100%" viewBox="0 0 200 100")", "", {400, 200}},
      {"a height and a viewBox", R"(height="50" viewBox="0 0 4 1")", "", {200, 50}},
      {"a width without a ratio takes the default height", R"(width="200")", "", {200, 150}},
      {"a percentage height without a ratio", R"(width="60" height="50%")", "", {60, 150}},
      {"a CSS width, with the file's ratio", R"(width="300" height="200")", R"(style="width:150px")", {150, 100}},
      {"a CSS width, without a ratio", "", R"(style="width:300px")", {300, 150}},
      {"a CSS height, with a viewBox", R"(viewBox="0 0 3 1")", R"(style="height:20px")", {60, 20}},
      {"max-width holds the ratio", R"(width="800" height="400")", R"(style="max-width:100%")", {400, 200}},
      {"an HTML width alone, with the file's ratio", R"(width="100" height="40")", R"(width="200")", {200, 80}},
      {"no size at all: the default object size", "", "", {300, 150}},
      {"a root outside the SVG namespace", "!<svg width=\"30\" height=\"30\"/>", "", {16, 16, true}},
      {"not SVG", "!<html><body>no picture</body></html>", "", {16, 16, true}},
  };

  // Chapters are added in table order, since build_chapter later finds them by position.
  BookBuilder builder;
  for (std::size_t index = 0; index < std::size(cases); ++index) {
    const std::string name = std::to_string(index) + ".svg";
    builder.resource(name, "image/svg+xml", svg_file(cases[index].root));
    builder.chapter(std::to_string(index) + ".xhtml", "<p style=\"margin:0\"><img src=\"" + name + "\" alt=\"" +
                                                          std::string(kAlt) + "\" " + std::string(cases[index].img) +
                                                          "/>abc</p>");
  }
  auto book = publication::open_document_with_chapter_loading_owned(builder.build()).value();
  style::PublicationStyler styler(book.stylesheets());
  const SharedBytes fonts[] = {font_bytes(TestFont::Tinos)};
  auto inline_context = TesselInlineContext::make(fonts).value();
  BlockFormattingContext context(inline_context);

  for (std::size_t index = 0; index < std::size(cases); ++index) {
    const SvgCase& row = cases[index];
    ChapterFormattingTree chapter = build_chapter(book, styler, index);
    chapter.measure_painted_runs(inline_context);
    // The paragraph has no margin, so a picture that fills its line comes out at the full 400.
    const auto laid_out = context.layout(chapter.tree, chapter.tree.root(), {.inline_size = 400}, nullptr, {});
    // Both assertions guard a dereference further down; a failure here ends the whole test, later
    // rows included.
    ASSERT_TRUE(laid_out) << row.why;
    const std::optional<Size> image = first_image(laid_out->fragment);
    ASSERT_TRUE(image) << row.why;
    // One sixty-fourth of a pixel is the step that image sizes are snapped down to, so a converted
    // unit may land one step low.
    EXPECT_NEAR(image->width, row.drawn.width, 1.0 / 64) << row.why;
    EXPECT_NEAR(image->height, row.drawn.height, 1.0 / 64) << row.why;
    EXPECT_EQ(holds_alt(chapter), row.drawn.alt_shown) << row.why;
  }
}

}  // namespace
}  // namespace vesk::layout
