// The walk over block-level content. Whether an element is a block is decided by its tag; its `display` only hides it
// or gives it a part in a table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "layout/bridge/block_source.h"
#include "layout/bridge/builder_styles.h"
#include "layout/bridge/inline_walker.h"
#include "layout/bridge/list_marker.h"
#include "layout/bridge/table_outline.h"
#include "layout/bridge/tree_draft.h"

namespace vesk::layout {

class TreeBuilder {
 public:
  using Siblings = FormattingNodeChildren;

  TreeBuilder(TreeDraft& draft, BuilderStyles& styles, const ImageDimensionMap& image_dimensions)
      : draft_(draft), styles_(styles), inline_walker_(draft, styles, image_dimensions) {}

  // A node for each block among the children, and an anonymous flow for each run of inline content between them.
  publication::EpubResult<Siblings> build_children(const BlockSource& parent);

 private:
  using Status = publication::EpubResult<void>;
  using Built = publication::EpubResult<FormattingNodeId>;

  // Which blocks among the children of a row, or of loose content in a table, are cells of their own.
  enum class CellsAre : std::uint8_t { EveryBlock, TableCells };

  // Inline content that waits for the next block, from the parent and from the `display: contents` elements in it.
  struct PendingRun {
    style::StyleId strut_style;
    std::vector<InlineSegment> segments{};
  };

  Status add_children(const BlockSource& parent, style::StyleId text_style, PendingRun& run, Siblings& siblings);
  Status add_block(const publication::ElementNode& block, style::StyleId text_style, PendingRun& run,
                   Siblings& siblings);
  void add_inline_nodes(DocumentNodes nodes, style::StyleId text_style, const DissolvedIndex& dissolved,
                        PendingRun& run) const;
  bool is_hidden_by_wrapper(const publication::ElementNode& block);
  DocumentNodes leading_rows(DocumentNodes nodes) const;
  bool is_rows(const publication::ElementNode& block) const;

  // These append what they make, which may be nothing, to `siblings`.
  Status build_inline_run(PendingRun& run, Siblings& siblings);
  Status build_block(const BlockSource& block, Siblings& siblings);
  Status build_table(const BlockSource& table, const TableOutline& outline, Siblings& siblings);
  Status build_anonymous_table(const BlockSource& rows, Siblings& siblings);
  publication::EpubResult<Siblings> build_rows(const TableOutline& outline, Siblings& siblings);
  publication::EpubResult<std::vector<ColumnRules>> collect_column_rules(const TableOutline& outline);
  // The captions of the table that stand on `side`, in their order.
  publication::EpubResult<void> build_captions(const TableOutline& outline, style::CaptionSide side,
                                               Siblings& siblings);
  void end_spans_with_their_groups(const Siblings& rows, std::span<const std::uint32_t> groups);
  Status build_cells(const BlockSource& parent, CellsAre cells_are, Siblings& cells);
  Status build_row(const BlockSource& row, Siblings& rows);
  Status build_cell(const BlockSource& cell, Siblings& cells);
  Status build_anonymous_row(const BlockSource& content, Siblings& rows);
  Status build_anonymous_cell(const BlockSource& content, Siblings& cells);

  Built build_rule(const BlockSource& rule);
  Built build_container(const BlockSource& block);
  Built build_content(const BlockSource& block, style::LayoutStyleId layout_style);

  std::uint32_t count_shown_items(DocumentNodes children);
  std::optional<std::string> next_list_marker(const BlockSource& item, style::LayoutStyleId layout_style);
  std::optional<FormattingNodeId> first_flow(FormattingNodeId id) const;
  bool holds_nothing_in_flow(FormattingNodeId id) const;
  // Where the line that brings an item's marker stands: in the flow, beside the floats at the item's top, or over the
  // item's top, beside the boxes there.
  enum class MarkerLine : std::uint8_t { InTheFlow, BesideTheBoxes };
  Status add_marker_line(FormattingNodeId item, const BlockSource& block, MarkerLine where);
  void record_element(FormattingNodeId id, const BlockSource& element, SharedBoxPaint paint);

  TreeDraft& draft_;
  BuilderStyles& styles_;
  InlineWalker inline_walker_;
  std::vector<ListNumbering> list_counters_;  // One for each open `ol` or `ul`.
  SharedLink current_link_;                   // Of the innermost open block that has one.
};

}  // namespace vesk::layout
