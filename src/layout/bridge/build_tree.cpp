#include "layout/bridge/build_tree.h"

#include <utility>

#include "base/result.h"
#include "layout/bridge/box_paint.h"
#include "layout/bridge/margin_folding.h"
#include "layout/bridge/tree_builder.h"

namespace vesk::layout {
namespace {

constexpr std::string_view kBodyLabel = "chapter body";

// The body's background is the page's. The rest of its box is not painted, since the body has no edges on a page.
void plan_body_paint(const style::InlineFormattingStyle& body, TreeDraft& draft) {
  draft.records.body_background_color = painted_background_color(body.paint);
  if (const SharedBoxPaint plan = block_box_paint(body).plan; plan && plan->block.background) {
    if (plan->block.background->image) draft.records.body_background = plan->block.background;
  }
  if (body.fragment.border.any([](const style::BorderEdge& edge) { return edge.is_visible(); })) {
    draft.degradations.add("<chapter body> border not painted");
  }
  if (!body.paint.box_shadows.empty()) draft.degradations.add("<chapter body> decoration ignored: box-shadow");
}

publication::EpubResult<ChapterFormattingTree> seal(TreeDraft draft, FormattingNodeId root,
                                                    FormattingTreeStyles styles) {
  auto tree = FormattingTree::with_styles(std::move(draft.nodes), root, std::move(styles));
  if (!tree) return publication::epub_error(std::move(tree).error());
  tree->set_strut_styles(std::move(draft.strut_styles));
  draft.records.degradations = std::move(draft.degradations).take();
  return ChapterFormattingTree{std::move(draft.records), std::move(*tree)};
}

}  // namespace

publication::EpubResult<ChapterFormattingTree> build_chapter_formatting_tree(
    std::span<const publication::DocumentNode> body_children, source::NodeId body,
    style::LayoutStyleTable layout_styles, style::InlineStyleTable inline_styles,
    const ImageDimensionMap& image_dimensions) {
  FormattingTreeStyles tables{std::move(layout_styles), std::move(inline_styles)};
  TreeDraft draft;
  VESK_TRY(styles, BuilderStyles::over(tables, draft.degradations));
  const style::LayoutStyleId body_layout = styles.layout_style_id(body, kBodyLabel);
  plan_body_paint(styles[styles.inline_style_id(body, kBodyLabel)], draft);

  VESK_TRY(children, TreeBuilder(draft, styles, image_dimensions).build_children({kBodyLabel, body, body_children}));
  const FormattingNodeId root = draft.push_node({BlockContainer{}, body_layout, std::move(children)}, body);
  VESK_CHECK(fold_through_collapsing_margins(draft.nodes, root, tables.layout));
  return seal(std::move(draft), root, std::move(tables));
}

ChapterFormattingTree empty_chapter_formatting_tree() {
  FormattingTreeStyles tables;
  TreeDraft draft;
  draft.degradations.add("chapter has no body source node; rendered empty");
  const style::LayoutStyleId block = tables.layout.intern(style::anonymous_block_style()).value();
  const FormattingNodeId root = draft.push_node({BlockContainer{}, block, {}}, std::nullopt);
  return seal(std::move(draft), root, std::move(tables)).value();
}

}  // namespace vesk::layout
