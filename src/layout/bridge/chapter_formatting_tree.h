// A chapter ready for layout: its formatting tree, and beside it all that painting and the page records need to know
// about its nodes. It owns or shares everything it names, so it may outlive the document model it was built from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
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

// The order of these maps differs from run to run: look things up in them, and never let it reach an output.
struct ChapterRecords {
  template <class Value>
  using ByNode = absl::flat_hash_map<FormattingNodeId, Value>;
  template <class Value>
  using BySourceIndex = absl::flat_hash_map<std::uint32_t, Value>;  // The key is `ImageItem::source`.

  std::vector<std::optional<source::NodeId>> node_sources;  // One for each node; absent for an anonymous one.
  ByNode<std::vector<FlowItemSource>> flow_item_sources;    // For each inline flow, one for each item.
  ByNode<std::string> node_tags;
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
