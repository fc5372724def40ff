// The boxes of a chapter before they are laid out, and the items that make up a paragraph. Lengths are CSS px.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <absl/container/inlined_vector.h>

#include "base/geometry.h"
#include "layout/fragment/heap_optional.h"
#include "layout/fragment/node_id.h"
#include "layout/fragment/rare_list.h"
#include "style/contract/inline_style.h"
#include "style/contract/layout_style.h"
#include "style/contract/style_id.h"

namespace vesk::layout {

using style::RubyAlign;

struct RubyAnnotation {
  std::string text;
  float size_ratio = 0.5F;  // The annotation's font size over that of its base.
  RubyAlign align = RubyAlign::SpaceAround;
  std::uint32_t base_items = 1;  // The items that its base is made of, starting with the one that carries it.
};

struct TextItem {
  std::string text;
  style::StyleId style;
  double baseline_shift_px = 0;                  // Positive is upwards.
  HeapOptional<RubyAnnotation> ruby_annotation;  // Present when the text is a ruby base, or begins one.
  // By their styles, the inline elements that begin right before the text, outermost first, and those that end right
  // after it, innermost first: those whose box takes room or shows. Their padding, borders and margins take room on
  // the line there, and only there.
  RareList<style::StyleId> opened_boxes{};
  RareList<style::StyleId> closed_boxes{};
  bool in_ruby_base = false;  // Part of a ruby base: no text around it joins it.
};

struct ImageItem {
  std::string src;           // As the document wrote it.
  std::uint32_t source = 0;  // The element's index in the source tree.
  double intrinsic_width = 0;
  double intrinsic_height = 0;
  style::StyleId style;
  style::LayoutStyleId layout_style;
  double baseline_shift_px = 0;
  HeapOptional<Size> viewport;  // When both sides are positive, it gives the aspect ratio.
  bool fit_contain = false;
  bool align_top = false;  // The image hangs from the top of its line.
  style::ObjectFit object_fit = style::ObjectFit::Fill;
  // An SVG picture may lack a natural width or height, or a ratio: then the intrinsic size above is what it comes to
  // where nothing sizes it, and its box takes its sides from the style, the ratio and the room it stands in instead.
  bool has_natural_width = true;
  bool has_natural_height = true;
  bool has_ratio = true;
};

struct InlineBlockItem {
  FormattingNodeId node;  // The inline flow that is its content.
  style::StyleId style;
  style::LayoutStyleId layout_style;
  double baseline_shift_px = 0;
};

// An inline box without content, which still has a say in the height of its line.
struct EmptyBoxItem {
  style::StyleId style;
  double baseline_shift_px = 0;
};

using InlineItem = std::variant<TextItem, ImageItem, InlineBlockItem, EmptyBoxItem>;

style::StyleId item_style(const InlineItem& item);
double item_baseline_shift(const InlineItem& item);

// A block whose children are stacked.
struct BlockContainer {};

// A block without children whose size is given, such as a rule.
struct SizedLeaf {
  double block_size = 0;
  bool breakable = false;
};

// An inline element whose `unicode-bidi` sets the direction of what it holds apart from the text around it: the items
// from `first_item` up to `end_item`, which is excluded.
struct BidiSpan {
  style::Direction direction = style::Direction::Ltr;
  style::UnicodeBidi unicode_bidi = style::UnicodeBidi::Isolate;
  std::uint32_t first_item = 0;
  std::uint32_t end_item = 0;
  bool operator==(const BidiSpan&) const = default;
};

// A paragraph.
struct InlineFlow {
  std::vector<InlineItem> items;
  RareList<BidiSpan> bidi_spans{};  // In the order in which the elements begin; those inside come later.
  // It has no box of its own: it holds the text of its container that stands between two blocks. A float that comes
  // right after it belongs to its last line.
  bool anonymous = false;
  // It holds only the empty line that brings its list item's marker, where the item has no line of its own. The line
  // stands at the top of the item's content, beside the boxes there, and the item grows to hold it.
  bool marker_only = false;
};

// Its children are rows. Its first column is at the start of its direction: on the right in a right-to-left table.
struct Table {
  style::Direction direction = style::Direction::Ltr;
};

// Its children are cells.
struct TableRow {};

// Its children are stacked like those of a block container.
struct TableCell {
  std::uint32_t col_span = 1;
  std::uint32_t row_span = 1;
};

using FormattingNodeContent = std::variant<BlockContainer, SizedLeaf, InlineFlow, Table, TableRow, TableCell>;

// As in `TableCell { col_span: 2, row_span: 1 }`. A paragraph shows the number of its items.
std::string debug_form(const FormattingNodeContent& content);

// Most nodes have few children: a node holds up to four in place, and more on the heap.
using FormattingNodeChildren = absl::InlinedVector<FormattingNodeId, 4>;

struct FormattingNode {
  FormattingNodeContent content;
  style::LayoutStyleId layout_style;
  FormattingNodeChildren children;  // In document order.

  template <typename Kind>
  bool is() const {
    return std::holds_alternative<Kind>(content);
  }

  // Null when the node is of another kind.
  template <typename Kind>
  const Kind* as() const {
    return std::get_if<Kind>(&content);
  }
};

}  // namespace vesk::layout
