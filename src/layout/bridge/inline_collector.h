// Gathers the items of one inline flow, each with its source, and collapses white space across them (CSS Text 3
// §4.1.1). A space at the end of a text is not written but owed: it is settled when more content follows, and dropped
// at a line break and at the end of the flow.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "layout/bridge/flow_item_source.h"
#include "layout/fragment/formatting_node.h"

namespace vesk::layout {

// Whether the text is nothing but spaces, tabs and line ends.
bool is_collapsible_space(std::string_view text);

struct TextPiece {
  std::string_view text{};
  style::StyleId style{};
  bool collapse = true;
  double baseline_shift = 0;
  std::optional<RubyAnnotation> annotation{};

  const publication::SourcePlace* source_path = nullptr;
  // Where the text lies in that of its node; absent when the two are the same.
  std::optional<std::span<const SourceTextRange>> ranges_in_node{};
};

class InlineCollector {
 public:
  struct Content {
    std::vector<InlineItem> items;
    std::vector<FlowItemSource> sources;  // One for each item.
    std::vector<BidiSpan> bidi_spans;
  };

  explicit InlineCollector(SharedLink link) : link_(std::move(link)) {}

  // The link of everything that is pushed from now on.
  const SharedLink& link() const { return link_; }
  void set_link(SharedLink link) { link_ = std::move(link); }

  // Whether there is anything but empty boxes.
  bool has_content() const { return has_content_; }

  void push_text(TextPiece piece);
  // A text node of collapsible white space alone.
  void push_space(style::StyleId style);
  void push_line_break(style::StyleId style, double baseline_shift);
  // An image or an inline-block.
  void push_atomic(InlineItem item, const publication::SourcePlace& source_path, std::string_view alt = {});
  void push_empty_box(EmptyBoxItem item);

  // Around the content of an inline element whose padding, borders or margins take room on the line, or whose box
  // shows, so that the room goes before its first text and after its last, and not around each of its texts, and the
  // box is painted around all of them.
  void open_box(style::StyleId style);
  void close_box();
  // Around the content of one ruby base. Its items stand apart from the text around them, and the first text among
  // them that shows carries the annotation for all that follow it; the end says whether there was one to carry it.
  std::size_t begin_ruby_base();
  bool end_ruby_base(std::size_t first, std::optional<RubyAnnotation> annotation);

  // Around the content of an inline element whose `unicode-bidi` is not `normal`. One that holds nothing is dropped.
  void open_bidi_span(style::Direction direction, style::UnicodeBidi unicode_bidi);
  void close_bidi_span();

  Content finish() && { return std::move(content_); }

 private:
  struct OwedSpace {
    std::optional<style::StyleId> style{};  // Absent when it ended a text, whose style it then has.
  };

  void push_preserved(TextPiece& piece);
  void push_collapsed(TextPiece& piece);
  void settle_owed_space();
  void append_text(TextPiece& piece, std::string text, SourceTextRanges ranges);
  void append(InlineItem item, FlowItemSource source = {});
  TextItem* last_text();
  // The last text, when more text may join it.
  TextItem* joinable_text();

  struct OpenBox {
    style::StyleId style;
    std::size_t first_item = 0;  // The first that the element may hold.
    std::size_t pending = 0;     // Its place among `pending_boxes_` while it has no text yet.
  };

  Content content_;
  SharedLink link_;
  std::vector<OpenBox> open_boxes_;
  std::vector<style::StyleId> pending_boxes_;  // Opened, and waiting for their first text.
  std::vector<std::size_t> open_bidi_spans_;   // Into `content_.bidi_spans`.
  std::optional<OwedSpace> owed_space_;
  bool has_content_ = false;
  bool in_ruby_base_ = false;
};

}  // namespace vesk::layout
