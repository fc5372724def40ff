// A table node holds only rows and a row only cells; captions are blocks that stand before their table, or after it
// when their `caption-side` is `bottom`. Parts of a
// table that lack their parent are given an anonymous one (CSS Tables 3 §3.2).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "base/result.h"
#include "layout/bridge/tree_builder.h"

namespace vesk::layout {

using publication::EpubResult;

EpubResult<void> TreeBuilder::build_table(const BlockSource& table, const TableOutline& outline, Siblings& siblings) {
  VESK_TRY(box, styles_.decorate(table.node, styles_.layout_style_id(table.node, table.tag), table.tag));
  VESK_TRY(rows, build_rows(outline, siblings));
  if (styles_[box.layout_style].border_collapse) {
    VESK_TRY(column_rules, collect_column_rules(outline));
    if (box.paint || !column_rules.empty()) {
      auto collapsed = std::make_shared<BoxPaintPlan>(box.paint ? *box.paint : BoxPaintPlan{});
      collapsed->border_collapse = true;
      collapsed->column_rules = std::move(column_rules);
      box.paint = std::move(collapsed);
    }
  }
  siblings.push_back(draft_.push_node({Table{styles_.direction(table.node)}, box.layout_style, std::move(rows)}));
  record_element(siblings.back(), table, std::move(box.paint));
  return build_captions(outline, style::CaptionSide::Bottom, siblings);
}

EpubResult<std::vector<ColumnRules>> TreeBuilder::collect_column_rules(const TableOutline& outline) {
  std::vector<ColumnRules> rules;
  for (const TableOutline::Columns& columns : outline.columns) {
    VESK_TRY(box, styles_.decorate(columns.node, styles_.layout_style_id(columns.node, columns.tag), columns.tag));
    if (!box.paint || !box.paint->border_widths || !box.paint->block.borders) continue;
    const auto& edges = *box.paint->block.borders;
    const auto& widths = *box.paint->border_widths;
    const auto drawn = [](const render::ReaderBorderEdge& edge, double width) { return edge.color && width > 0; };
    if (drawn(edges.top, widths.top) || drawn(edges.right, widths.right) || drawn(edges.bottom, widths.bottom) ||
        drawn(edges.left, widths.left)) {
      rules.push_back({columns.first, columns.count, edges, widths});
    }
  }
  return rules;
}

// Rows and groups of rows that stand where no table holds them make one table of their own, which has no box to show,
// and runs in the direction of the element that holds them.
EpubResult<void> TreeBuilder::build_anonymous_table(const BlockSource& rows, Siblings& siblings) {
  const TableOutline outline = outline_table(rows, styles_);
  VESK_TRY(built, build_rows(outline, siblings));
  const Table content{styles_.direction(rows.node)};
  siblings.push_back(draft_.push_node({content, styles_.anonymous_block_style(), std::move(built)}));
  return build_captions(outline, style::CaptionSide::Bottom, siblings);
}

EpubResult<void> TreeBuilder::build_captions(const TableOutline& outline, style::CaptionSide side, Siblings& siblings) {
  for (const BlockSource& caption : outline.captions) {
    const style::CaptionSide own = styles_[styles_.layout_style_id(caption.node, caption.tag)].caption_side;
    if (own == side) VESK_CHECK(build_block(caption, siblings));
  }
  return {};
}

// The captions on top go to `siblings`, before the table.
EpubResult<TreeBuilder::Siblings> TreeBuilder::build_rows(const TableOutline& outline, Siblings& siblings) {
  VESK_CHECK(build_captions(outline, style::CaptionSide::Top, siblings));
  Siblings rows;
  std::vector<std::uint32_t> groups;
  for (const TableOutline::Row& row : outline.rows) {
    VESK_CHECK(row.is_anonymous ? build_anonymous_row(row.source, rows) : build_row(row.source, rows));
    groups.resize(rows.size(), row.group);
  }
  end_spans_with_their_groups(rows, groups);
  return rows;
}

// A cell spans no further than the last row of its group (HTML's table model).
void TreeBuilder::end_spans_with_their_groups(const Siblings& rows, std::span<const std::uint32_t> groups) {
  std::size_t group_end = rows.size();
  for (std::size_t row = rows.size(); row-- > 0;) {
    if (row + 1 < rows.size() && groups[row] != groups[row + 1]) group_end = row + 1;
    for (const FormattingNodeId cell : draft_.nodes[rows[row].value].children) {
      auto& content = std::get<TableCell>(draft_.nodes[cell.value].content);
      content.row_span = static_cast<std::uint32_t>(std::min<std::size_t>(content.row_span, group_end - row));
    }
  }
}

// In a row every block is a cell, whatever its display; loose content in a table keeps only its table cells as cells.
// What stands between them is wrapped in a cell of its own. The children of a `display: contents` element stand in
// its place.
EpubResult<void> TreeBuilder::build_cells(const BlockSource& parent, CellsAre cells_are, Siblings& cells) {
  const auto stands_apart = [&](const publication::DocumentNode& node) {
    const publication::ElementNode* block = node.block();
    return block && (cells_are == CellsAre::EveryBlock || styles_.is_contents(block->source_node) ||
                     is_table_cell(styles_.display(block->source_node)));
  };
  for (DocumentNodes rest = parent.children; !rest.empty();) {
    const DocumentNodes run{rest.begin(), std::ranges::find_if(rest, stands_apart)};
    if (!run.empty()) {
      VESK_CHECK(build_anonymous_cell({parent.tag, parent.node, run}, cells));
      rest = rest.subspan(run.size());
      continue;
    }
    const BlockSource block = BlockSource::of(*rest.front().block());
    VESK_CHECK(styles_.is_contents(block.node) ? build_cells(block, cells_are, cells) : build_cell(block, cells));
    rest = rest.subspan(1);
  }
  return {};
}

EpubResult<void> TreeBuilder::build_row(const BlockSource& row, Siblings& rows) {
  Siblings cells;
  VESK_CHECK(build_cells(row, CellsAre::EveryBlock, cells));
  rows.push_back(draft_.push_node({TableRow{}, styles_.layout_style_id(row.node, row.tag), std::move(cells)}));
  record_element(rows.back(), row, nullptr);
  return {};
}

EpubResult<void> TreeBuilder::build_cell(const BlockSource& cell, Siblings& cells) {
  if (styles_.is_hidden(cell.node, cell.tag)) return {};
  VESK_TRY(box, styles_.decorate(cell.node, styles_.layout_style_id(cell.node, cell.tag), cell.tag));
  const TableCell content{.col_span = cell.attributes ? cell.attributes->colspan.value_or(1) : 1,
                          .row_span = cell.attributes ? cell.attributes->rowspan.value_or(1) : 1};

  VESK_TRY(children, build_children(cell));
  cells.push_back(draft_.push_node({content, box.layout_style, std::move(children)}));
  record_element(cells.back(), cell, std::move(box.paint));
  return {};
}

EpubResult<void> TreeBuilder::build_anonymous_row(const BlockSource& content, Siblings& rows) {
  Siblings cells;
  VESK_CHECK(build_cells(content, CellsAre::TableCells, cells));
  if (cells.empty()) return {};
  rows.push_back(draft_.push_node({TableRow{}, styles_.anonymous_block_style(), std::move(cells)}));
  return {};
}

// Content that shows nothing, such as an empty anchor, must not shift the columns.
EpubResult<void> TreeBuilder::build_anonymous_cell(const BlockSource& content, Siblings& cells) {
  if (are_blank(content.children)) return {};
  VESK_TRY(children, build_children(content));
  if (children.empty()) return {};
  cells.push_back(draft_.push_node({TableCell{}, styles_.anonymous_block_style(), std::move(children)}));
  return {};
}

}  // namespace vesk::layout
