// What layout produces: boxes that hold boxes and lines, and lines that hold text, images and inline-blocks.
// Lengths are CSS px, and a position is relative to the top-left corner of the fragment that holds it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include <absl/container/inlined_vector.h>

#include "base/geometry.h"
#include "layout/fragment/node_id.h"

namespace vesk::layout {

struct BoxFragment;
struct LineContent;

// Where a cluster of a text fragment begins: `x` from the fragment's x, `byte_offset` in the flow's text.
struct ClusterPosition {
  double x = 0;
  std::uint32_t byte_offset = 0;

  bool operator==(const ClusterPosition&) const = default;
};

// The extent of an inline box around its baseline, and the insets of its edges.
struct InlineBoxMetrics {
  double ascent = 0;
  double descent = 0;
  double top_inset = 0;
  double bottom_inset = 0;

  bool operator==(const InlineBoxMetrics&) const = default;
};

// The extent of a run's glyphs around their baseline.
struct ContentMetrics {
  double ascent = 0;
  double descent = 0;

  bool operator==(const ContentMetrics&) const = default;
};

// The measures that nearly all text goes without, kept apart so that a text fragment stays small.
struct TextDetails {
  std::optional<InlineBoxMetrics> box_metrics;
  std::optional<ContentMetrics> content_metrics;
  double ruby_gap = 0;            // Letter spacing that spreads a ruby base under its annotation.
  double ruby_spread_before = 0;  // How far the annotation may reach before the base,
  double ruby_spread_after = 0;   // and after it.
  double leading_trim = 0;        // Blank space cut from the front of opening punctuation.
  double glyph_offset = 0;        // Added to the x of every cluster.

  bool operator==(const TextDetails&) const = default;
};

// A piece of one text item, often a single word. It owns no memory: its clusters and details lie in its line.
// A grapheme is drawn whole by the piece that holds its first character: when its other characters lie in pieces of
// other items, as an accent styled apart from its letter does, their clusters are that piece's, past its `end`, and
// a piece that holds nothing but such characters has no clusters of its own.
struct TextFragment {
  static constexpr std::uint32_t kNoDetails = UINT32_MAX;

  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  double cluster_extra = 0;  // The advance that justification adds to each cluster.
  std::uint32_t item = 0;    // Index of the text item in its flow.
  std::uint32_t start = 0;   // Byte range in the flow's text.
  std::uint32_t end = 0;
  std::uint32_t first_cluster = 0;  // Range in `LineContent::clusters`.
  std::uint32_t cluster_count = 0;
  std::uint32_t details_index = kNoDetails;  // In `LineContent::details`.
  bool snap_glyphs = false;                  // Painting floors each cluster's x to 1/64 px.
  // Its text was shaped together with the text before it, or after it, so their letters may join.
  bool shaped_with_previous = false;
  bool shaped_with_next = false;

  bool operator==(const TextFragment&) const = default;
};

// An inline image; `item` is its index in the flow.
// The picture's rectangle. Its box's edges lie `padding` outside it, which holds the border too.
struct ImageFragment {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  std::uint32_t item = 0;
  Edges<double> padding{};

  bool operator==(const ImageFragment&) const = default;
};

// The disc of a list item: its top-left corner and its diameter.
struct LineMarker {
  double x = 0;
  double y = 0;
  double size = 0;

  bool operator==(const LineMarker&) const = default;
};

// A line's child. A box is an inline-block, whose own children are its lines.
using InlineFragment = std::variant<TextFragment, ImageFragment, BoxFragment>;

// One line of an inline flow. Copies share the content, so a line is cheap to put on a page at another position.
// Its measures that are seldom read lie in its content, which keeps a line no larger than a box: a page can hold
// many thousands of each.
struct LineFragment {
  double x = 0;
  double y = 0;
  double width = 0;                            // The line's advance, trailing white space included.
  double height = 0;                           // Includes `excess`.
  double baseline = 0;                         // From the line's top; includes `excess`.
  FormattingNodeId node;                       // The inline flow, which the items and bytes of the children refer to.
  std::uint32_t index = 0;                     // The line's number in its flow, from 0.
  std::shared_ptr<const LineContent> content;  // Null stands for a line that holds nothing.

  std::span<const InlineFragment> children() const;
  std::optional<LineMarker> marker() const;
  double trailing_whitespace() const;
  double excess() const;
  double start_inset() const;

  // `text` is one of this line's children. Clusters are in logical order.
  std::span<const ClusterPosition> clusters(const TextFragment& text) const;
  const TextDetails& details(const TextFragment& text) const;

  // Compares the contents, not their addresses.
  bool operator==(const LineFragment& other) const;
};

// A box's child.
using Fragment = std::variant<BoxFragment, LineFragment>;

// The border box of a node, or the part of it that lies on one page.
struct BoxFragment {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  FormattingNodeId node;
  std::vector<Fragment> children;

  bool operator==(const BoxFragment& other) const;
};

// All that a line holds. Inline layout fills it, and once a `LineFragment` shares it, it never changes.
struct LineContent {
  std::vector<InlineFragment> children;  // In logical order.
  // Those of all the text children. A line of one cluster, as a table's cell of one letter can be, keeps it in place.
  absl::InlinedVector<ClusterPosition, 1> clusters;
  std::vector<TextDetails> details;
  std::optional<LineMarker> marker;  // Only on the first line of a list item.
  double trailing_whitespace = 0;
  double excess = 0;  // Whole pixels added above the line to make room for ruby.
  // How far floats hold the line's start edge in from that of its flow: an outside marker stands beside it.
  double start_inset = 0;

  // Stores the clusters and details of `text` and points it at them. The caller adds it to `children`.
  void set_clusters(TextFragment& text, std::span<const ClusterPosition> text_clusters);
  void set_details(TextFragment& text, const TextDetails& text_details);

  std::span<const ClusterPosition> clusters_of(const TextFragment& text) const;
  const TextDetails& details_of(const TextFragment& text) const;

  bool operator==(const LineContent&) const = default;
};

// Moves the children of `box`; the box itself stays.
void translate_children(BoxFragment& box, double dx, double dy);

}  // namespace vesk::layout
