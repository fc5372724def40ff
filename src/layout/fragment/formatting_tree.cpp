/*
 * Builds the tree that layout reads and answers lookups in it. Nodes and styles are checked first,
 * and only then does the private constructor take them over, compute the fingerprint and join the
 * text of the inline flows into shared buffers. The two setters run later and fold their data into
 * the fingerprint already there, so the order of these calls is part of its value. Lookups of
 * struts and text search or index tables whose order was settled when they were stored.
 */
#include "layout/fragment/formatting_tree.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <fmt/core.h>

#include "base/arithmetic.h"
#include "base/fnv.h"
#include "base/overloaded.h"
#include "base/result.h"

namespace vesk::layout {
namespace {

using Check = std::expected<void, std::string>;

// Stops at the first child whose index is not below the node count: in a table of 3 nodes, child 2
// passes and child 3 fails.
Check check_children(std::span<const FormattingNode> nodes) {
  for (std::size_t index = 0; index < nodes.size(); ++index) {
    for (const FormattingNodeId child : nodes[index].children) {
      if (child.value < nodes.size()) continue;
      return std::unexpected(fmt::format("formatting node {} references dangling child {}", index, child.value));
    }
  }
  return {};
}

// Text and empty boxes carry no layout style; for them the absent result makes the caller skip the
// second table.
std::optional<style::LayoutStyleId> item_layout_style(const InlineItem& item) {
  if (const auto* image = std::get_if<ImageItem>(&item)) return image->layout_style;
  if (const auto* inline_block = std::get_if<InlineBlockItem>(&item)) return inline_block->layout_style;
  return std::nullopt;
}

// Looks each id up once at construction and turns a failed lookup into a message with the node's
// index, the kind of style and the table's own error.
Check check_item_styles(std::size_t node, const InlineItem& item, const FormattingTreeStyles& styles) {
  const auto outside = [&](std::string_view what, const style::StyleTableError& error) {
    return std::unexpected(
        fmt::format("formatting node {} references {} outside the tree's table: {}", node, what, error.message));
  };
  if (const auto found = styles.inline_styles.style(item_style(item)); !found) {
    return outside("an inline style", found.error());
  }
  if (const auto id = item_layout_style(item)) {
    if (const auto found = styles.layout.style(*id); !found) return outside("a layout style", found.error());
  }
  return {};
}

// Serves both the length limit and the reservation of the joined buffer, so it has to count
// exactly what `join_flow_texts` copies: text items and nothing else.
std::size_t text_bytes(const InlineFlow& flow) {
  std::size_t bytes = 0;
  for (const InlineItem& item : flow.items) {
    if (const auto* text = std::get_if<TextItem>(&item)) bytes += text->text.size();
  }
  return bytes;
}

// Every list is fed with its length, so that no two trees give the same bytes.
class Fingerprint {
 public:
  // The fold runs from left to right, so the order of the arguments is part of the hash. Swapping
  // two of them changes the fingerprint.
  template <typename... Values>
  void feed(const Values&... values) {
    (add(values), ...);
  }

  std::uint64_t value() const { return hash_.value(); }

 private:
  template <typename T>
    requires std::is_arithmetic_v<T>
  void add(T number) {
    hash_.add(number);
  }

  template <typename T>
    requires std::is_enum_v<T>
  void add(T kind) {
    // One byte is fed whatever the enum's underlying type, so enumerators must stay below 256 to
    // remain distinct.
    hash_.add(static_cast<std::uint8_t>(kind));
  }

  template <typename T>
  void add(const std::vector<T>& values) {
    add(saturating_cast<std::uint32_t>(values.size()));
    for (const T& element : values) add(element);
  }

  template <typename T>
  void add(const std::optional<T>& optional) {
    // The flag goes in even when there is no value, which keeps an absent number apart from a
    // present zero.
    add(optional.has_value());
    if (optional) add(*optional);
  }

  void add(const FormattingNodeChildren& children) {
    add(saturating_cast<std::uint32_t>(children.size()));
    for (const FormattingNodeId child : children) add(child);
  }

  template <typename T>
  void add(const RareList<T>& values) {
    add(saturating_cast<std::uint32_t>(values.size()));
    for (const T& element : values) add(element);
  }

  template <typename T>
  void add(const HeapOptional<T>& optional) {
    add(optional.has_value());
    if (optional) add(*optional);
  }

  template <typename... Kinds>
  void add(const std::variant<Kinds...>& variant) {
    // The index tells apart kinds that have nothing else to feed: a `BlockContainer` gives only 0
    // and a `TableRow` only 4.
    add(static_cast<std::uint8_t>(variant.index()));
    match(variant, [this](const auto& kind) {
      // Empty kinds have no `add` overload, so the call must be discarded at compile time. The
      // reference is stripped first because `std::is_empty_v` is false for any reference type.
      if constexpr (!std::is_empty_v<std::remove_cvref_t<decltype(kind)>>) this->add(kind);
    });
  }

  // The length marks where a string ends: without it, "ab" then "c" would feed the same bytes as
  // "a" then "bc".
  void add(const std::string& text) {
    add(saturating_cast<std::uint32_t>(text.size()));
    hash_.add_bytes(text);
  }

  void add(FormattingNodeId id) { add(id.value); }
  void add(style::StyleId id) { add(id.index); }
  void add(style::LayoutStyleId id) { add(id.index); }
  void add(Size size) { feed(size.width, size.height); }
  void add(const RubyAnnotation& ruby) { feed(ruby.text, ruby.size_ratio, ruby.align, ruby.base_items); }
  void add(const TextItem& text) {
    feed(text.text, text.style, text.baseline_shift_px, text.ruby_annotation, text.opened_boxes, text.closed_boxes,
         text.in_ruby_base);
  }
  void add(const ImageItem& image) {
    feed(image.src, image.source, image.intrinsic_width, image.intrinsic_height, image.viewport, image.style,
         image.layout_style, image.baseline_shift_px, image.fit_contain, image.align_top, image.object_fit,
         image.has_natural_width, image.has_natural_height, image.has_ratio);
  }
  void add(const InlineBlockItem& block) { feed(block.node, block.style, block.layout_style, block.baseline_shift_px); }
  void add(const EmptyBoxItem& box) { feed(box.style, box.baseline_shift_px); }
  void add(const SizedLeaf& leaf) { feed(leaf.breakable, leaf.block_size); }
  void add(const BidiSpan& span) { feed(span.direction, span.unicode_bidi, span.first_item, span.end_item); }
  void add(const InlineFlow& flow) {
    feed(flow.items);
    if (!flow.bidi_spans.empty()) feed(flow.bidi_spans);
    if (flow.anonymous) feed(flow.anonymous);
    if (flow.marker_only) feed(flow.marker_only);
  }
  void add(const TableCell& cell) { feed(cell.col_span, cell.row_span); }
  void add(const Table& table) { add(table.direction); }
  // Children go in as indices, not by content. That is enough because every node of the table is
  // fed in its turn.
  void add(const FormattingNode& node) { feed(node.layout_style, node.content, node.children); }

  Fnv1a hash_;
};

}  // namespace

// Finds the first bound above `byte` and steps back one. With items "ab", an image and "cd", the
// bounds are 0, 2, 2, 4: byte 2 finds the 4 at index 3 and gives item 2, passing over the image,
// whose bounds are equal. Byte 4 is past the text and gives nothing.
std::optional<std::uint32_t> FlowText::item_at(std::size_t byte) const {
  if (byte >= text.size()) return std::nullopt;
  return static_cast<std::uint32_t>(std::ranges::upper_bound(item_bounds, byte) - item_bounds.begin() - 1);
}

std::expected<FormattingTree, std::string> FormattingTree::with_styles(std::vector<FormattingNode> nodes,
                                                                       FormattingNodeId root,
                                                                       FormattingTreeStyles styles) {
  // This also turns away an empty table, since no index is below zero.
  if (root.value >= nodes.size()) {
    return std::unexpected(fmt::format("formatting tree root {} is out of bounds", root.value));
  }
  VESK_CHECK(check_children(nodes));
  // Summed in 64 bits so that a total beyond the 32-bit limit is seen rather than wrapped.
  std::uint64_t joined_bytes = 0;
  for (std::size_t index = 0; index < nodes.size(); ++index) {
    if (const auto* flow = nodes[index].as<InlineFlow>()) {
      for (const InlineItem& item : flow->items) VESK_CHECK(check_item_styles(index, item, styles));
      joined_bytes += text_bytes(*flow);
    }
  }
  // The joined text is counted in 32 bits.
  if (joined_bytes > std::numeric_limits<std::uint32_t>::max()) {
    return std::unexpected(fmt::format("formatting tree text of {} bytes is too long", joined_bytes));
  }
  return FormattingTree(std::move(nodes), root, std::move(styles));
}

FormattingTree::FormattingTree(std::vector<FormattingNode> nodes, FormattingNodeId root, FormattingTreeStyles styles)
    : nodes_(std::move(nodes)), root_(root), styles_(std::move(styles)) {
  // The table never grows after this point, so spare capacity would only be held for the tree's
  // lifetime.
  nodes_.shrink_to_fit();
  Fingerprint fingerprint;
  // The style tables are represented by their own fingerprints, so equal ids that lead to
  // different styles still count as a difference.
  fingerprint.feed(root_, nodes_, styles_.layout.fingerprint(), styles_.inline_styles.fingerprint());
  fingerprint_ = fingerprint.value();
  join_flow_texts();
}

// The check looks for neighbours that do not strictly ascend, so both 5, 3 and 3, 3 are refused.
// `strut_style` relies on this order for its binary search.
void FormattingTree::set_strut_styles(StrutStyles strut_styles) {
  invariant(std::ranges::adjacent_find(strut_styles, std::ranges::greater_equal{}, &StrutStyles::value_type::first) ==
                strut_styles.end(),
            "strut styles are in the order of their nodes");
  strut_styles_ = std::move(strut_styles);
  Fingerprint fingerprint;
  fingerprint.feed(fingerprint_);
  for (const auto& [id, strut] : strut_styles_) fingerprint.feed(id, strut);
  fingerprint_ = fingerprint.value();
}

// A zero margin leaves the fingerprint as it was, so a tree given one matches a tree for which
// this was never called.
void FormattingTree::set_root_top_margin_in_padding(style::LengthPercentage margin) {
  root_top_margin_in_padding_ = margin;
  if (margin.is_zero()) return;
  Fingerprint fingerprint;
  fingerprint.feed(fingerprint_);
  fingerprint.feed(margin.kind(), margin.length(), margin.percentage());
  fingerprint_ = fingerprint.value();
}

// The search lands on the first id that is not less than the one asked for, which may belong to a
// later flow; hence the comparison before the style is returned.
std::optional<style::StyleId> FormattingTree::strut_style(FormattingNodeId id) const {
  const auto found = std::ranges::lower_bound(strut_styles_, id, {}, &StrutStyles::value_type::first);
  return found == strut_styles_.end() || found->first != id ? std::nullopt : std::optional(found->second);
}

// A node's share ends where the next one's begins, and the extra last entry serves the final node.
// Other kinds of node have equal starts and so get empty views. The views point into the tree's
// buffers and must not outlive them.
FlowText FormattingTree::flow_text(FormattingNodeId id) const {
  invariant(contains(id), "node id is inside its tree");
  const FlowStart start = flow_starts_[id.value];
  const FlowStart end = flow_starts_[id.value + 1];
  return {std::string_view(text_.data() + start.text, end.text - start.text),
          std::span(item_bounds_).subspan(start.bounds, end.bounds - start.bounds)};
}

// Measures first, then fills. For a flow of "ab" and an image, a block, and a flow of "c", the
// text is "abc", the bounds are 0, 2, 2, 0, 1, and the starts are (0, 0), (2, 3), (2, 3) and (3,
// 5).
void FormattingTree::join_flow_texts() {
  const auto flow_start = [this] {
    return FlowStart{static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(item_bounds_.size())};
  };
  std::size_t joined_bytes = 0;
  std::size_t bounds = 0;
  for (const FormattingNode& node : nodes_) {
    if (const auto* flow = node.as<InlineFlow>()) {
      joined_bytes += text_bytes(*flow);
      bounds += flow->items.size() + 1;
    }
  }
  text_.reserve(joined_bytes);
  item_bounds_.reserve(bounds);
  flow_starts_.reserve(nodes_.size() + 1);
  for (const FormattingNode& node : nodes_) {
    const std::size_t start = text_.size();
    // Comes before the test for a flow, so that every node has an entry and a node's id can index
    // the table directly.
    flow_starts_.push_back(flow_start());
    const auto* flow = node.as<InlineFlow>();
    if (!flow) continue;
    // Bounds count from the flow's own start, not from that of the joined text.
    item_bounds_.push_back(0);
    for (const InlineItem& item : flow->items) {
      if (const auto* text = std::get_if<TextItem>(&item)) {
        text_.insert(text_.end(), text->text.begin(), text->text.end());
      }
      // Pushed for items without text too: they repeat the previous bound, which keeps item
      // numbers and bounds in step.
      item_bounds_.push_back(saturating_cast<std::uint32_t>(text_.size() - start));
    }
  }
  flow_starts_.push_back(flow_start());
}

}  // namespace vesk::layout
