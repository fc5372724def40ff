// A chapter ready for layout: its formatting tree, and beside it all that painting and the page records need to know
// about its nodes. It owns or shares everything it names, so it may outlive the document model it was built from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "layout/bridge/flow_boxes.h"
#include "layout/bridge/flow_item_source.h"
#include "layout/bridge/node_paint.h"
#include "layout/fragment/formatting_tree.h"
#include "layout/inline/measured_run.h"

namespace vesk::layout {

class TesselInlineContext;

struct ListMarkerPaint {
  std::string text{};
  style::StyleId style{};  // The list item's own.
  // The flow that holds the item's first line, however deeply it is nested; absent for an item without lines. When it
  // is the item itself and the list style is `disc`, that line brings a disc of its own.
  std::optional<FormattingNodeId> first_flow{};
  bool is_disc = false;                       // A disc is drawn in place of the text, except in vertical text.
  std::optional<MeasuredRun> measured_run{};  // Of the text followed by one space.
  std::optional<MarkerGeometry> disc{};       // Measured for a disc.
};

// The tag of each node that an element made. A chapter uses few distinct tags, so a node holds the index of its tag's
// name rather than a name of its own.
class NodeTags {
 public:
  void set(FormattingNodeId node, std::string_view tag);
  // Absent for a node that no element made.
  std::optional<std::string_view> find(FormattingNodeId node) const;

  // Calls `visit(node, tag)` for each tagged node, in the order of the nodes.
  template <class Visit>
  void for_each(Visit visit) const {
    for (std::uint32_t node = 0; node < by_node_.size(); ++node) {
      if (by_node_[node] != kUntagged) visit(FormattingNodeId{node}, std::string_view(names_[by_node_[node]]));
    }
  }

  void shrink_to_fit() { by_node_.shrink_to_fit(); }

 private:
  static constexpr std::uint32_t kUntagged = std::numeric_limits<std::uint32_t>::max();

  std::vector<std::string> names_;
  absl::flat_hash_map<std::string, std::uint32_t> name_indices_;  // Into `names_`.
  std::vector<std::uint32_t> by_node_;                            // Into `names_`, or `kUntagged`.
};

// The sources of the items of every inline flow, one after another in the order of the flows, so that a flow's sources
// are a range of one list.
class FlowItemSources {
 public:
  // Flows come in the order of their ids, each once, with one source for each item.
  void add(FormattingNodeId flow, std::vector<FlowItemSource> sources);
  // Empty for a node that is not an inline flow.
  std::span<const FlowItemSource> of(FormattingNodeId flow) const;

  void shrink_to_fit() {
    sources_.shrink_to_fit();
    starts_.shrink_to_fit();
  }

 private:
  std::vector<FlowItemSource> sources_;
  std::vector<std::uint32_t> starts_;  // Where the sources of each node begin, up to the last flow's.
};

// The order of these maps differs from run to run: look things up in them, and never let it reach an output.
struct ChapterRecords {
  template <class Value>
  using ByNode = absl::flat_hash_map<FormattingNodeId, Value>;
  template <class Value>
  using BySourceIndex = absl::flat_hash_map<std::uint32_t, Value>;  // The key is `ImageItem::source`.

  FlowItemSources flow_item_sources;
  NodeTags node_tags;
  ByNode<std::string> node_element_ids;
  ByNode<SharedLink> node_links;  // Of the blocks that are links as a whole.
  ByNode<NodePaint> node_paints;
  ByNode<ListMarkerPaint> list_markers;
  ByNode<FlowBoxes> flow_boxes;  // Of the inline flows whose texts stand in a box that paints.

  BySourceIndex<std::string> source_element_ids;  // Of images.
  BySourceIndex<SharedBoxPaint> source_paints;    // Of images whose box has anything to paint.

  // By inline flow and item index.
  absl::flat_hash_map<std::pair<FormattingNodeId, std::size_t>, RubyMeasurement> ruby_measurements;

  // The canvas's background: the root element's, or the body's when the root has none. The paint is there only when
  // it has an image.
  std::optional<render::ReaderBackgroundPaint> body_background;
  std::optional<render::ReaderColor> body_background_color;

  // What could not be built as written, in the order in which it was first met.
  std::vector<std::string> degradations;

  // Empty for a node that is not an inline flow.
  std::span<const FlowItemSource> item_sources(FormattingNodeId flow) const;
  // Null for a flow without boxes.
  const FlowBoxes* boxes_of(FormattingNodeId flow) const;
};

struct ChapterFormattingTree : ChapterRecords {
  FormattingTree tree;

  // Shapes the texts that are painted beside the lines and not in them: list markers and ruby annotations. Painting
  // needs this done, and done again whenever the context's fonts have changed.
  void measure_painted_runs(TesselInlineContext& context);
};

// The strut of the first inline flow at or below `node`, whose writing mode is that of the chapter.
std::optional<style::StyleId> first_inline_strut(const FormattingTree& tree, FormattingNodeId node);

}  // namespace vesk::layout
