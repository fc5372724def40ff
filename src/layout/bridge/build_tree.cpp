/*
 * Assembles a chapter's formatting tree from the bottom up: the children are built into a draft,
 * the root is pushed over them, margins are folded through the finished nodes, and the draft is
 * sealed into the tree. The canvas's paint is settled before the children are built, but a body
 * that paints its own background has to wait for the folded margins. The style tables and the
 * draft are shared by reference throughout the build and are moved into the result only at the
 * end.
 */
#include "layout/bridge/build_tree.h"

#include <memory>
#include <optional>
#include <utility>

#include "base/result.h"
#include "layout/bridge/box_paint.h"
#include "layout/bridge/margin_folding.h"
#include "layout/bridge/tree_builder.h"

namespace vesk::layout {
namespace {

constexpr std::string_view kBodyLabel = "chapter body";

bool has_background(const style::InlineFormattingStyle& box) {
  // A declared image counts even if its URL is refused later, so such a root still supplies the
  // canvas.
  return painted_background_color(box.paint) || box.paint.background_image;
}

// The canvas takes the background of the root element, or the body's when the root has none (CSS Backgrounds 3
// §2.11.2). This is the root's style when its background is the canvas's, and nothing when the body's is.
std::optional<style::StyleId> canvas_root_style(const FormattingTreeStyles& tables, source::NodeId body) {
  constexpr source::NodeId kRoot = source::SourceArena::root_element();
  // When the body is itself the root element, its own style already describes the canvas.
  if (body == kRoot) return std::nullopt;
  const std::optional<style::StyleId> root = tables.inline_styles.node_style(kRoot.index);
  return root && has_background(tables.inline_styles[*root]) ? root : std::nullopt;
}

// The canvas's colour fills the paper, and its image lies over the content box.
void plan_canvas_paint(const style::InlineFormattingStyle& canvas, TreeDraft& draft) {
  draft.records.body_background_color = painted_background_color(canvas.paint);
  if (const SharedBoxPaint plan = block_box_paint(canvas).plan; plan && plan->block.background) {
    // The background is recorded only for the sake of an image, since the colour on its own has
    // been stored above.
    if (plan->block.background->image) draft.records.body_background = plan->block.background;
  }
}

// Of the body's box only the background is painted, since the body has no edges on a page.
void note_unpainted_body(const style::InlineFormattingStyle& body, Degradations& degradations) {
  if (body.fragment.border.any([](const style::BorderEdge& edge) { return edge.is_visible(); })) {
    degradations.add("<chapter body> border not painted");
  }
  if (!body.paint.box_shadows.empty()) degradations.add("<chapter body> decoration ignored: box-shadow");
}

// A body under a root that has a background keeps its own, on its own box, inside its margins.
void plan_body_box_paint(const style::InlineFormattingStyle& body, const RootMargins& margins, FormattingNodeId root,
                         TreeDraft& draft) {
  // Called only when the root supplies the canvas. In the other case the body's background is
  // already on the canvas and would be painted a second time.
  const SharedBoxPaint plan = block_box_paint(body).plan;
  if (!plan || !plan->block.background) return;
  BoxPaintPlan background;
  background.block.background = plan->block.background;
  background.block.radius = plan->block.radius;
  // These are the margins that remain after folding, so the fold has to come before this plan.
  background.body_margins = margins;
  draft.records.node_paints.emplace(root, std::make_shared<const BoxPaintPlan>(std::move(background)));
}

publication::EpubResult<ChapterFormattingTree> seal(TreeDraft draft, FormattingNodeId root, FormattingTreeStyles styles,
                                                    style::LengthPercentage top_margin_in_padding = {}) {
  // The nodes and styles leave the draft here, and nothing may be built from them afterwards.
  auto tree = FormattingTree::with_styles(std::move(draft.nodes), root, std::move(styles));
  if (!tree) return publication::epub_error(std::move(tree).error());
  tree->set_strut_styles(std::move(draft.strut_styles));
  tree->set_root_top_margin_in_padding(top_margin_in_padding);
  draft.records.degradations = std::move(draft.degradations).take();
  draft.records.flow_item_sources.shrink_to_fit();
  draft.records.node_tags.shrink_to_fit();
  // The index is made from the finished tree, and before the return statement moves that tree
  // away.
  draft.records.flow_boxes = index_flow_boxes(*tree);
  return ChapterFormattingTree{std::move(draft.records), std::move(*tree)};
}

}  // namespace

publication::EpubResult<ChapterFormattingTree> build_chapter_formatting_tree(
    std::span<const publication::DocumentNode> body_children, source::NodeId body,
    style::LayoutStyleTable layout_styles, style::InlineStyleTable inline_styles,
    const ImageDimensionMap& image_dimensions) {
  FormattingTreeStyles tables{std::move(layout_styles), std::move(inline_styles)};
  TreeDraft draft;
  // `styles` keeps references to `tables` and to the draft's degradations. Both must stay in place
  // until the tree builder is done, which is why `tables` is not handed over before `seal`.
  VESK_TRY(styles, BuilderStyles::over(tables, draft.degradations));
  const style::LayoutStyleId body_layout = styles.layout_style_id(body, kBodyLabel);
  const style::StyleId body_style = styles.inline_style_id(body, kBodyLabel);
  const std::optional<style::StyleId> canvas_root = canvas_root_style(tables, body);
  // If html has a background and body has one too, html's style is used here and body's is painted
  // on its own box below. If only body has one, it is used here and nothing is painted below.
  plan_canvas_paint(styles[canvas_root.value_or(body_style)], draft);
  note_unpainted_body(styles[body_style], draft.degradations);

  VESK_TRY(children, TreeBuilder(draft, styles, image_dimensions).build_children({kBodyLabel, body, body_children}));
  // The root takes the identifiers of its children, so it can be pushed only after they are built.
  const FormattingNodeId root = draft.push_node({BlockContainer{}, body_layout, std::move(children)});
  VESK_TRY(folded, fold_through_collapsing_margins(draft.nodes, root, tables.layout));
  if (canvas_root) plan_body_box_paint(styles[body_style], folded.margins, root, draft);
  return seal(std::move(draft), root, std::move(tables), folded.top_margin_in_padding);
}

ChapterFormattingTree empty_chapter_formatting_tree() {
  FormattingTreeStyles tables;
  TreeDraft draft;
  // The degradation is the only sign to a caller that the chapter is empty for lack of a body, and
  // not because the body had no content.
  draft.degradations.add("chapter has no body source node; rendered empty");
  const style::LayoutStyleId block = tables.layout.intern(style::anonymous_block_style()).value();
  const FormattingNodeId root = draft.push_node({BlockContainer{}, block, {}});
  return seal(std::move(draft), root, std::move(tables)).value();
}

}  // namespace vesk::layout
