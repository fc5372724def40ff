// What all the painters of one page share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include <absl/container/flat_hash_map.h>

#include "layout/bridge/chapter_formatting_tree.h"
#include "paint/inline_boxes.h"
#include "paint/paint_context.h"
#include "render/display_command.h"

namespace vesk::paint {

using render::PaintResult;

// Where the box that holds a fragment lies, in the coordinates of layout.
struct Placement {
  Point origin{};
  // Line tops are rounded to whole px from this y: 0, or the top of the nearest transformed box.
  double snap_y = 0;

  Placement moved(double dx, double dy) const { return {origin + Point{dx, dy}, snap_y}; }
};

// The inline flow that a line was laid out from.
struct Flow {
  layout::FormattingNodeId node;
  std::span<const layout::InlineItem> items;
  std::span<const layout::FlowItemSource> sources;
  layout::FlowText text;

  // Null when there is no such item, or it is of another kind.
  template <typename Kind>
  const Kind* item(std::size_t index) const {
    return index < items.size() ? std::get_if<Kind>(&items[index]) : nullptr;
  }

  bool is_inside_its_item(const layout::TextFragment& run) const;
  std::string_view text_of(const layout::TextFragment& run) const;
  // What a run draws, given its clusters: its text, and the rest of a grapheme that it begins. Nothing when it holds
  // only the rest of a grapheme begun before it.
  std::string_view drawn_text(const layout::TextFragment& run, std::span<const layout::ClusterPosition> clusters) const;
  std::optional<std::string> link(std::size_t index) const;
  std::optional<std::string> alt(std::size_t index) const;
};

class PagePainter {
 public:
  PagePainter(render::DisplayCommands& commands, const layout::ChapterFormattingTree& chapter,
              const FragmentPaintContext& context)
      : commands_(commands), chapter_(chapter), context_(context) {}

  template <typename Command>
  void append(Command&& command) {
    commands_.emplace_back(std::forward<Command>(command));
  }

  const layout::ChapterFormattingTree& chapter() const { return chapter_; }
  const std::optional<VerticalColumn>& column() const { return context_.vertical_column; }
  PaintResult<Flow> flow_of(const layout::LineFragment& line) const;

  // Where a rectangle of layout stands on the page, in either writing mode.
  Rect to_page(const Rect& laid_out) const { return column() ? column()->to_page(laid_out) : laid_out; }

  // Whether a text run that spans these x may show on the page. Its glyphs may stray a few ems from its advance; a
  // shadow, an inline box or a transform may take it anywhere.
  bool may_show(double left, double width, const render::ReaderRunPaint& paint) const;
  // The same for a character of a vertical line that spans these y on the page.
  bool may_show_down(double top, double length, const render::ReaderRunPaint& paint) const;
  // Around the commands of a transformed box.
  void enter_transform() { ++transforms_; }
  void leave_transform() { --transforms_; }
  double snap_to_device(double px) const;

  // Made once for the page. `id` is one of the chapter's styles.
  PaintResult<render::RunPaint> run_paint(style::StyleId id, render::RunPiece piece);

 private:
  using RunPaintKey = std::tuple<style::StyleId, bool, bool, std::uint64_t, bool>;

  render::DisplayCommands& commands_;
  const layout::ChapterFormattingTree& chapter_;
  const FragmentPaintContext& context_;
  absl::flat_hash_map<style::StyleId, render::FamilyStack> family_stacks_;
  absl::flat_hash_map<RunPaintKey, render::RunPaint> run_paints_;
  int transforms_ = 0;
};

}  // namespace vesk::paint
