// One inline flow as layout reads it: its text, and its items with their styles resolved.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "layout/fragment/formatting_context.h"
#include "layout/fragment/formatting_tree.h"
#include "layout/inline/font_book.h"
#include "layout/inline/item_styles.h"

namespace vesk::layout {

// The room that a ruby base is given under an annotation that is wider than itself.
struct RubySpread {
  double gap = 0;             // Added at each of the base's justification opportunities.
  double start_overhang = 0;  // How far the annotation reaches over the text before the base,
  double end_overhang = 0;    // and over the text after it.
  double base_shift = 0;      // From the start of the base's room to its first glyph.

  // On one line of text, where only the text beside the base on that line can be reached over. A base that starts
  // the line has its glyphs moved by what it cannot reach, since its room then starts where it does.
  RubySpread on_line(tessel::TextRange base, tessel::TextRange line) const {
    RubySpread spread = *this;
    if (base.start <= line.start) {
      if (base.start == line.start) spread.base_shift += start_overhang;
      spread.start_overhang = 0;
    }
    if (base.end >= line.end) spread.end_overhang = 0;
    return spread;
  }
};

struct FlowItem {
  const InlineItem* source;
  TextStyle style;
  tessel::TextRange range;  // Empty unless the item is text.
  double baseline_shift = 0;

  // The boxes of the elements that begin right before the text and of those that end right after it.
  std::vector<const style::InlineFormattingStyle*> opened_boxes{};
  std::vector<const style::InlineFormattingStyle*> closed_boxes{};

  // What building the paragraph finds out about text.
  double edge_extent = 0;      // The padding, borders and margins that follow its last character.
  double line_start_edge = 0;  // Those before its first character, for a line that starts with it.
  // Those of elements that read against the paragraph and begin right before it: their room is made on their own start
  // side of its first character, within its advance.
  double lead_room = 0;
  std::optional<double> annotation_advance{};
  std::optional<RubySpread> ruby_spread{};
  // Of every item of a ruby base, the one that carries the annotation; that one also has the text of all of them.
  std::optional<std::uint32_t> ruby_head{};
  tessel::TextRange ruby_range{};

  bool is_text() const { return std::holds_alternative<TextItem>(*source); }
  // Null unless the item is a ruby base.
  const RubyAnnotation* annotation() const {
    const auto* text = std::get_if<TextItem>(source);
    return text != nullptr && text->ruby_annotation ? &*text->ruby_annotation : nullptr;
  }
};

// Borrows from the tree and the fonts.
struct FlowItems {
  static LayoutResult<FlowItems> of(const FormattingTree& tree, FormattingNodeId node, FontBook& fonts);

  FormattingNodeId node;
  const style::LayoutStyle* layout_style = nullptr;  // Null when the node's is not in the table.
  std::string_view text;
  std::vector<FlowItem> items;
  std::span<const BidiSpan> bidi_spans;
  // The style of the block itself, or failing that of the first item.
  std::optional<TextStyle> strut_style;
  bool is_vertical = false;
  bool has_line_start_edges = false;

  std::string_view text_of(tessel::TextRange range) const { return range.of(text); }
  // The bytes of the character that starts at this one.
  tessel::TextRange character_range(std::uint32_t offset) const;

  // The items from the first that has text in the range to the last that has.
  std::span<const FlowItem> items_in(tessel::TextRange range) const;
  // The item that holds a byte of the text.
  std::uint32_t index_at(std::uint32_t byte) const;
  const FlowItem& item_at(std::uint32_t byte) const { return items[index_at(byte)]; }
  // The item that carries the annotation of the ruby base that `item` is part of; null when it is part of none.
  const FlowItem* ruby_base_of(const FlowItem& item) const {
    return item.ruby_head ? &items[*item.ruby_head] : nullptr;
  }
  // The room that the elements beginning a line after a forced break take before its first character.
  double line_start_edge_at(std::uint32_t byte) const;

  // A percentage counts as 0.
  float text_indent() const;
  // The block's `direction`, unless `unicode-bidi: plaintext` leaves it to the text (CSS Writing Modes 3 §2.1).
  tessel::BaseDirection base_direction() const;
};

}  // namespace vesk::layout
