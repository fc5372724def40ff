#include "layout/bridge/inline_walker.h"

#include <utility>
#include <vector>

#include "base/result.h"
#include "layout/bridge/baseline_shift.h"
#include "layout/bridge/source_ranges.h"
#include "layout/inline/box_edges.h"

namespace vesk::layout {

using publication::DocumentNode;
using publication::ElementNode;
using publication::EpubResult;

SharedLink link_of(const publication::SharedAttributes& attributes) {
  return attributes && attributes->href ? SharedLink(attributes, &*attributes->href) : nullptr;
}

EpubResult<InlineCollector> InlineWalker::collect(std::span<const DocumentNode> nodes, style::StyleId text_style,
                                                  SharedLink link) {
  InlineCollector collector(std::move(link));
  VESK_CHECK(collect_nodes(nodes, {collector, text_style}));
  return collector;
}

EpubResult<void> InlineWalker::collect_nodes(std::span<const DocumentNode> nodes, const Context& context) {
  for (const DocumentNode& node : nodes) {
    if (const auto* text = node.text()) {
      collect_text(*text, context);
    } else if (const auto* image = node.image()) {
      VESK_CHECK(collect_image(*image, context));
    } else if (const auto* block = node.block()) {
      return publication::epub_error(
          fmt::format("block-level <{}> inside an inline run; anonymous box grouping missed it", block->tag));
    } else {
      const ElementNode& element = *node.element();
      VESK_CHECK(element.tag == "ruby" ? collect_ruby(element, context) : collect_element(element, context));
    }
  }
  return {};
}

void InlineWalker::collect_text(const publication::TextNode& node, const Context& context) {
  if (node.text == "\n") return context.collector.push_line_break(context.style, context.baseline_shift);
  const bool collapse = styles_.collapses_white_space(context.style);
  if (collapse && is_collapsible_space(node.text)) return context.collector.push_space(context.style);

  styles_.check_inline_capabilities(context.style, InlineRole::Text, "text run");
  TextPiece piece{.text = node.text,
                  .style = context.style,
                  .collapse = collapse,
                  .baseline_shift = context.baseline_shift,
                  .source_node = node.source_node,
                  .source_path = &node.source_path};
  // The white space to preserve is that of the source, but locators count in the node's collapsed text.
  std::vector<SourceTextRange> ranges;
  if (!collapse && node.source_text) {
    ranges = ranges_in_collapsed_text(*node.source_text);
    piece.text = *node.source_text;
    piece.ranges_in_node = ranges;
  }
  context.collector.push_text(std::move(piece));
}

EpubResult<void> InlineWalker::collect_element(const ElementNode& element, const Context& outer) {
  if (element.tag == "rt" || element.tag == "rp") {
    draft_.degradations.add("<{}> outside <ruby> rendered as plain text", element.tag);
  }
  if (styles_.is_hidden(element.source_node, element.tag)) return {};
  const style::StyleId own = styles_.inline_style_id(element.source_node, element.tag);
  styles_.check_inline_capabilities(own, InlineRole::Box, element.tag);
  VESK_TRY(decorated, styles_.with_propagated_decoration(outer.style, own));
  const double shift = outer.baseline_shift + resolved_baseline_shift(styles_[decorated], styles_[outer.style]);

  SharedLink outer_link = outer.collector.link();
  if (SharedLink link = link_of(element.attributes)) outer.collector.set_link(std::move(link));
  VESK_CHECK(collect_element_content(element, {outer.collector, decorated, shift}));
  outer.collector.set_link(std::move(outer_link));
  return {};
}

EpubResult<void> InlineWalker::collect_element_content(const ElementNode& element, const Context& context) {
  const style::LayoutStyleId layout_style = styles_.layout_style_id(element.source_node, element.tag);
  const style::LayoutDisplay display = styles_[layout_style].display;
  if (display.outside == style::LayoutDisplayOutside::Inline &&
      display.inside == style::LayoutDisplayInside::FlowRoot) {
    VESK_TRY(is_atomic, collect_inline_block(element, layout_style, context));
    if (is_atomic) return {};
  }
  if (element.children.empty()) {
    context.collector.push_empty_box({context.style, context.baseline_shift}, element.source_node);
    return {};
  }
  const bool takes_room = takes_inline_room(styles_[context.style].fragment);
  if (takes_room) context.collector.open_box(context.style);
  VESK_CHECK(collect_nodes(element.children, context));
  if (takes_room) context.collector.close_box();
  return {};
}

EpubResult<bool> InlineWalker::collect_inline_block(const ElementNode& element, style::LayoutStyleId layout_style,
                                                    const Context& context) {
  if (empty_inline_blocks_.contains(element.source_node.index)) return false;
  VESK_TRY(content, collect(element.children, context.style, context.collector.link()));
  if (!content.has_content()) {
    empty_inline_blocks_.insert(element.source_node.index);
    return false;
  }
  const FormattingNodeId flow = draft_.push_flow(std::move(content), layout_style, context.style, element.source_node);
  context.collector.push_atomic(InlineBlockItem{flow, context.style, layout_style, context.baseline_shift},
                                element.source_node, element.source_path);
  return true;
}

}  // namespace vesk::layout
