// A table node holds only rows and a row only cells; captions are blocks that stand before their table.
#include <algorithm>
#include <memory>
#include <utility>

#include "base/result.h"
#include "layout/bridge/tree_builder.h"

namespace vesk::layout {

using publication::EpubResult;

EpubResult<void> TreeBuilder::build_table(const BlockSource& table, const TableOutline& outline, Siblings& siblings) {
  VESK_TRY(box, styles_.decorate(table.node, styles_.layout_style_id(table.node, table.tag), table.tag));
  for (const BlockSource& caption : outline.captions) VESK_CHECK(build_block(caption, siblings));

  Siblings rows;
  for (const TableOutline::Row& row : outline.rows) {
    VESK_CHECK(row.is_anonymous ? build_anonymous_row(row.source, rows) : build_row(row.source, rows));
  }
  if (box.paint && styles_[box.layout_style].border_collapse) {
    auto collapsed = std::make_shared<BoxPaintPlan>(*box.paint);
    collapsed->border_collapse = true;
    box.paint = std::move(collapsed);
  }
  siblings.push_back(draft_.push_node({Table{}, box.layout_style, std::move(rows)}, table.node));
  record_element(siblings.back(), table, std::move(box.paint));
  return {};
}

// Every block in a row is a cell, whatever its display.
EpubResult<void> TreeBuilder::build_row(const BlockSource& row, Siblings& rows) {
  Siblings cells;
  for (DocumentNodes rest = row.children; !rest.empty();) {
    const DocumentNodes run = leading_inline_run(rest);
    VESK_CHECK(run.empty() ? build_cell(BlockSource::of(*rest.front().block()), cells)
                           : build_anonymous_cell({row.tag, row.node, run}, cells));
    rest = rest.subspan(std::max<std::size_t>(run.size(), 1));
  }
  rows.push_back(
      draft_.push_node({TableRow{}, styles_.layout_style_id(row.node, row.tag), std::move(cells)}, row.node));
  record_element(rows.back(), row, nullptr);
  return {};
}

EpubResult<void> TreeBuilder::build_cell(const BlockSource& cell, Siblings& cells) {
  if (styles_.is_hidden(cell.node, cell.tag)) return {};
  VESK_TRY(box, styles_.decorate(cell.node, styles_.layout_style_id(cell.node, cell.tag), cell.tag));
  const TableCell content{.col_span = cell.attributes ? cell.attributes->colspan.value_or(1) : 1,
                          .row_span = cell.attributes ? cell.attributes->rowspan.value_or(1) : 1};

  VESK_TRY(children, build_children(cell));
  cells.push_back(draft_.push_node({content, box.layout_style, std::move(children)}, cell.node));
  record_element(cells.back(), cell, std::move(box.paint));
  return {};
}

EpubResult<void> TreeBuilder::build_anonymous_row(const BlockSource& content, Siblings& rows) {
  Siblings cells;
  VESK_CHECK(build_anonymous_cell(content, cells));
  if (cells.empty()) return {};
  rows.push_back(draft_.push_node({TableRow{}, styles_.anonymous_block_style(), std::move(cells)}, std::nullopt));
  return {};
}

// Content that shows nothing, such as an empty anchor, must not shift the columns.
EpubResult<void> TreeBuilder::build_anonymous_cell(const BlockSource& content, Siblings& cells) {
  if (are_blank(content.children)) return {};
  VESK_TRY(children, build_children(content));
  if (children.empty()) return {};
  cells.push_back(draft_.push_node({TableCell{}, styles_.anonymous_block_style(), std::move(children)}, std::nullopt));
  return {};
}

}  // namespace vesk::layout
