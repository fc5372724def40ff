// Properties that hold for every tree.
#include <map>
#include <random>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "base/overloaded.h"
#include "scene.h"
#include "support/fragment_dump.h"

namespace vesk::layout::scene {
namespace {

// Every draw comes from the one generator, seeded once, so in one build a failing seed gives its
// tree again. A draw added, removed or moved changes what the later draws of that seed produce.
class RandomTrees {
 public:
  // Wild trees also have lengths whose products overflow.
  RandomTrees(unsigned seed, bool wild) : random_(seed), wild_(wild) {}

  Box root() { return block(rules(), children(4)); }

 private:
  // From 0 to limit - 1, so a limit of zero is not allowed.
  std::size_t below(std::size_t limit) { return random_() % limit; }
  // One in five is zero; the rest are tenths up to 149.9, which is taller than the 7, 35 and 100
  // px pages of the first test.
  double height() { return below(5) == 0 ? 0 : static_cast<double>(below(1500)) / 10; }

  // Returns text that goes straight after a prefix from kLengths, so "mt:-" and "12.5%" make
  // "mt:-12.5%". It carries no sign of its own, which keeps minus signs to the margins.
  std::string length() {
    constexpr const char* kWild[] = {"3e38", "3e38%", "1e-30", "0"};
    if (wild_ && below(3) == 0) return kWild[below(std::size(kWild))];
    return fmt::format("{}{}", static_cast<double>(below(600)) / 10, below(5) == 0 ? "%" : "");
  }

  // Up to three words, each followed by a space, as parse_rules splits on white space. A keyword
  // listed twice is drawn twice as often, and "flex center" sets two properties with one draw.
  std::string rules() {
    constexpr const char* kKeywords[] = {"float:left", "float:left",   "float:right", "clear:left", "clear:both",
                                         "hidden",     "break-before", "break-after", "w:100%",     "w:fit-content",
                                         "m:auto",     "border-box",   "flex center", "middle"};
    constexpr const char* kLengths[] = {"mt:", "mb:", "ml:", "mt:-", "mb:-", "mr:-",
                                        "pt:", "pb:", "pl:", "w:",   "h:",   "spacing:"};
    std::string text;
    for (std::size_t count = below(4); count > 0; --count) {
      if (below(2) == 0) {
        text += kKeywords[below(std::size(kKeywords))];
      } else {
        text += kLengths[below(std::size(kLengths))];
        text += length();
      }
      text += ' ';
    }
    return text;
  }

  // Up to four boxes. unstyled_box leaves the rules of the box itself empty, and they are filled
  // in here; the rows and cells inside a table do not pass through here.
  std::vector<Box> children(int depth) {
    std::vector<Box> boxes(below(5));
    for (Box& box : boxes) {
      box = unstyled_box(depth);
      box.rules = rules();
    }
    return boxes;
  }

  Box unstyled_box(int depth) {
    // At depth 0 the draw stays below 4, which leaves just the kinds without child boxes and so
    // ends the recursion. Above it, one in ten is a table and five in ten are blocks.
    switch (below(depth > 0 ? 10 : 4)) {
      case 0: return words("", below(120));
      case 1: return lines("", below(15));
      case 2: return images("", {height(), height(), height()});
      case 3: return {SizedLeaf{height(), below(2) == 0}};
      case 4: return random_table(depth);
      default: return block("", children(depth - 1));
    }
  }

  Box random_table(int depth) {
    // No rows at all is a possible table, and a row may end up without cells.
    std::vector<Box> rows(below(4), row("", {}));
    for (Box& table_row : rows) {
      // Rows of several cells are often taller than the smaller pages, and break side by side.
      table_row.children.resize(below(2) == 0 ? 1 : below(4));
      for (Box& box : table_row.children) {
        // Both spans run from 0 to 2, so zero spans are tried too.
        const auto span = static_cast<std::uint32_t>(below(3));
        box = {TableCell{span, static_cast<std::uint32_t>(below(3))}, "", children(depth - 1)};
        box.rules = fmt::format("pt:{}", below(3) * 4);
      }
    }
    return table("", std::move(rows));
  }

  std::mt19937 random_;
  bool wild_;
};

// Reads the pages as a person would, and checks that each paragraph goes on where it left off.
class Reader {
 public:
  // Holds one Progress for each node, found by the node's id. The tree is kept by reference and
  // must outlive the reader.
  explicit Reader(const FormattingTree& tree) : tree_(tree), read_(tree.nodes().size()) {}

  // Pages must be read in order, because lines are checked against where the last one ended.
  // Heights add up over the pieces of a node: a leaf of 100 cut into 60 and 40 comes to 100 again.
  void read(const BoxFragment& box) {
    read_[box.node.value].height += box.height;
    for (const Fragment& child : box.children) match(child, [&](const auto& kind) { read(kind); });
  }

  // Must come after the last page. The checks made line by line cannot notice content missing from
  // the end, or a flow that was never shown; the totals here do.
  void expect_all_read() const {
    for (std::uint32_t id = 0; id < read_.size(); ++id) {
      const FormattingNode& node = tree_.node({id});
      if (const auto* leaf = node.as<SizedLeaf>()) {
        // Adding up the pieces of a broken leaf rounds, hence the tolerance.
        EXPECT_NEAR(read_[id].height, leaf->block_size, 1e-9) << "leaf " << id;
      } else if (const auto* flow = node.as<InlineFlow>()) {
        // The first item speaks for the whole flow, as the builders put either text or images in
        // one flow, not both.
        const bool of_images = !flow->items.empty() && std::holds_alternative<ImageItem>(flow->items.front());
        EXPECT_EQ(read_[id].position, of_images ? flow->items.size() : tree_.flow_text({id}).text.size())
            << "flow " << id;
      }
    }
  }

 private:
  struct Progress {
    std::uint32_t lines = 0;
    std::uint32_t position = 0;  // In bytes of text, or in images.
    double height = 0;
  };

  void read(const LineFragment& line) {
    Progress& progress = read_[line.node.value];
    // Indexes run on from page to page, so a line that is repeated, dropped or counted from 0
    // again on a new page fails here.
    EXPECT_EQ(line.index, progress.lines++) << "flow " << line.node.value;
    if (const auto* text = std::get_if<TextFragment>(&line.children().front())) {
      // Compares with the old position and moves to this line's end in one step. After a line for
      // bytes 0 to 10 the next must start at 10; if it starts at 12, that gap fails once and
      // reading goes on from the line's own end.
      EXPECT_EQ(text->start, std::exchange(progress.position, text->end)) << "flow " << line.node.value;
    } else {
      EXPECT_EQ(std::get<ImageFragment>(line.children().front()).item, progress.position++);
    }
  }

  const FormattingTree& tree_;
  std::vector<Progress> read_;
};

// As text, in which a length that is not a number equals itself.
std::string dump(const Scene& scene, const std::vector<BoxFragment>& pages) {
  std::string text;
  for (const BoxFragment& page : pages) text += testing::dump_fragments(scene.tree(), page);
  return text;
}

TEST(Pagination, EndsAndShowsEverythingOnceWhateverTheCacheHolds) {
  FakeInlineContext inline_context;
  BlockFormattingContext long_lived(inline_context);
  // Stops after the first seed that fails. Seeds 0, 4, 8 and so on are wild.
  for (unsigned seed = 0; seed < 400 && !HasFailure(); ++seed) {
    // The scene dies with each turn while long_lived goes on, so what that context remembers of
    // earlier trees must not leak into the pages of a new one.
    const Scene scene(RandomTrees(seed, seed % 4 == 0).root());
    for (const double page_height : {7.0, 35.0, 100.0, 333.3}) {
      SCOPED_TRACE(fmt::format("seed {}, pages of {}", seed, page_height));
      BlockFormattingContext cold(inline_context);
      const auto pages = scene.paginate(cold, page_height);
      // Also fails when paginate gives up at its limit of pages, which is how endless pagination
      // shows.
      ASSERT_TRUE(pages) << pages.error().message;

      Reader reader(scene.tree());
      for (const BoxFragment& page : *pages) reader.read(page);
      reader.expect_all_read();

      BlockFormattingContext tiny(inline_context, 2000);
      // The cold context now starts with what its first run left, long_lived with what earlier
      // trees and page heights left, and tiny with little room to keep anything.
      for (BlockFormattingContext* context : {&cold, &long_lived, &tiny}) {
        const auto again = scene.paginate(*context, page_height).value();
        // Unequal pages may differ just by a length that is not a number, which is unequal to
        // itself. The dumps then decide.
        if (again == *pages) continue;
        EXPECT_EQ(dump(scene, again), dump(scene, *pages));
      }
    }
  }
}

Box nested(int depth, Box (*wrap)(Box)) {
  Box box = lines("", 200);
  for (int i = 0; i < depth; ++i) box = wrap(std::move(box));
  return box;
}

// With no cache to hide it, work that is repeated for each page or each ancestor shows in the count of calls.
TEST(Pagination, DoesNotLayOutOrMeasureAgainForEachPage) {
  // 1000 lines of 10 px fill 100 pages, at the full width of the page. What follows finds no room
  // beside the float and has to wait all that time.
  const Box long_float = block("float:left w:100", {lines("", 1000)});
  const Box two_paragraphs = block("float:left w:100", {lines("", 2), lines("", 2)});
  const Box two_cells = row("", {cell("", {lines("", 2)}), cell("", {lines("", 2)})});
  const struct {
    std::string_view why;
    std::vector<Box> children;
    // An upper limit on layouts and measurements together, not an exact count. The long table has
    // 200 paragraphs, so 450 allows little more than one of each per paragraph. The nested cases
    // have 21 paragraphs; work that doubled at each of the 20 levels would need about a million
    // calls.
    std::size_t most_calls;
  } cases[] = {
      {"a long paragraph", {lines("", 1000)}, 1},
      {"a long table", {table("", std::vector<Box>(100, two_cells))}, 450},
      {"a paragraph that waits", {long_float, lines("", 2)}, 3},
      {"a float that waits", {long_float, two_paragraphs}, 6},
      {"a row that waits", {long_float, table("", {two_cells})}, 8},
      {"a row taller than many pages",
       {table("", {row("", {cell("", {lines("", 1000)}), cell("", {lines("", 500)})})})},
       8},
      {"nested floats", {nested(20, [](Box inner) { return block("float:left", {inner, lines("", 1)}); })}, 100},
      {"nested cells",
       {nested(20, [](Box inner) { return table("", {row("", {cell("", {inner, lines("", 1)})})}); })},
       100},
  };
  for (const auto& [why, children, most_calls] : cases) {
    FakeInlineContext inline_context;
    BlockFormattingContext context(inline_context, 0);
    ASSERT_TRUE(Scene(block("", children)).paginate(context, 100)) << why;
    EXPECT_LE(inline_context.layouts + inline_context.measurements, most_calls) << why;
  }
}

// A page laid out again after other trees goes on with what measuring its own tree found, and measures nothing again.
TEST(Pagination, LaysAPageOutAgainWithTheMeasurementsThatItsTreeKept) {
  // One cell of 300 paragraphs, 3000 px tall, so the first page of 100 px has to leave a break
  // token.
  const Scene chapter(block("", {table("", {row("", {cell("", std::vector<Box>(300, lines("", 1)))})})}));
  const Scene other(block("", {lines("", 30)}));
  FakeInlineContext inline_context;
  BlockFormattingContext context(inline_context, 0);
  // The constraints that Scene::paginate uses for this height, written out here so that a single
  // page can be laid out.
  const LayoutConstraints page{.available_block_size = 100, .fragmentainer_block_size = 100, .inline_size = 100};
  const CancelFlag cancel;
  const auto lay_out_second_page = [&](const BreakToken& start) {
    return context.layout(chapter.tree(), chapter.tree().root(), page, &start, cancel).has_value();
  };

  const LayoutOutcome first = context.layout(chapter.tree(), chapter.tree().root(), page, nullptr, cancel).value();
  ASSERT_TRUE(first.break_token);
  // Taken before the other tree is laid out, since after that the context no longer has them, as
  // the last part of the test shows.
  const std::shared_ptr<Measurements> kept = context.keep_measurements(chapter.tree());
  ASSERT_TRUE(other.paginate(context, 100));
  // Read after the other tree, so that its own measurements do not count against the second page.
  const std::size_t measured = inline_context.measurements;
  context.resume_measurements(kept);
  ASSERT_TRUE(lay_out_second_page(*first.break_token));
  EXPECT_EQ(inline_context.measurements, measured);

  // Without them, the cell is measured whole again.
  ASSERT_TRUE(other.paginate(context, 100));
  ASSERT_TRUE(lay_out_second_page(*first.break_token));
  EXPECT_GE(inline_context.measurements, measured + 300);
}

}  // namespace
}  // namespace vesk::layout::scene
