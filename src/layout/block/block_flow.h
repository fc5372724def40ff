#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "layout/block/float_bands.h"
#include "layout/block/layout_pass.h"
#include "layout/block/line_placement.h"
#include "layout/block/margins.h"
#include "layout/block/sizing.h"

namespace vesk::layout {

enum class ContainerRole : std::uint8_t {
  Root,   // No flow has placed it, so its own top margin is applied inside its box.
  Child,  // A child in a flow, a cell, or a float in one piece.
  // A child whose parent has already applied the top margin of the child's first child, together with its own.
  ChildCollapsedThroughTop,
};

// Lays out the children of a block container or a cell, or those that go on this page. `constraints.inline_size` is the
// width of its border box.
LayoutResult<LayoutOutcome> layout_container(const LayoutPass& pass, FormattingNodeId node,
                                             const LayoutConstraints& constraints, const BreakToken* token,
                                             ContainerRole role);

// One run down one container (CSS 2.1 §9.4.1), until its children or the page end. Every page makes progress, because
// the first thing on an empty page is placed even if it does not fit. Offsets count from the top of the border box.
class BlockFlow {
 public:
  BlockFlow(const LayoutPass& pass, FormattingNodeId node, const style::LayoutStyle& style,
            const LayoutConstraints& constraints, const BreakToken* token, ContainerRole role);

  LayoutResult<LayoutOutcome> run();

 private:
  // The end of the container's part on this page. The token does not yet list the floats that were cut here.
  struct Stop {
    double height = 0;
    std::optional<BreakToken> token;
  };

  // Where a child stops the flow, or nothing to go on.
  using Step = LayoutResult<std::optional<Stop>>;
  static constexpr std::nullopt_t kGoOn = std::nullopt;

  struct Child {
    PathStep step;
    const FormattingNode& node;
    const style::LayoutStyle& style;
    bool resumed = false;  // The page before ended in or just before this child.
  };

  // A child that does not float, on its way to its place.
  struct InFlow : Child {
    HorizontalBox box;
    std::optional<BreakToken> token;  // Of a container or a table that earlier pages hold part of.
    CollapsedMargin top_margin;       // Its share in the margin above it.
    double margin = 0;                // The gap between the cursor and its top.
    double uncleared_margin = 0;      // What that gap would be without floats.
    bool cleared = false;             // Floats have pushed it down.
  };

  // What a child may undo when it is placed a second time.
  struct Attempt {
    double cursor = 0;
    double remaining = 0;
    std::size_t fragments = 0;
    std::size_t placed_floats = 0;
    std::size_t cut_floats = 0;
  };

  struct Floated {
    FormattingNodeId node;
    style::Float side;
    HorizontalBox box;
    Edges<double> margin;
    double margin_box_width = 0;
  };

  // A paragraph laid out whole, and how much of it earlier pages hold.
  struct Paragraph {
    std::shared_ptr<const BoxFragment> lines;
    std::uint32_t lines_placed = 0;
    double offset = 0;
    bool continued = false;  // Its top padding is on an earlier page.
    double top_inset = 0;
    std::optional<double> fixed_height;

    std::span<const Fragment> remaining_lines() const;
  };

  // block_flow.cpp
  void enter();
  Step place_child(std::uint32_t index, bool resumed);
  bool is_marker_line(FormattingNodeId id) const;
  Step place_in_flow(const Child& child);
  Step place_approached(InFlow& child);
  bool margin_may_give_way(const InFlow& child, double leading) const;
  bool left_blank(const Step& step, const Attempt& before) const;
  bool breaks_before(const Child& child);
  LayoutResult<InFlow> approach(const Child& child);
  void clear_to(InFlow& child, double offset);
  void find_room(InFlow& child, InlineSpan span, double inset = 0);
  void avoid_floats(InFlow& child, InlineSpan span);
  BoxFragment box_of(const InFlow& child, double y, double height) const;
  void place_empty(const InFlow& child);
  void collapse_through(const InFlow& child);  // The margins above and below an empty child join.
  void advance_past(const InFlow& child, double height);
  Stop stop_before(const Child& child, double height) const;
  Stop stop_inside(const Child& child, BreakToken token) const;
  LayoutOutcome finish();
  LayoutOutcome outcome_of(Stop stop);

  // block_flow_boxes.cpp
  Step place_container(InFlow& child);
  LayoutResult<LayoutOutcome> lay_out_container(InFlow& child);
  void adopt_floats(std::span<const EscapedFloat> floats, const HorizontalBox& box, double top);
  Step place_leaf(InFlow& child, const SizedLeaf& leaf);
  Stop overflow_with_leaf(const InFlow& child, double size);
  Step place_table(InFlow& child);

  // block_flow_floats.cpp
  LayoutResult<Floated> size_float(FormattingNodeId node) const;
  LayoutResult<BoxFragment> lay_out_unbroken(const Floated& floated) const;
  LayoutResult<LayoutOutcome> lay_out_piece(const Floated& floated, double room, const BreakToken* token) const;
  bool splits_by_lines(const Child& child) const;
  LayoutResult<LayoutOutcome> lay_out_lines_piece(std::shared_ptr<const BoxFragment> paragraph,
                                                  std::uint32_t lines_placed, double offset, LineSpace space) const;
  bool pushed_down(const Floated& floated) const { return bands_.probe_y(floated.margin_box_width, cursor_) > cursor_; }
  Step place_float(const Child& child);
  LayoutResult<void> resume_float(const FloatBreak& cut);
  void add_float_piece(const Floated& floated, LayoutOutcome piece, double y, double margin_top);
  void add_float(const Floated& floated, BoxFragment fragment, double y, double margin_top, double band_height);

  // block_flow_paragraphs.cpp
  Step place_paragraph(InFlow& child, const InlineFlow& flow);
  LayoutResult<void> place_marker_line();  // The container's last child.
  Paragraph begin_paragraph(const InFlow& child) const;
  LayoutResult<std::shared_ptr<const BoxFragment>> lay_out_paragraph(const InFlow& child,
                                                                     const Paragraph& paragraph) const;
  void avoid_floats_with_lines(InFlow& child, std::span<const Fragment> lines);
  Step place_paragraph_lines(const InFlow& child, const Paragraph& paragraph, PlacedLines placed);
  void place_paragraph_box(const InFlow& child, double height, std::vector<Fragment> lines = {});
  void open_last_line(const InFlow& child);
  std::optional<double> top_beside_open_line(const Child& child, const Floated& floated, double height) const;
  void make_room_in_open_line(InlineSpan before);

  bool fragmented() const { return constraints_.available_block_size.has_value(); }
  bool at_top_of_empty_page() const {
    return fragments_.empty() && constraints_.available_block_size == constraints_.fragmentainer_block_size;
  }
  // A child that floats have pushed down can wait: they are this page's progress.
  bool must_place(const InFlow& child) const { return at_top_of_empty_page() && !child.cleared; }
  double page_bottom() const { return cursor_ + non_negative(remaining_); }
  double top_of(const InFlow& child) const { return cursor_ + child.margin; }
  double space_for(const InFlow& child) const { return non_negative(remaining_ - child.margin); }
  double sealed_height() const { return bands_.seal_height(cursor_); }

  const LayoutPass& pass_;
  const FormattingNodeId id_;
  const FormattingNode& node_;
  const style::LayoutStyle& style_;
  const LayoutConstraints& constraints_;
  const BreakToken* const token_;
  const ContainerRole role_;
  const Edges<double> padding_;
  const double content_width_;

  double cursor_ = 0;  // The bottom of the last child in the flow.
  double remaining_;   // From the cursor to the end of the page.
  CollapsedMargin pending_margin_;
  double applied_margin_ = 0;  // How much of the next margin the clearance of an empty box has covered.
  double leading_margin_ = 0;  // The part of the cursor at the top of a root's first page that is a margin.
  bool discard_top_margin_ = false;
  bool break_after_previous_ = false;
  std::vector<Fragment> fragments_;
  // The paragraph in `fragments_` whose last line may still take floats: its text runs on into the floats that come
  // after it, until anything else in the flow.
  std::optional<std::size_t> open_line_;
  FloatBands bands_;
  // The line that brings a list item's marker, and its bottom, which the item reaches at least.
  std::optional<std::pair<Fragment, double>> marker_line_;
  std::vector<EscapedFloat> placed_floats_;
  std::vector<FloatBreak> cut_floats_;
};

}  // namespace vesk::layout
