/*
 * Runs whole books through tree building and layout and compares two independent readings of each
 * chapter instead of fixed expectations. Text collected from the parsed document must equal text
 * collected from the formatting tree, and a layout cut into short pages must show the same as a
 * layout in one piece. A further check looks at the styles of headings. Each test opens a book,
 * makes one styler for it and builds its chapters by position.
 */
#include <algorithm>
#include <map>
#include <string>

#include "base/ascii.h"
#include "base/utf16.h"
#include "layout/block/block_formatting_context.h"
#include "layout/bridge/tree_cases.h"
#include "layout/inline/inline_context.h"
#include "support/corpus.h"
#include "support/test_fonts.h"

namespace vesk::layout {
namespace {

using namespace vesk::testing;

// Only ASCII white space is left out, so a no-break space still counts as ink. The text is added
// to what ink already holds.
void append_ink(std::string_view text, std::string& ink) {
  std::ranges::copy_if(text, std::back_inserter(ink), [](char c) { return !is_ascii_whitespace(c); });
}

// What the document model and the styles say should be seen, apart from white space.
struct VisibleText {
  // The table is borrowed from the chapter and the views in by_path point into the parsed nodes,
  // so both must outlive this object.
  const style::LayoutStyleTable& styles;
  std::string ink{};
  std::map<publication::SourcePath, std::string_view> by_path{};

  // A node without a style counts as visible. An outside of None is not enough to hide: with an
  // inside of Contents the element only lacks a box of its own, and its children are still seen.
  bool is_hidden(source::NodeId node) const {
    const auto id = styles.node_style(node.index);
    return id && styles[*id].display.outside == style::LayoutDisplayOutside::None &&
           styles[*id].display.inside != style::LayoutDisplayInside::Contents;
  }

  // A hidden element is skipped with its whole subtree, so a range in the tree that names its text
  // finds no entry in by_path and the lookup throws.
  void read(std::span<const publication::DocumentNode> nodes) {
    for (const publication::DocumentNode& node : nodes) {
      if (const auto* text = node.text()) {
        append_ink(text->text, ink);
        by_path[text->source_path.path()] = text->text;
      } else if (const auto* element = node.element(); element && !is_hidden(element->source_node)) {
        read(element->children);
      }
    }
  }
};

// What the tree holds, each annotation after its base. On the way, every range must name the text that it shows.
void read_tree(const ChapterFormattingTree& chapter, FormattingNodeId id, const VisibleText& visible,
               std::string& ink) {
  const FormattingNode& node = chapter.tree.node(id);
  for (const FormattingNodeId child : node.children) read_tree(chapter, child, visible, ink);
  const auto* flow = node.as<InlineFlow>();
  for (std::size_t index = 0; flow && index < flow->items.size(); ++index) {
    // An inline-block is read where it stands among the items, or its text would come out of
    // order.
    if (const auto* block = std::get_if<InlineBlockItem>(&flow->items[index]))
      read_tree(chapter, block->node, visible, ink);
    const auto* text = std::get_if<TextItem>(&flow->items[index]);
    const FlowItemSource& source = checked_at(chapter.item_sources(id), index);
    // Alternative text has no ranges, and the document's ink does not hold it either, so counting
    // it here would break the comparison.
    if (!text || source.text_ranges.empty()) continue;
    append_ink(text->text, ink);
    if (text->ruby_annotation) append_ink(text->ruby_annotation->text, ink);

    // With a single range the same one is checked twice. For a node ' ab c' shown as 'ab c', the
    // last range has item offset 3, source offset 4 and length 1, and both slices give 'c'.
    for (const SourceTextRange& range : {source.text_ranges.front(), source.text_ranges.back()}) {
      std::string shown, named;
      append_ink(slice_utf16(text->text, range.item_offset, range.item_offset + range.len), shown);
      append_ink(slice_utf16(visible.by_path.at(source.source_path->path()), range.source_offset,
                             range.source_offset + range.len),
                 named);
      EXPECT_EQ(shown, named);
    }
  }
}

TEST(Books, EveryChapterHoldsAllItsVisibleTextInOrder) {
  VESK_SKIP_WITHOUT_BOOKS();
  std::size_t total_ink = 0;
  for (const std::string& name : book_names()) {
    auto book = publication::open_document_with_chapter_loading_owned(read_book(name)).value();
    style::PublicationStyler styler(book.stylesheets());
    for (std::size_t position = 0; position < book.chapters().size(); ++position) {
      SCOPED_TRACE(name + ": " + book.chapters()[position].href);
      const ChapterFormattingTree chapter = build_chapter(book, styler, position);
      VisibleText visible{chapter.tree.styles().layout};
      visible.read(book.parsed_chapter(position).value()->parse->nodes);
      std::string ink;
      read_tree(chapter, chapter.tree.root(), visible, ink);

      // The comparison stops at the end of the shorter text, so same is a valid start for both
      // substr calls. Equal texts leave two empty strings, and a failure prints at most 60 bytes
      // from the first difference.
      const auto same = static_cast<std::size_t>(std::ranges::mismatch(ink, visible.ink).in1 - ink.begin());
      EXPECT_EQ(ink.substr(same, 60), visible.ink.substr(same, 60));
      total_ink += ink.size();
    }
  }
  EXPECT_GT(total_ink, 0U);
}

// Books put `break-after: avoid` on their headings, which layout does not honour, and which costs them nothing else.
TEST(Books, HeadingsKeepTheirLayoutStyles) {
  VESK_SKIP_WITHOUT_BOOKS();
  constexpr std::string_view kHeadings[] = {"h1", "h2", "h3", "h4", "h5", "h6", "hgroup", "header"};
  for (const std::string& name : book_names()) {
    auto book = publication::open_document_with_chapter_loading_owned(read_book(name)).value();
    style::PublicationStyler styler(book.stylesheets());
    std::size_t headings = 0;
    for (std::size_t position = 0; position < book.chapters().size(); ++position) {
      const ChapterFormattingTree chapter = build_chapter(book, styler, position);
      chapter.node_tags.for_each([&](FormattingNodeId node, std::string_view tag) {
        if (std::ranges::find(kHeadings, tag) == std::end(kHeadings)) return;
        ++headings;
        EXPECT_FALSE(box_style(chapter, node) == style::anonymous_block_style())
            << name << ": " << book.chapters()[position].href << " <" << tag << ">";
      });
    }
    // Other books may have few headings or none; without a count for these two, the loop above
    // could pass without checking a single one.
    if (name == "novel-moby-dick.epub" || name == "drama-hamlet.epub") {
      EXPECT_GT(headings, 10U) << name;
    }
  }
}

// What a layout shows of each flow: its lines, which must come in order, and the bytes of text and the images on them.
class FlowReader {
 public:
  struct Shown {
    std::size_t text_bytes = 0;
    std::size_t images = 0;

    bool operator==(const Shown&) const = default;
  };

  void read(const BoxFragment& box) {
    for (const Fragment& child : box.children) {
      if (const auto* inner = std::get_if<BoxFragment>(&child)) read(*inner);
      if (const auto* line = std::get_if<LineFragment>(&child)) read(*line);
    }
  }

  const std::map<std::uint32_t, Shown>& shown() const { return shown_; }

 private:
  void read(const LineFragment& line) {
    EXPECT_EQ(line.index, lines_[line.node.value]++) << "flow " << line.node.value;
    Shown& shown = shown_[line.node.value];
    for (const InlineFragment& child : line.children()) {
      if (const auto* text = std::get_if<TextFragment>(&child)) shown.text_bytes += text->end - text->start;
      if (std::holds_alternative<ImageFragment>(child)) ++shown.images;
    }
  }

  std::map<std::uint32_t, std::uint32_t> lines_;
  std::map<std::uint32_t, Shown> shown_;
};

// Beside floats that fall otherwise on pages, lines may break elsewhere; what they show stays the same.
TEST(Books, EveryChapterShowsOnPagesWhatItShowsInOnePiece) {
  VESK_SKIP_WITHOUT_BOOKS();
  const SharedBytes fonts[] = {font_bytes(TestFont::Tinos), font_bytes(TestFont::NotoSerifCjk),
                               font_bytes(TestFont::NotoNaskhArabic)};
  auto inline_context = TesselInlineContext::make(fonts).value();
  BlockFormattingContext context(inline_context);
  for (const std::string& name : book_names()) {
    auto book = publication::open_document_with_chapter_loading_owned(read_book(name)).value();
    style::PublicationStyler styler(book.stylesheets());
    for (std::size_t position = 0; position < book.chapters().size(); ++position) {
      ChapterFormattingTree chapter = build_chapter(book, styler, position);
      chapter.measure_painted_runs(inline_context);
      const FormattingTree& tree = chapter.tree;
      FlowReader whole;
      whole.read(context.layout(tree, tree.root(), {.inline_size = 400}, nullptr, {}).value().fragment);

      // Short pages, so that most paragraphs and many floats and tables are cut.
      SCOPED_TRACE(name + ": " + book.chapters()[position].href);
      const LayoutConstraints page{.available_block_size = 97, .fragmentainer_block_size = 97, .inline_size = 400};
      FlowReader pages;
      std::optional<BreakToken> token;
      // The first round has no token; after that, a token means that content is left for another
      // page.
      for (std::size_t count = 0; count == 0 || token; ++count) {
        // Ends the test if layout keeps handing back tokens without coming to an end.
        ASSERT_LT(count, 100'000U);
        auto outcome = context.layout(tree, tree.root(), page, token ? &*token : nullptr, {});
        ASSERT_TRUE(outcome) << outcome.error().message;
        pages.read(outcome->fragment);
        token = std::move(outcome->break_token);
      }
      EXPECT_EQ(pages.shown(), whole.shown());
    }
  }
}

}  // namespace
}  // namespace vesk::layout
