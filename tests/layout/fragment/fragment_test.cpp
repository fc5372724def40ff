/*
 * Checks how a formatting tree validates its ids, follows its content with a fingerprint and joins
 * its text, how a line hands back the clusters of its texts, and how the layout cache keys, evicts
 * and forgets. The trees come from make_tree, which gives them the smallest style tables that
 * work. For the cache, the fixture is itself the formatting context: the cache calls back into it
 * on a miss, and counting those calls tells hits from misses.
 */
#include <functional>
#include <set>

#include <gmock/gmock.h>

#include "layout/fragment/formatting_tree.h"
#include "layout/fragment/fragment_cache.h"
#include "support/fragment_dump.h"

namespace vesk::layout {
namespace {

using ::testing::ElementsAre;
using Nodes = std::vector<FormattingNode>;

// Interns one layout style and one inline style, so 0 is the only valid id in either table and ids
// such as 3 or 4 are sure to dangle. The result stays an expected, so that a test can read the
// error.
std::expected<FormattingTree, std::string> make_tree(Nodes nodes, std::uint32_t root = 0,
                                                     const style::LayoutStyle& layout = {}) {
  FormattingTreeStyles styles;
  EXPECT_TRUE(styles.layout.intern(layout));
  EXPECT_TRUE(styles.inline_styles.intern({}));
  return FormattingTree::with_styles(std::move(nodes), {root}, std::move(styles));
}

FormattingNode flow(std::vector<InlineItem> items) { return {InlineFlow{std::move(items)}}; }

TEST(FormattingTree, ReportsTheFirstIdOutsideItsTable) {
  const FormattingNode bad_text = flow({TextItem{.style = {3}}});
  EXPECT_EQ(make_tree({{}}, 1).error(), "formatting tree root 1 is out of bounds");
  // Node 0 has a bad style id here and node 1 a bad child, yet the child is what gets reported:
  // dangling children come before styles, even those of an earlier node.
  EXPECT_EQ(make_tree({bad_text, {.children = {{2}}}}).error(), "formatting node 1 references dangling child 2");
  // Both ids of the image are bad, and the inline style is reported ahead of the layout style.
  EXPECT_EQ(make_tree({flow({ImageItem{.style = {3}, .layout_style = {4}}})}).error(),
            "formatting node 0 references an inline style outside the tree's table: "
            "style id 3 is outside 1 interned styles");
  EXPECT_EQ(make_tree({{}, flow({InlineBlockItem{.layout_style = {4}}})}).error(),
            "formatting node 1 references a layout style outside the tree's table: "
            "layout style id 4 is outside 1 interned styles");
}

TEST(FormattingTree, FingerprintFollowsTheContent) {
  // Neighbouring rows differ in one respect, such as a flag, a shift or where the text is split:
  // "ab" in one item must not look like "a" and "b" in two.
  const Nodes different[] = {
      {{}},
      {{Table{}}},
      {{Table{style::Direction::Rtl}}},
      {{TableCell{1}}},
      {{TableCell{2}}},
      {{SizedLeaf{1, false}}},
      {{SizedLeaf{1, true}}},
      {flow({})},
      {flow({TextItem{"ab"}})},
      {flow({TextItem{"a"}, TextItem{"b"}})},
      {flow({TextItem{.text = "ab", .baseline_shift_px = 1}})},
      {flow({TextItem{.text = "ab", .ruby_annotation = RubyAnnotation{"c"}}})},
      {flow({TextItem{.text = "ab", .ruby_annotation = RubyAnnotation{.text = "c", .align = RubyAlign::Start}}})},
      {flow({ImageItem{}})},
      {flow({ImageItem{.viewport = Size{}}})},
  };
  std::set<std::uint64_t> seen;
  for (const Nodes& nodes : different) {
    const std::uint64_t fingerprint = make_tree(nodes)->fingerprint();
    // A second tree built from equal nodes must agree, so the fingerprint cannot depend on
    // addresses.
    EXPECT_EQ(fingerprint, make_tree(nodes)->fingerprint());
    // The insertion fails if an earlier tree had the same fingerprint, so each row is compared
    // with all those before it.
    EXPECT_TRUE(seen.insert(fingerprint).second) << "tree " << seen.size();
  }
  // The nodes equal the first row's and only the interned layout style differs, so the style table
  // has to count too.
  EXPECT_FALSE(seen.contains(make_tree({{}}, 0, {.clear = style::Clear::Both})->fingerprint()));

  FormattingTree tree = *make_tree({flow({}), {}});
  const std::uint64_t before = tree.fingerprint();
  // Maps node 0 to inline style 0. Struts are set after the tree is built, so the fingerprint has
  // to change with them; a node without an entry has no strut style.
  tree.set_strut_styles({{{0}, {0}}});
  EXPECT_NE(tree.fingerprint(), before);
  EXPECT_EQ(tree.strut_style({0}), style::StyleId{0});
  EXPECT_EQ(tree.strut_style({1}), std::nullopt);
}

TEST(FormattingTree, JoinsTheTextOfEachFlow) {
  const auto tree = make_tree({flow({TextItem{"x"}}), {}, flow({TextItem{"ab"}, ImageItem{}, TextItem{"c"}})});
  // A node that is not a flow gives empty text, not an error.
  EXPECT_EQ(tree->flow_text({1}).text, "");
  const FlowText text = tree->flow_text({2});
  EXPECT_EQ(text.text, "abc");
  // Item i covers the bytes from bound i up to bound i + 1. The image covers 2 to 2, which is
  // nothing, so offset 2 belongs to item 2, the "c". Offset 3 is the end of the text and belongs
  // to no item.
  EXPECT_THAT(text.item_bounds, ElementsAre(0, 2, 2, 3));
  EXPECT_EQ(text.item_at(1), 0U);
  EXPECT_EQ(text.item_at(2), 2U);
  EXPECT_EQ(text.item_at(3), std::nullopt);
}

TEST(LineFragment, FindsTheClustersAndDetailsOfEachText) {
  LineContent content;
  TextFragment base{.end = 2};
  TextFragment plain{.x = 20, .start = 2, .end = 3};
  content.set_clusters(base, std::vector<ClusterPosition>{{0, 0}, {10, 1}});
  content.set_details(base, {.ruby_gap = 4});
  content.set_clusters(plain, std::vector<ClusterPosition>{{0, 2}});
  content.set_details(plain, {});
  // The fragments are copied in only after the setters have been given them, so whatever a setter
  // records in a fragment reaches its copy.
  content.children = {base, plain, ImageFragment{.x = 30.5}};
  const LineFragment line{.width = 40, .height = 10, .content = std::make_shared<LineContent>(content)};

  EXPECT_THAT(line.clusters(plain), ElementsAre(ClusterPosition{0, 2}));
  EXPECT_EQ(line.details(base).ruby_gap, 4);
  EXPECT_EQ(line.details(plain).ruby_gap, 0);
  // A text fragment holds only a byte range: 0 to 2 of "abc" is dumped as "ab", and 2 to 3 as "c".
  EXPECT_EQ(testing::dump_fragments(*make_tree({flow({TextItem{"abc"}})}), {.width = 50, .children = {line}}),
            "flow#0 0,0 50x0\n  line 0,0 40x10: \"ab\"@0 \"c\"@20 image@30.5\n");
}

TEST(LayoutError, DebugForm) {
  EXPECT_EQ(debug_form(LayoutError::cancelled()), "Cancelled");
  EXPECT_EQ(debug_form(LayoutError::invalid("a \"b\"")), R"(Invalid("a \"b\""))");
}

// Node 0 fails, node 1 is huge and every other is an empty box.
class FragmentCacheTest : public ::testing::Test, public FormattingContext {
 protected:
  // The node id is never looked up in the tree, so tests may use ids that the one-node tree_ does
  // not have.
  LayoutResult<LayoutOutcome> layout(const FormattingTree&, FormattingNodeId node, const LayoutConstraints&,
                                     const BreakToken*, const CancelFlag&) override {
    ++calls_;
    if (node.value == 0) return invalid_layout("no");
    return LayoutOutcome{{.children = std::vector<Fragment>(node.value == 1 ? 1000 : 0)}};
  }

  LayoutResult<IntrinsicInlineSizes> intrinsic_inline_sizes(const FormattingTree&, FormattingNodeId) override {
    return {};
  }

  // True if the cache answered without calling layout. It also checks that the failure of node 0,
  // and only that, comes through the cache.
  bool hits(FragmentCache& cache, std::uint32_t node, const LayoutConstraints& constraints = {}) {
    const int before = calls_;
    EXPECT_EQ(cache.layout(*this, tree_, {node}, constraints, {}).has_value(), node != 0);
    return calls_ == before;
  }

  FormattingTree tree_ = *make_tree({{}});
  int calls_ = 0;
};

TEST_F(FragmentCacheTest, KeysOnTheTreeAndEveryConstraint) {
  // A limit of 0 must not be taken for no limit, so the optional sizes appear as absent and as 0.
  // The float intrusions differ from a neighbour in a single number.
  const LayoutConstraints different[] = {
      {},
      {.inline_size = 1},
      {.available_block_size = 0},
      {.fragmentainer_block_size = 0},
      {.fragmentainer_block_size = 1},
      {.fixed_block_size = 0},
      {.fixed_block_size = 1},
      {.float_intrusion = FloatIntrusion{1, 0, 0}},
      {.float_intrusion = FloatIntrusion{1, 1, 0}},
      {.float_intrusion = FloatIntrusion{1, 1, 1}},
      {.float_intrusion = FloatIntrusion{0, 1, 1}},
  };
  FragmentCache cache;
  // The first pass must miss throughout, which shows that no two rows share a key; the second must
  // hit throughout, which shows that each was kept.
  for (const auto& constraints : different) EXPECT_FALSE(hits(cache, 2, constraints));
  for (const auto& constraints : different) EXPECT_TRUE(hits(cache, 2, constraints));
  // The same node id and constraints in a tree with one node more must miss.
  tree_ = *make_tree({{}, {}});
  EXPECT_FALSE(hits(cache, 2));
}

TEST_F(FragmentCacheTest, EvictsTheLeastRecentlyUsed) {
  // Measures what one small result costs, so that the cache below has room for exactly two.
  FragmentCache roomy;
  hits(roomy, 2);
  FragmentCache cache(2 * roomy.used_bytes());
  // The second request for 2 is a hit and makes 3 the oldest, so 4 pushes out 3.
  for (const std::uint32_t node : {2U, 3U, 2U, 4U}) hits(cache, node);
  EXPECT_FALSE(hits(cache, 1));
  EXPECT_TRUE(hits(cache, 1)) << "the latest oversized result is kept aside, and evicts nothing";
  // The oversized result is not counted in the bytes used.
  EXPECT_EQ(cache.used_bytes(), 2 * roomy.used_bytes());
  EXPECT_TRUE(hits(cache, 2));
  EXPECT_TRUE(hits(cache, 4));
  // Asked for last, because this miss stores 3 again and would push out another entry.
  EXPECT_FALSE(hits(cache, 3));
}

TEST_F(FragmentCacheTest, ForgetsFailuresAndWhatIsCleared) {
  FragmentCache cache(1000);
  for (const std::uint32_t node : {0U, 1U, 2U}) hits(cache, node);
  // A failure is not stored, so node 0 is laid out again.
  EXPECT_FALSE(hits(cache, 0));
  cache.clear();
  EXPECT_EQ(cache.used_bytes(), 0U);
  // Clearing also drops the oversized result that was kept aside.
  EXPECT_FALSE(hits(cache, 1));
  EXPECT_FALSE(hits(cache, 2));
}

}  // namespace
}  // namespace vesk::layout
