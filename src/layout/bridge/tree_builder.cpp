#include "layout/bridge/tree_builder.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "base/result.h"
#include "layout/bridge/list_marker.h"
#include "layout/fragment/flow_rules.h"

namespace vesk::layout {
namespace {

using publication::EpubResult;

constexpr double kDefaultRuleHeight = 2;

// The leading blocks that were lifted out of `wrapper`, with the blank text between them.
DocumentNodes lifted_blocks(DocumentNodes nodes, const publication::InlineWrapperSource& wrapper) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < nodes.size(); ++at) {
    const publication::ElementNode* block = nodes[at].block();
    if (block && block->inline_wrapper && block->inline_wrapper->source_node == wrapper.source_node) {
      count = at + 1;
    } else if (!are_blank(nodes.subspan(at, 1))) {
      break;
    }
  }
  return nodes.first(count);
}

// An inline element that held blocks gets them back when its style makes it a block, or hides it and so them.
bool takes_back_its_blocks(std::optional<style::LayoutDisplay> display) {
  return display && (display->outside == style::LayoutDisplayOutside::Block ||
                     (display->outside == style::LayoutDisplayOutside::None &&
                      display->inside != style::LayoutDisplayInside::Contents));
}

bool is_list(std::string_view tag) { return tag == "ol" || tag == "ul" || tag == "menu" || tag == "dir"; }

double rule_height(const style::LayoutStyle& box, const style::PhysicalSides<style::BorderEdge>& border) {
  if (!border.top.is_visible()) return kDefaultRuleHeight;
  return double{border.top.width.value()} + box.height.as_length().value_or(0) + border.bottom.width.value();
}

}  // namespace

EpubResult<TreeBuilder::Siblings> TreeBuilder::build_children(const BlockSource& parent) {
  VESK_TRY(text_style, styles_.container_text_style(styles_.inline_style_id(parent.node, parent.tag)));
  Siblings children;
  PendingRun run{text_style};
  VESK_CHECK(add_children(parent, text_style, run, children));
  VESK_CHECK(build_inline_run(run, children));
  return children;
}

// The children of a `display: contents` element stand among those of its parent (CSS Display 3 §2.5).
EpubResult<void> TreeBuilder::add_children(const BlockSource& parent, style::StyleId text_style, PendingRun& run,
                                           Siblings& siblings) {
  const DissolvedIndex dissolved(parent);
  for (DocumentNodes rest = parent.children; !rest.empty();) {
    DocumentNodes taken = leading_inline_run(rest);
    if (!taken.empty()) {
      add_inline_nodes(taken, text_style, dissolved, run);
    } else if (const auto* wrapper = parent.wrapper_of(rest.front());
               wrapper && takes_back_its_blocks(styles_.display(wrapper->source_node))) {
      taken = lifted_blocks(rest, *wrapper);
      // A hidden wrapper takes its blocks away with it, and the line it stands in goes on.
      if (!styles_.is_hidden(wrapper->source_node, "a")) {
        VESK_CHECK(build_inline_run(run, siblings));
        VESK_CHECK(build_block({"a", wrapper->source_node, taken}, siblings));
      }
    } else if (taken = leading_rows(rest); !taken.empty()) {
      VESK_CHECK(build_inline_run(run, siblings));
      VESK_CHECK(build_anonymous_table({"table", parent.node, taken}, siblings));
    } else {
      taken = rest.first(1);
      VESK_CHECK(add_block(*rest.front().block(), text_style, run, siblings));
    }
    rest = rest.subspan(taken.size());
  }
  return {};
}

// The rows and groups of rows at the start of `nodes` that stand outside a table, with the blank text between them. A
// `display: contents` element that holds only rows counts among them.
DocumentNodes TreeBuilder::leading_rows(DocumentNodes nodes) const {
  std::size_t count = 0;
  for (std::size_t at = 0; at < nodes.size(); ++at) {
    const publication::ElementNode* block = nodes[at].block();
    if (block && !block->inline_wrapper && is_rows(*block)) {
      count = at + 1;
    } else if (!are_blank(nodes.subspan(at, 1))) {
      break;
    }
  }
  return nodes.first(count);
}

bool TreeBuilder::is_rows(const publication::ElementNode& block) const {
  if (is_row_or_group(styles_.display(block.source_node))) return true;
  if (!styles_.is_contents(block.source_node)) return false;
  const DocumentNodes rows = leading_rows(block.children);
  return !rows.empty() && are_blank(DocumentNodes(block.children).subspan(rows.size()));
}

EpubResult<void> TreeBuilder::add_block(const publication::ElementNode& block, style::StyleId text_style,
                                        PendingRun& run, Siblings& siblings) {
  if (is_hidden_by_wrapper(block)) return {};
  if (styles_.is_contents(block.source_node)) {
    const style::StyleId own = styles_.inline_style_id(block.source_node, block.tag);
    VESK_TRY(contents_style, styles_.contents_text_style(text_style, own));
    return add_children(BlockSource::of(block), contents_style, run, siblings);
  }
  VESK_CHECK(build_inline_run(run, siblings));
  return build_block(BlockSource::of(block), siblings);
}

// Consecutive nodes inside the same dissolved elements share a segment.
void TreeBuilder::add_inline_nodes(DocumentNodes nodes, style::StyleId text_style, const DissolvedIndex& dissolved,
                                   PendingRun& run) const {
  if (dissolved.empty()) {
    run.segments.push_back({nodes, text_style});
    return;
  }
  std::size_t start = 0;
  std::vector<DissolvedWrapper> wrappers = dissolved.around(nodes.front().source_path());
  for (std::size_t at = 1; at <= nodes.size(); ++at) {
    std::vector<DissolvedWrapper> next =
        at < nodes.size() ? dissolved.around(nodes[at].source_path()) : std::vector<DissolvedWrapper>{};
    if (at < nodes.size() && same_wrappers(next, wrappers)) continue;
    run.segments.push_back({nodes.subspan(start, at - start), text_style, std::move(wrappers)});
    wrappers = std::move(next);
    start = at;
  }
}

// A block that was lifted out of a hidden element is hidden with it.
bool TreeBuilder::is_hidden_by_wrapper(const publication::ElementNode& block) {
  if (!block.inline_wrapper) return false;
  return std::ranges::any_of(*block.inline_wrapper->dissolved, [&](const publication::DissolvedInline& wrapper) {
    return styles_.is_hidden(wrapper.source_node, wrapper.tag);
  });
}

EpubResult<void> TreeBuilder::build_inline_run(PendingRun& run, Siblings& siblings) {
  if (run.segments.empty()) return {};
  auto content = inline_walker_.collect(run.segments, current_link_);
  run.segments.clear();
  if (!content) return std::unexpected(std::move(content.error()));
  if (!content->has_content()) return {};
  VESK_TRY(strut, styles_.unindented_style(run.strut_style));
  const FormattingNodeId flow = draft_.push_flow(std::move(*content), styles_.anonymous_block_style(), strut);
  std::get<InlineFlow>(draft_.nodes[flow.value].content).anonymous = true;
  siblings.push_back(flow);
  return {};
}

EpubResult<void> TreeBuilder::build_block(const BlockSource& block, Siblings& siblings) {
  if (styles_.is_hidden(block.node, block.tag)) return {};
  if (styles_.is_contents(block.node)) {
    VESK_TRY(children, build_children(block));
    siblings.insert(siblings.end(), children.begin(), children.end());
    return {};
  }
  const bool is_rule = block.tag == "hr";
  if (const auto display = styles_.display(block.node);
      !is_rule && display && display->inside == style::LayoutDisplayInside::Table) {
    // Authors also use `display: table` to shrink a heading or a figure. Without rows it is an ordinary block.
    const TableOutline outline = outline_table(block, styles_);
    if (outline.has_own_rows) return build_table(block, outline, siblings);
  }
  VESK_TRY(id, is_rule ? build_rule(block) : build_container(block));
  siblings.push_back(id);
  return {};
}

EpubResult<FormattingNodeId> TreeBuilder::build_rule(const BlockSource& rule) {
  const style::LayoutStyleId layout_style = styles_.layout_style_id(rule.node, rule.tag);
  styles_.check_block_capabilities(layout_style, rule.tag);
  const style::InlineFormattingStyle& look = styles_[styles_.inline_style_id(rule.node, rule.tag)];
  const RulePaint paint = rule_paint(look);

  const SizedLeaf leaf{.block_size = rule_height(styles_[layout_style], look.fragment.border), .breakable = false};
  const FormattingNodeId id = draft_.push_node({leaf, layout_style, {}});
  draft_.records.node_paints.emplace(id, paint);
  if (rule.attributes && rule.attributes->id) draft_.records.node_element_ids.emplace(id, *rule.attributes->id);
  return id;
}

EpubResult<FormattingNodeId> TreeBuilder::build_container(const BlockSource& block) {
  const style::LayoutStyleId layout_style = styles_.layout_style_id(block.node, block.tag);
  styles_.check_block_capabilities(layout_style, block.tag);
  const bool holds_items = is_list(block.tag);
  std::optional<std::string> marker = next_list_marker(block, layout_style);
  if (holds_items) list_counters_.emplace_back(block.attributes, count_shown_items(block.children));
  VESK_TRY(box, styles_.decorate(block.node, layout_style, block.tag));

  const SharedLink link = link_of(block.attributes);
  SharedLink outer_link = current_link_;
  if (link) current_link_ = link;
  VESK_TRY(id, build_content(block, box.layout_style));
  current_link_ = std::move(outer_link);
  if (holds_items) list_counters_.pop_back();

  record_element(id, block, std::move(box.paint));
  if (link) draft_.records.node_links.emplace(id, link);
  if (marker) {
    if (holds_nothing_in_flow(id)) {
      VESK_CHECK(add_marker_line(id, block, MarkerLine::InTheFlow));
    } else if (!first_flow(id)) {
      VESK_CHECK(add_marker_line(id, block, MarkerLine::BesideTheBoxes));
    }
    const style::StyleId marker_style = styles_.inline_style_id(block.node, "li marker");
    const bool is_disc = styles_[layout_style].list_style_type == style::ListStyleType::Disc;
    draft_.records.list_markers.emplace(
        id, ListMarkerPaint{
                .text = std::move(*marker), .style = marker_style, .first_flow = first_flow(id), .is_disc = is_disc});
  }
  return id;
}

// A block of inline content alone is its own flow.
EpubResult<FormattingNodeId> TreeBuilder::build_content(const BlockSource& block, style::LayoutStyleId layout_style) {
  if (leading_inline_run(block.children).size() < block.children.size()) {
    VESK_TRY(children, build_children(block));
    return draft_.push_node({BlockContainer{}, layout_style, std::move(children)});
  }
  VESK_TRY(bare_style, styles_.container_text_style(styles_.inline_style_id(block.node, block.tag)));
  VESK_TRY(text_style, styles_.flex_centered_text_style(layout_style, bare_style));
  VESK_TRY(content, inline_walker_.collect(block.children, text_style, current_link_));
  if (!content.has_content()) return draft_.push_node({BlockContainer{}, layout_style, {}});
  return draft_.push_flow(std::move(content), layout_style, text_style);
}

// The items that a reversed list counts down from: those that are shown.
std::uint32_t TreeBuilder::count_shown_items(DocumentNodes children) {
  return static_cast<std::uint32_t>(std::ranges::count_if(children, [&](const publication::DocumentNode& child) {
    const publication::ElementNode* block = child.block();
    return block != nullptr && block->tag == "li" && !styles_.is_hidden(block->source_node, block->tag);
  }));
}

std::optional<std::string> TreeBuilder::next_list_marker(const BlockSource& item, style::LayoutStyleId layout_style) {
  const style::LayoutStyle& box = styles_[layout_style];
  if (!box.display.is_list_item) return std::nullopt;
  return list_marker_text(box.list_style_type,
                          list_counters_.empty() ? kLoneItemOrdinal : list_counters_.back().next(item.attributes));
}

// The lines of a float are not the item's.
std::optional<FormattingNodeId> TreeBuilder::first_flow(FormattingNodeId id) const {
  const FormattingNode& node = draft_.nodes[id.value];
  if (node.is<InlineFlow>()) return id;
  for (const FormattingNodeId child : node.children) {
    if (is_floated(styles_[draft_.nodes[child.value].layout_style])) continue;
    if (const auto flow = first_flow(child)) return flow;
  }
  return std::nullopt;
}

// Nothing but floats and empty boxes: no line, leaf or table, and no box with a height or a vertical padding.
bool TreeBuilder::holds_nothing_in_flow(FormattingNodeId id) const {
  const FormattingNode& node = draft_.nodes[id.value];
  return node.is<BlockContainer>() && std::ranges::all_of(node.children, [&](FormattingNodeId child) {
           const style::LayoutStyle& style = styles_[draft_.nodes[child.value].layout_style];
           if (is_floated(style)) return true;
           const bool sized = style.height.kind != style::PreferredSize::Kind::Auto ||
                              !style.padding.top.value.is_zero() || !style.padding.bottom.value.is_zero();
           return !sized && holds_nothing_in_flow(child);
         });
}

// An item without a line of its own ends in an empty line that brings its marker, as browsers give such an item one.
// In an item that holds nothing in the flow, as one that is empty or holds nothing but floats, the line takes its room
// beside the floats at the item's top. In one of a rule or a sized box, it stands beside them at the item's top.
TreeBuilder::Status TreeBuilder::add_marker_line(FormattingNodeId item, const BlockSource& block, MarkerLine where) {
  VESK_TRY(text_style, styles_.container_text_style(styles_.inline_style_id(block.node, block.tag)));
  VESK_TRY(strut, styles_.unindented_style(text_style));
  InlineCollector line(current_link_);
  line.push_empty_box({strut});
  const FormattingNodeId flow = draft_.push_flow(std::move(line), styles_.anonymous_block_style(), strut);
  auto& content = std::get<InlineFlow>(draft_.nodes[flow.value].content);
  content.anonymous = true;
  content.marker_only = where == MarkerLine::BesideTheBoxes;
  draft_.nodes[item.value].children.push_back(flow);
  return {};
}

void TreeBuilder::record_element(FormattingNodeId id, const BlockSource& element, SharedBoxPaint paint) {
  ChapterRecords& records = draft_.records;
  records.node_tags.set(id, element.tag);
  if (element.attributes && element.attributes->id) records.node_element_ids.emplace(id, *element.attributes->id);
  if (paint) records.node_paints.emplace(id, std::move(paint));
}

}  // namespace vesk::layout
