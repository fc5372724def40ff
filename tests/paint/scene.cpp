/*
 * Builds a small formatting tree and line fragments by hand, paints them, and gives back the
 * display commands or a text dump of them. Nodes and styles gather in the scene, and line() and
 * commands() each build a fresh tree from what is there at the time. A flow must therefore be
 * added before a line is made for it.
 */
#include "paint/scene.h"

#include <memory>
#include <utility>

#include "base/result.h"
#include "base/utf8.h"

namespace vesk::testing {

using namespace layout;

// The first block takes node 0, so the first flow that a test adds is node 1.
Scene::Scene() {
  styles_.layout.intern(style::anonymous_block_style()).value();
  add_style({});
  add_block();
}

style::StyleId Scene::add_style(style::InlineFormattingStyle style) {
  // This replaces whatever size the caller set.
  style.font.size = style::CssPx::clamped(20);
  return styles_.inline_styles.intern(std::move(style)).value();
}

style::LayoutStyleId Scene::add_layout_style(const style::LayoutStyle& style) {
  return styles_.layout.intern(style).value();
}

FormattingNodeId Scene::add_block() {
  nodes_.emplace_back();
  return {static_cast<std::uint32_t>(nodes_.size() - 1)};
}

FormattingNodeId Scene::add_flow(std::vector<InlineItem> items) {
  const FormattingNodeId id = add_block();
  nodes_.back().content = InlineFlow{std::move(items)};
  return id;
}

LineFragment Scene::line(FormattingNodeId flow, const std::vector<Piece>& pieces, LineContent others) const {
  const FormattingTree tree = FormattingTree::with_styles(nodes_, {}, styles_).value();
  const FlowText whole = tree.flow_text(flow);
  for (const Piece& piece : pieces) {
    const std::uint32_t item_start = whole.item_start(piece.item);
    const std::string_view item = whole.text.substr(item_start, whole.item_end(piece.item) - item_start);
    const std::string_view text = piece.text.empty() ? item : piece.text;
    // The piece's text must occur in its item, and the first occurrence is taken: "b" in "abab"
    // starts one byte into the item.
    const auto start = static_cast<std::uint32_t>(item_start + item.find(text));
    MeasuredRun run = evenly_measured(text, piece.pitch);
    // The offsets counted from the piece's own text become offsets in the whole flow's text.
    for (ClusterPosition& cluster : run.pieces) cluster.byte_offset += start;

    TextFragment fragment{.x = piece.x,
                          .width = run.advance,
                          .item = piece.item,
                          .start = start,
                          .end = static_cast<std::uint32_t>(start + text.size()),
                          .snap_glyphs = piece.snap_glyphs};
    others.set_clusters(fragment, run.pieces);
    others.set_details(fragment, piece.details);
    others.children.emplace_back(fragment);
  }
  return {.height = 30, .baseline = 20, .node = flow, .content = std::make_shared<LineContent>(std::move(others))};
}

render::PaintResult<render::DisplayCommands> Scene::commands(const BoxFragment& page, Point origin) const {
  ChapterFormattingTree chapter{records, FormattingTree::with_styles(nodes_, {}, styles_).value()};
  chapter.flow_boxes = layout::index_flow_boxes(chapter.tree);
  render::DisplayCommands painted;
  VESK_CHECK(paint::append_fragment_display_commands(painted, chapter, page, context, origin));
  return painted;
}

std::string Scene::paint(const BoxFragment& page, Clusters clusters) const {
  const auto painted = commands(page);
  // A failure takes the place of the dump, so a failed comparison shows its reason.
  return painted ? dump(*painted, clusters) : painted.error();
}

std::string Scene::paint(const LineFragment& line, Clusters clusters) const {
  return paint(BoxFragment{.node = line.node, .children = {line}}, clusters);
}

// Positions advance by character but offsets by byte: "éa" at pitch 10 gives clusters at 0 and 10
// with offsets 0 and 2, and an advance of 20.
MeasuredRun evenly_measured(std::string_view text, double pitch) {
  MeasuredRun run;
  for (const Utf8Char c : Chars(text)) {
    run.pieces.push_back({run.advance, static_cast<std::uint32_t>(c.offset)});
    run.advance += pitch;
  }
  return run;
}

}  // namespace vesk::testing
