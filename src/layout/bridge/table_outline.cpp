/*
 * Walks the children of a table in document order and sorts them into captions, column entries and
 * one flat list of rows for the tree builder. Each step classifies a stretch of siblings by
 * display, and row groups and `display: contents` elements that hold rows are entered recursively.
 * Loose content is not filed when it is met but gathered until the next real part or the end of
 * its parent. The group number and the next column index run on through the recursion, so both
 * depend on the order of the walk.
 */
#include "layout/bridge/table_outline.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "base/white_space.h"

namespace vesk::layout {
namespace {

using publication::DocumentNode;

// `LentCells` is a `display: contents` element that holds cells but no rows. Like loose content it joins the row
// around it, and it makes its table a table.
enum class TablePart : std::uint8_t { Loose, LentCells, Ignored, Caption, RowGroup, Row };

TablePart table_part(style::LayoutDisplay display) {
  // Its children take its place, as those of a row group take theirs.
  if (display.inside == style::LayoutDisplayInside::Contents) return TablePart::RowGroup;
  // Must follow the `Contents` test, since a `display: contents` element may have no outer display
  // either and would then be dropped with its rows.
  if (display.outside == style::LayoutDisplayOutside::None) return TablePart::Ignored;
  if (display.outside == style::LayoutDisplayOutside::TableCaption) return TablePart::Caption;
  switch (display.inside) {
    using enum style::LayoutDisplayInside;
    case TableColumn:
    case TableColumnGroup: return TablePart::Ignored;
    case TableRowGroup:
    case TableHeaderGroup:
    case TableFooterGroup: return TablePart::RowGroup;
    case TableRow: return TablePart::Row;
    default: return TablePart::Loose;
  }
}

// A lifted node keeps the path it had inside its element, which is the only trace that lifted text bears.
bool was_inside(const DocumentNode& node, const publication::InlineWrapperSource& wrapper) {
  return node.source_path().is_inside(wrapper.source_path);
}

class TableOutliner {
 public:
  explicit TableOutliner(const BuilderStyles& styles) : styles_(styles) {}

  // Runs on a temporary only, as the outline is moved out and the counters are used up: one
  // outliner serves one table.
  TableOutline outline(const BlockSource& table) && {
    add_children(table);
    return std::move(outline_);
  }

 private:
  // The children from `begin` to `end` are one part of the table.
  struct Span {
    TablePart part = TablePart::Loose;
    std::size_t begin = 0;
    std::size_t end = 0;
    BlockSource source{};
  };

  void add_children(const BlockSource& parent) {
    // Start of the loose content not yet filed. With text, row, text, text, the row files [0, 1)
    // as an anonymous row and moves this to 2, and the end of the loop files [2, 4).
    std::size_t loose_begin = 0;
    for (std::size_t at = 0; at < parent.children.size();) {
      const Span span = span_at(parent, at, loose_begin);
      at = span.end;
      if (span.part == TablePart::LentCells) outline_.has_own_rows = true;
      if (span.part == TablePart::Loose || span.part == TablePart::LentCells) continue;
      // Ends at `span.begin`, not at the node just looked at, because a dissolved caption may
      // reach back over text already passed as loose, which must not also land in a row.
      add_loose(parent, loose_begin, span.begin);
      loose_begin = span.end;

      if (span.part == TablePart::Caption) outline_.captions.push_back(span.source);
      if (const auto* element = parent.children[span.begin].element(); span.part == TablePart::Ignored && element) {
        add_columns(*element);
      }
      if (span.part == TablePart::RowGroup) add_group(span.source);
      if (span.part == TablePart::Row) {
        outline_.rows.push_back({span.source, false, group_});
        outline_.has_own_rows = true;
      }
    }
    add_loose(parent, loose_begin, parent.children.size());
  }

  // The rows of a `display: contents` element stand among those around it.
  void add_group(const BlockSource& group) {
    const bool is_own_group = !styles_.is_contents(group.node);
    // Raised on entry and again on exit, so rows before, in and after a group get 0, 1 and 2.
    // Neighbours with different numbers end each other's row spans; a `display: contents` element
    // adds 0 and separates nothing.
    group_ += is_own_group;
    add_children(group);
    group_ += is_own_group;
  }

  // A caption that held blocks was dissolved; its span reaches back no further than `earliest`.
  Span span_at(const BlockSource& parent, std::size_t at, std::size_t earliest) const {
    const DocumentNodes children = parent.children;
    Span span{TablePart::Loose, at, at + 1};
    if (const auto* wrapper = parent.wrapper_of(children[at])) {
      const TablePart part = part_of(wrapper->source_node);
      // Only these parts are put together again from their lifted pieces. For text, block, text
      // out of one caption, the first text passes as loose, then the block widens the span to all
      // three.
      if (part == TablePart::Caption || part == TablePart::Ignored) {
        while (span.begin > earliest && was_inside(children[span.begin - 1], *wrapper)) --span.begin;
        while (span.end < children.size() && was_inside(children[span.end], *wrapper)) ++span.end;
        return {part,
                span.begin,
                span.end,
                {"caption", wrapper->source_node, children.subspan(span.begin, span.end - span.begin)}};
      }
    }
    if (const auto* element = children[at].element()) {
      const TablePart part = part_of(*element);
      const bool needs_block = part == TablePart::Row || part == TablePart::RowGroup;
      // An inline element styled as a row or row group stays loose and ends up in an anonymous
      // row.
      if (element->is_block || !needs_block) return {part, at, at + 1, BlockSource::of(*element)};
    }
    return span;
  }

  TablePart part_of(source::NodeId node) const {
    const auto display = styles_.display(node);
    return display ? table_part(*display) : TablePart::Loose;
  }

  TablePart part_of(const publication::ElementNode& element) const {
    const TablePart part = part_of(element.source_node);
    // `table_part` calls every `display: contents` element a row group; here its children decide.
    return part == TablePart::RowGroup && styles_.is_contents(element.source_node) ? contents_part(element) : part;
  }

  // A `display: contents` element is a group when it holds rows, and otherwise lends the row around it what it holds.
  TablePart contents_part(const publication::ElementNode& element) const {
    TablePart found = TablePart::Loose;
    for (const DocumentNode& child : element.children) {
      const publication::ElementNode* block = child.block();
      if (!block) continue;
      const TablePart part = part_of(*block);
      if (part == TablePart::Row || part == TablePart::RowGroup) return TablePart::RowGroup;
      if (part == TablePart::LentCells || is_table_cell(styles_.display(block->source_node))) {
        // Only remembered, since a later row still makes the element a group.
        found = TablePart::LentCells;
      }
    }
    return found;
  }

  void add_columns(const publication::ElementNode& element) {
    const auto inside = [&](const publication::ElementNode& node) {
      const auto display = styles_.display(node.source_node);
      // A hidden column or column group yields nothing, so it takes up no column index.
      return display && display->outside != style::LayoutDisplayOutside::None ? std::optional(display->inside)
                                                                              : std::nullopt;
    };
    if (inside(element) == style::LayoutDisplayInside::TableColumn) {
      add_column(element, span_of(element));
    } else if (inside(element) == style::LayoutDisplayInside::TableColumnGroup) {
      const std::uint32_t first = next_column_;
      for (const DocumentNode& child : element.children) {
        const publication::ElementNode* column = child.element();
        if (column && inside(*column) == style::LayoutDisplayInside::TableColumn) add_column(*column, span_of(*column));
      }
      // The group's own `span` counts only when no column in it was added. Columns with spans 2
      // and 1 give a count of 3, whatever the group says.
      if (next_column_ == first) next_column_ += span_of(element);
      outline_.columns.push_back({element.tag, element.source_node, first, next_column_ - first});
    }
  }

  void add_column(const publication::ElementNode& column, std::uint32_t count) {
    outline_.columns.push_back({column.tag, column.source_node, next_column_, count});
    next_column_ += count;
  }

  // HTML's `span`: a whole number from 1 to 1000, and 1 when there is none.
  static std::uint32_t span_of(const publication::ElementNode& element) {
    constexpr std::uint32_t kMostColumns = 1000;
    const std::optional<std::string_view> value = element.attributes ? element.attributes->find("span") : std::nullopt;
    if (!value) return 1;
    std::uint32_t span = 0;
    for (const char c : trim(*value)) {
      if (c < '0' || c > '9') break;
      // Capping at each digit keeps the product at 10009 or less, so long numbers cannot overflow.
      // "5000" gives 5, 50, 500, 1000; "3px" gives 3; "0" and "-2" end as 1.
      span = std::min(span * 10 + static_cast<std::uint32_t>(c - '0'), kMostColumns);
    }
    return std::max(span, 1U);
  }

  void add_loose(BlockSource parent, std::size_t begin, std::size_t end) {
    // Narrows a copy, so the row keeps the tag and node of its parent. Blank text between rows is
    // filed too; `build_anonymous_row` adds no row when no cell comes of it.
    parent.children = parent.children.subspan(begin, end - begin);
    if (begin < end) outline_.rows.push_back({std::move(parent), true, group_});
  }

  const BuilderStyles& styles_;
  TableOutline outline_;
  std::uint32_t group_ = 0;
  std::uint32_t next_column_ = 0;
};

}  // namespace

TableOutline outline_table(const BlockSource& table, const BuilderStyles& styles) {
  return TableOutliner(styles).outline(table);
}

bool is_table_cell(std::optional<style::LayoutDisplay> display) {
  return display && display->outside != style::LayoutDisplayOutside::None &&
         display->inside == style::LayoutDisplayInside::TableCell;
}

bool is_row_or_group(std::optional<style::LayoutDisplay> display) {
  // `table_part` would report `Contents` as a row group without looking inside;
  // `TreeBuilder::is_rows` checks the children of such an element itself.
  if (!display || display->inside == style::LayoutDisplayInside::Contents) return false;
  const TablePart part = table_part(*display);
  return part == TablePart::Row || part == TablePart::RowGroup;
}

}  // namespace vesk::layout
