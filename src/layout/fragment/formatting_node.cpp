/*
 * Answers questions about items and nodes by visiting their variants, so the kind held picks the
 * answer and no state is kept.
 */
#include "layout/fragment/formatting_node.h"

#include <fmt/core.h>

#include "base/debug_form.h"
#include "base/overloaded.h"

namespace vesk::layout {

// The lambda is instantiated for every kind of item, so a new alternative compiles only if it has
// a `style` too.
style::StyleId item_style(const InlineItem& item) {
  return std::visit([](const auto& kind) { return kind.style; }, item);
}

double item_baseline_shift(const InlineItem& item) {
  return std::visit([](const auto& kind) { return kind.baseline_shift_px; }, item);
}

std::string debug_form(const FormattingNodeContent& content) {
  return match(
      content, [](const BlockContainer&) { return std::string("BlockContainer"); },
      [](const SizedLeaf& leaf) {
        // The qualified name is needed: the overloads of this namespace hide the outer ones, and a
        // plain number brings no namespace of its own into the lookup.
        return fmt::format("SizedLeaf {{ block_size: {}, breakable: {} }}", vesk::debug_form(leaf.block_size),
                           leaf.breakable);
      },
      [](const InlineFlow& flow) { return fmt::format("InlineFlow {{ items: {} }}", flow.items.size()); },
      [](const Table& table) {
        return table.direction == style::Direction::Ltr ? std::string("Table")
                                                        : std::string("Table { direction: rtl }");
      },
      [](const TableRow&) { return std::string("TableRow"); },
      [](const TableCell& cell) {
        return fmt::format("TableCell {{ col_span: {}, row_span: {} }}", cell.col_span, cell.row_span);
      });
}

}  // namespace vesk::layout
