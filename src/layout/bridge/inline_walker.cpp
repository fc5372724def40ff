/*
 * Walks document nodes depth first and pushes what it finds into an InlineCollector. Style,
 * baseline shift and link are handed down: the first two in a Context made anew for each element,
 * the link as state of the collector, which is set on entry and put back on exit. An inline-block
 * is collected into a collector of its own, stored in the draft as a flow, and stands in the outer
 * flow as one item. Degradations and paints are recorded in the draft along the way.
 */
#include "layout/bridge/inline_walker.h"

#include <utility>
#include <vector>

#include "base/result.h"
#include "layout/bridge/baseline_shift.h"
#include "layout/bridge/source_ranges.h"
#include "layout/inline/box_edges.h"
#include "render/run_paint.h"

namespace vesk::layout {

using publication::DocumentNode;
using publication::ElementNode;
using publication::EpubResult;

// The pointer aims at the href but shares ownership of the whole attributes, so the string is not
// copied and lives as long as any item refers to it.
SharedLink link_of(const publication::SharedAttributes& attributes) {
  return attributes && attributes->href ? SharedLink(attributes, &*attributes->href) : nullptr;
}

EpubResult<InlineCollector> InlineWalker::collect(std::span<const DocumentNode> nodes, style::StyleId text_style,
                                                  SharedLink link) {
  InlineCollector collector(std::move(link));
  VESK_CHECK(collect_nodes(nodes, {collector, text_style}));
  return collector;
}

// All segments go into one collector, so white space collapses across their borders as within a
// single list.
EpubResult<InlineCollector> InlineWalker::collect(std::span<const InlineSegment> segments, SharedLink link) {
  InlineCollector collector(std::move(link));
  for (const InlineSegment& segment : segments) VESK_CHECK(collect_segment(segment, {collector, segment.text_style}));
  return collector;
}

// The wrappers are entered as their elements would have been, had they not dissolved.
EpubResult<void> InlineWalker::collect_segment(const InlineSegment& segment, const Context& outer) {
  SharedLink outer_link = outer.collector.link();
  style::StyleId style = outer.style;
  double shift = outer.baseline_shift;
  for (const DissolvedWrapper& wrapper : segment.wrappers) {
    // The context holds a copy of the shift as it was, while enter_dissolved adds the wrapper's
    // own to `shift`, so shifts add up from the outermost wrapper inwards.
    VESK_TRY(entered, enter_dissolved(wrapper, {outer.collector, style, shift}, shift));
    if (!entered) {
      // One hidden wrapper hides the whole segment. The link must still be put back, since an
      // outer wrapper may have set it and the next segment uses the same collector.
      outer.collector.set_link(std::move(outer_link));
      return {};
    }
    style = *entered;
    // Wrappers come outermost first, so the innermost href wins.
    if (wrapper->href) outer.collector.set_link(wrapper->href);
  }
  VESK_CHECK(collect_nodes(segment.nodes, {outer.collector, style, shift}));
  outer.collector.set_link(std::move(outer_link));
  return {};
}

EpubResult<std::optional<style::StyleId>> InlineWalker::enter_dissolved(const DissolvedWrapper& wrapper,
                                                                        const Context& outer, double& shift) {
  const source::NodeId node = wrapper->source_node;
  const std::string_view tag = wrapper->tag;
  if (styles_.is_hidden(node, tag)) return std::nullopt;
  const style::StyleId own = styles_.inline_style_id(node, tag);
  // Neither this case nor the block below touches `shift`: only a wrapper that stands as an inline
  // box raises its text.
  if (styles_.is_contents(node)) return styles_.contents_text_style(outer.style, own);
  if (const auto display = styles_.display(node); display && display->outside == style::LayoutDisplayOutside::Block) {
    // Its blocks were given back to its box, which the text beside them is not in.
    VESK_TRY(text_style, styles_.container_text_style(own));
    return styles_.with_propagated_decoration(outer.style, text_style);
  }
  styles_.check_inline_capabilities(own, InlineRole::Box, tag);
  VESK_TRY(decorated, styles_.with_propagated_decoration(outer.style, own));
  shift += resolved_baseline_shift(styles_[decorated], styles_[outer.style]);
  return decorated;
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
      // This is asked before the tag, so a `ruby` that makes no box is not laid out as ruby; its
      // children are read as if they stood in its parent.
      if (styles_.is_contents(element.source_node)) {
        VESK_CHECK(collect_contents(element, context));
      } else {
        VESK_CHECK(element.tag == "ruby" && !in_ruby_base_ ? collect_ruby(element, context)
                                                           : collect_element(element, context));
      }
    }
  }
  return {};
}

void InlineWalker::collect_text(const publication::TextNode& node, const Context& context) {
  // A text of just "\n" is a forced line break. It must be caught before the white space test
  // below, which would accept it too and turn it into a mere space.
  if (node.text == "\n") return context.collector.push_line_break(context.style, context.baseline_shift);
  const bool collapse = styles_.collapses_white_space(context.style);
  // White space alone is only owed, and so vanishes at the start or end of a line. Where the style
  // preserves it, it goes on as ordinary text.
  if (collapse && is_collapsible_space(node.text)) return context.collector.push_space(context.style);

  styles_.check_inline_capabilities(context.style, InlineRole::Text, "text run");
  TextPiece piece{.text = node.text,
                  .style = context.style,
                  .collapse = collapse,
                  .baseline_shift = context.baseline_shift,
                  .source_path = &node.source_path};
  // The white space to preserve is that of the source, but locators count in the node's collapsed text.
  std::vector<SourceTextRange> ranges;
  if (!collapse && node.source_text) {
    ranges = ranges_in_collapsed_text(*node.source_text);
    piece.text = *node.source_text;
    // The piece only borrows `ranges`, which therefore has to be declared outside this block and
    // outlive the push.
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
  // The element's shift is taken against its parent's style and added to the parent's, so nested
  // raised elements climb step by step.
  const double shift = outer.baseline_shift + resolved_baseline_shift(styles_[decorated], styles_[outer.style]);

  SharedLink outer_link = outer.collector.link();
  // An element without an href leaves the link alone, so text in an `em` within an `a` still
  // belongs to that `a`.
  if (SharedLink link = link_of(element.attributes)) outer.collector.set_link(std::move(link));
  VESK_CHECK(collect_element_content(element, {outer.collector, decorated, shift}));
  outer.collector.set_link(std::move(outer_link));
  return {};
}

// The element makes no box: its content stands in the line as its parent's would (CSS Display 3 §2.5).
EpubResult<void> InlineWalker::collect_contents(const ElementNode& element, const Context& outer) {
  const style::StyleId own = styles_.inline_style_id(element.source_node, element.tag);
  VESK_TRY(style, styles_.contents_text_style(outer.style, own));
  SharedLink outer_link = outer.collector.link();
  if (SharedLink link = link_of(element.attributes)) outer.collector.set_link(std::move(link));
  // The shift is passed on unchanged: without a box, the element has no baseline of its own to
  // raise.
  VESK_CHECK(collect_nodes(element.children, {outer.collector, style, outer.baseline_shift}));
  outer.collector.set_link(std::move(outer_link));
  return {};
}

EpubResult<void> InlineWalker::collect_element_content(const ElementNode& element, const Context& context) {
  const style::LayoutStyleId layout_style = styles_.layout_style_id(element.source_node, element.tag);
  const style::LayoutDisplay display = styles_[layout_style].display;
  if (display.outside == style::LayoutDisplayOutside::Inline &&
      display.inside == style::LayoutDisplayInside::FlowRoot) {
    VESK_TRY(is_atomic, collect_inline_block(element, layout_style, context));
    // A false result means that nothing was pushed here. The element is then walked below as a
    // plain inline one, so that its empty boxes still reach this flow.
    if (is_atomic) return {};
  }
  if (element.children.empty()) {
    // No text will come to carry the element's edges, so an item of its own stands for it. A box
    // opened here would be dropped again on closing.
    context.collector.push_empty_box({context.style, context.baseline_shift});
    return {};
  }
  // Its box is painted once around all that it holds on a line, even where it takes no room there.
  const style::InlineFormattingStyle& style = styles_[context.style];
  const bool has_box = takes_inline_room(style.fragment) || render::paints_inline_box(style);
  const bool sets_direction = style.unicode_bidi != style::UnicodeBidi::Normal;
  // The span is opened outside the box and closed after it. An element may have either, both or
  // neither, so each close has to repeat the condition of its open.
  if (sets_direction) context.collector.open_bidi_span(style.direction, style.unicode_bidi);
  if (has_box) context.collector.open_box(context.style);
  VESK_CHECK(collect_nodes(element.children, context));
  if (has_box) context.collector.close_box();
  if (sets_direction) context.collector.close_bidi_span();
  return {};
}

EpubResult<bool> InlineWalker::collect_inline_block(const ElementNode& element, style::LayoutStyleId layout_style,
                                                    const Context& context) {
  if (empty_inline_blocks_.contains(element.source_node.index)) return false;
  // Its box is painted once around all of its lines, so the text directly in it paints none of its own.
  VESK_TRY(text_style, styles_.container_text_style(context.style));
  // The content gets a fresh collector, so spaces at its edges do not collapse with those around
  // the inline-block. It still starts inside the surrounding link.
  VESK_TRY(content, collect(element.children, text_style, context.collector.link()));
  // An empty one still takes its room when its style gives it a size.
  const style::LayoutStyle& sized = styles_[layout_style];
  // Empty boxes do not count as content. Either a width or a height is enough to keep the box.
  if (!content.has_content() && !sized.width.as_value() && !sized.height.as_value()) {
    empty_inline_blocks_.insert(element.source_node.index);
    return false;
  }
  // Its border takes room beside its padding.
  VESK_TRY(box, styles_.decorate(element.source_node, layout_style, element.tag));
  // The inner flow must be pushed first, because its id is the key for the paint and what the item
  // refers to. The content is moved out here and cannot be used afterwards.
  const FormattingNodeId flow = draft_.push_flow(std::move(content), box.layout_style, context.style);
  if (box.paint) draft_.records.node_paints.emplace(flow, std::move(box.paint));
  // The item goes into the outer collector and carries the shift of the whole box; the text inside
  // was collected from a shift of zero.
  context.collector.push_atomic(InlineBlockItem{flow, context.style, box.layout_style, context.baseline_shift},
                                element.source_path);
  return true;
}

}  // namespace vesk::layout
