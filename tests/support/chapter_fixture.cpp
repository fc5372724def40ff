/*
 * Builds formatting trees for chapters, either from a body and a sheet given as strings or from an
 * opened book, and prints a tree as one line of text. Both ways meet in one step that makes the
 * style tables and joins them to the parsed nodes; they differ in where the parse, the styler and
 * the image sizes come from. The printing reads the tree together with the chapter's tables of
 * tags, markers and links, which are looked up by node id.
 */
#include "support/chapter_fixture.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include <fmt/core.h>

#include "base/overloaded.h"
#include "base/result.h"
#include "support/book_builder.h"

namespace vesk::testing {
namespace {

using layout::ChapterFormattingTree;
using layout::FormattingNodeId;
using publication::EpubResult;

// Takes the value out of the result by moving it. Of an error, only the message reaches the
// exception.
template <class T>
T or_throw(EpubResult<T> result) {
  if (!result) throw std::runtime_error(result.error().message);
  return std::move(*result);
}

EpubResult<ChapterFormattingTree> build(const publication::ParsedLoadedChapterSource& chapter,
                                        style::PublicationStyler& styler, const layout::ImageDimensionMap& images) {
  const publication::ParseResult& parse = *chapter.parse;
  // Without a body there is nothing to style, so the styler is not called.
  if (!parse.body_source_node) return layout::empty_chapter_formatting_tree();
  VESK_TRY(tables, styler.chapter_style_tables(chapter, style::StyleViewport::of_content_box(400, 600), {}));
  return layout::build_chapter_formatting_tree(parse.nodes, *parse.body_source_node, std::move(tables.layout),
                                               std::move(tables.inline_styles), images);
}

// Goes through the nodes depth first and files each size under the `src` as the node has it. An
// image that the book does not have, or whose size cannot be loaded, gets no entry.
void measure_images(std::span<const publication::DocumentNode> nodes, publication::LoadedEpubDocument& book,
                    layout::ImageDimensionMap& images) {
  for (const publication::DocumentNode& node : nodes) {
    if (node.element()) measure_images(node.element()->children, book, images);
    const auto index = node.image() ? book.find_image(node.image()->src) : std::nullopt;
    if (!index) continue;
    if (const auto size = book.ensure_image_dimensions_loaded(*index)) images.emplace(node.image()->src, *size);
  }
}

std::string single_quoted(std::string_view text) {
  std::string shown = "'";
  // A line break is written as a backslash and "n" to keep the dump on one line. Other characters,
  // quotes among them, go through unchanged.
  for (const char c : text) shown += c == '\n' ? "\\n" : std::string(1, c);
  return shown + "'";
}

class TreeDumper {
 public:
  explicit TreeDumper(const ChapterFormattingTree& chapter) : chapter_(chapter) {}

  std::string children(FormattingNodeId id) const {
    std::string text;
    for (const FormattingNodeId child : chapter_.tree.node(id).children)
      text += (text.empty() ? "" : " ") + node(child);
    return text;
  }

 private:
  // The head is put together in a fixed order: tag, column span, row span, marker, link. A `td`
  // over 2 columns and 3 rows starts with "td*2^3".
  std::string node(FormattingNodeId id) const {
    const layout::FormattingNode& box = chapter_.tree.node(id);
    // Returns before the head is made, so a rule shows neither marker nor link.
    if (box.is<layout::SizedLeaf>()) return "hr";
    // A node without a tag has an empty head, which leaves the bare brackets of an anonymous box.
    std::string head(chapter_.node_tags.find(id).value_or(""));
    if (const auto* cell = box.as<layout::TableCell>()) {
      if (cell->col_span != 1) head += fmt::format("*{}", cell->col_span);
      if (cell->row_span != 1) head += fmt::format("^{}", cell->row_span);
    }
    if (chapter_.list_markers.contains(id)) head += fmt::format("<{}>", chapter_.list_markers.at(id).text);
    if (chapter_.node_links.contains(id)) head += "->" + *chapter_.node_links.at(id);

    // A flow prints its items in square brackets; any other box prints its child nodes in round
    // ones.
    const auto* flow = box.as<layout::InlineFlow>();
    if (!flow) return fmt::format("{}({})", head, children(id));
    std::string items;
    for (std::size_t index = 0; index < flow->items.size(); ++index) {
      items += (index == 0 ? "" : " ") + item(flow->items[index]);
      // Seven significant digits hide rounding noise: 3.9999999999 prints as 4. The shift comes
      // before the link, as in 'a'@-4->x.
      if (const double shift = layout::item_baseline_shift(flow->items[index]); shift != 0)
        items += fmt::format("@{:.7g}", shift);
      // The item's source is found by the same index, so the sources must run parallel to the
      // flow's items.
      if (const layout::SharedLink& link = checked_at(chapter_.item_sources(id), index).link) items += "->" + *link;
    }
    return fmt::format("{}[{}]", head, items);
  }

  std::string item(const layout::InlineItem& content) const {
    return std::visit(Overloaded{
                          [](const layout::TextItem& text) {
                            // One bracket for each box that opens or closes at this item: two
                            // opened and one closed give (('a'). The count of base items is shown
                            // only above 1.
                            return std::string(text.opened_boxes.size(), '(') + single_quoted(text.text) +
                                   (text.ruby_annotation ? "^" + single_quoted(text.ruby_annotation->text) : "") +
                                   (text.ruby_annotation && text.ruby_annotation->base_items > 1
                                        ? fmt::format("/{}", text.ruby_annotation->base_items)
                                        : "") +
                                   std::string(text.closed_boxes.size(), ')');
                          },
                          [](const layout::ImageItem& image) {
                            return fmt::format("<{} {}x{}>", image.src, image.intrinsic_width, image.intrinsic_height);
                          },
                          [this](const layout::InlineBlockItem& block) { return "{" + node(block.node) + "}"; },
                          [](const layout::EmptyBoxItem&) { return std::string("_"); },
                      },
                      content);
  }

  const ChapterFormattingTree& chapter_;
};

}  // namespace

// The `href` of the link in the head and the name of the sheet are both "a.css" and have to stay
// the same for `css` to reach the chapter.
EpubResult<ChapterFormattingTree> try_build_chapter(std::string_view body, std::string_view css) {
  VESK_TRY(parse,
           publication::parse_xhtml_with_source(xhtml_document(body, R"(<link rel="stylesheet" href="a.css"/>)")));
  const publication::LoadedTextResource sheet{"a.css", std::make_shared<const std::string>(css)};
  // The styler gets a span over the local `sheet`, which lives until the build is done.
  style::PublicationStyler styler({&sheet, 1});
  return build({"c0", "c0.xhtml", true, std::make_shared<const publication::ParseResult>(std::move(parse))}, styler,
               {{"pic.png", {40, 20}}});
}

ChapterFormattingTree build_chapter(std::string_view body, std::string_view css) {
  return or_throw(try_build_chapter(body, css));
}

ChapterFormattingTree build_chapter(publication::LoadedEpubDocument& book, style::PublicationStyler& styler,
                                    std::size_t position) {
  const auto chapter = or_throw(book.parsed_chapter(position));
  layout::ImageDimensionMap images;
  // The sizes must be gathered first, because `build` only reads the map.
  measure_images(chapter->parse->nodes, book, images);
  return or_throw(build(*chapter, styler, images));
}

// Searches all entries in the map's own order and returns the first match.
FormattingNodeId node_with_id(const ChapterFormattingTree& chapter, std::string_view id) {
  for (const auto& [node, element_id] : chapter.node_element_ids) {
    if (element_id == id) return node;
  }
  throw std::runtime_error(fmt::format("no block has the id {}", id));
}

// Starts below the root, which is not printed itself; a root without children gives an empty text.
std::string dump_tree(const ChapterFormattingTree& chapter) {
  return TreeDumper(chapter).children(chapter.tree.root());
}

}  // namespace vesk::testing
