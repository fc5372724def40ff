/*
 * Lays out the inline content of a formatting node as lines, and measures its narrowest and widest
 * sizes. Both routes gather the flow's items, size its atomic boxes, which may come back into this
 * context for nested content, and only then build a paragraph. Fonts, measurements and remembered
 * sizes sit in one shared State, so a new font or host metric has to clear what was measured
 * before.
 */
#include "layout/inline/inline_context.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/core.h>

#include "base/arithmetic.h"
#include "base/result.h"
#include "layout/inline/atomic_boxes.h"
#include "layout/inline/inline_resources.h"
#include "layout/inline/line_corrections.h"
#include "layout/inline/line_stack.h"
#include "layout/inline/marker.h"
#include "layout/inline/paragraph.h"

namespace vesk::layout {
namespace {

// Nested inline-blocks recurse through the callers of these two, which therefore keep their large locals out of that
// recursion.
[[gnu::noinline]] LayoutResult<LayoutOutcome> set_lines(FlowItems&& flow, std::vector<AtomicBox>&& boxes,
                                                        const LayoutConstraints& constraints,
                                                        InlineResources& resources, const CancelFlag& cancel) {
  const InlineTraces traces = InlineTraces::from_environment();
  const LineWidths widths(constraints);
  ParagraphLayout paragraph =
      build_layout(std::move(flow), std::move(boxes), constraints.inline_size, resources, traces);
  VESK_CHECK(break_until_stable(paragraph, widths, resources.fonts, cancel));
  // Stacking works on the finished lines, so it comes after breaking; the check between them stops
  // a cancelled layout before that work begins.
  VESK_CHECK(cancel.check());
  return LayoutOutcome{stack_lines(paragraph, widths, resources, traces)};
}

[[gnu::noinline]] IntrinsicInlineSizes measure_content(FlowItems&& flow, std::vector<AtomicBox>&& boxes,
                                                       InlineResources& resources) {
  // This paragraph is built without an inline size and dropped at the end, so its boxes can be
  // overwritten below.
  ParagraphLayout paragraph =
      build_layout(std::move(flow), std::move(boxes), std::nullopt, resources, InlineTraces::from_environment());
  tessel::Layout& layout = paragraph.layout;
  // These widths count images in full. When there is an image, only the maximum is kept from them.
  tessel::ContentWidths widths = layout.calculate_content_widths();

  // An image is scaled down to whatever width it gets, so only its padding counts towards the least.
  bool has_image = false;
  for (std::size_t i = 0; i < paragraph.boxes.size(); ++i) {
    const AtomicBox& atomic = paragraph.boxes[i];
    if (atomic.inline_block) continue;
    // Relies on `paragraph.boxes` and `layout.inline_boxes` having the same order. An image with
    // 10 px of horizontal inset counts as 10 px here, however wide its picture is.
    layout.inline_boxes[i].box.width = static_cast<float>(atomic.inset.horizontal());
    has_image = true;
  }
  if (has_image) widths.min = layout.calculate_content_widths().min;

  // An empty flow has no line to indent.
  const double indent = widths.max > 0 || !paragraph.flow.text.empty() ? paragraph.flow.text_indent() : 0;
  const double min_content = ceil_to_grid(std::fmax(indent, 0) + widths.min);
  // A negative indent shortens the maximum but not the minimum, and the maximum never ends below
  // the minimum: with an indent of -20 and widths of 50 and 60, both come out as 50.
  return {min_content, std::fmax(ceil_to_grid(indent + widths.max), min_content)};
}

}  // namespace

struct TesselInlineContext::State : InlineResources {
  InlineBlockMemo memo;

  // Fonts and host metrics stay. `sampled_scripts` has to go because its keys hold the addresses
  // of family stacks, which registering a named font destroys; the memo has to go because its
  // sizes were measured with the earlier fonts or metrics.
  void forget_measurements() {
    measurer.forget();
    sampled_scripts.clear();
    memo = {};
  }
};

std::expected<TesselInlineContext, std::string> TesselInlineContext::make(std::span<const SharedBytes> pinned_fonts) {
  auto state = std::make_unique<State>();
  // Pinning comes before the context exists, so no family stack can have been cached yet.
  VESK_CHECK(state->fonts.pin(pinned_fonts));
  return TesselInlineContext(std::move(state));
}

TesselInlineContext::TesselInlineContext(std::unique_ptr<State> state) : state_(std::move(state)) {}
// The moves and the destructor are defaulted here, where State is complete, because destroying or
// replacing what the pointer owns needs the whole type.
TesselInlineContext::TesselInlineContext(TesselInlineContext&&) noexcept = default;
TesselInlineContext& TesselInlineContext::operator=(TesselInlineContext&&) noexcept = default;
TesselInlineContext::~TesselInlineContext() = default;

std::expected<text::FontAttributes, std::string> TesselInlineContext::register_named_font(
    std::string_view family, const SharedBytes& data, const text::DeclaredAttributes& declared) {
  VESK_TRY(attributes, state_->fonts.register_named(family, data, declared));
  // A failed registration has already returned above and keeps the measurements.
  state_->forget_measurements();
  return attributes;
}

std::span<const std::string> TesselInlineContext::family_names() const { return state_->fonts.family_names(); }

std::span<const std::string> TesselInlineContext::named_family_names() const {
  return state_->fonts.named_family_names();
}

LayoutResult<LayoutOutcome> TesselInlineContext::layout(const FormattingTree& tree, FormattingNodeId node,
                                                        const LayoutConstraints& constraints, const BreakToken* token,
                                                        const CancelFlag& cancel) {
  if (token != nullptr) return invalid_layout("inline flows resume through their block container, not a break token");
  if (constraints.available_block_size)
    return invalid_layout("inline flows fragment through their block container; continuous space only");
  VESK_CHECK(cancel.check());

  VESK_TRY(flow, FlowItems::of(tree, node, state_->fonts));
  const InlineRoom room{constraints.inline_size, constraints.fragmentainer_block_size, constraints.fixed_block_size};
  // The boxes are sized from the flow while it is still whole; set_lines() then takes both over.
  VESK_TRY(boxes, AtomicBoxSizer(tree, *this, state_->memo, cancel).size_boxes(flow, room));
  return set_lines(std::move(flow), std::move(boxes), constraints, *state_, cancel);
}

LayoutResult<IntrinsicInlineSizes> TesselInlineContext::intrinsic_inline_sizes(const FormattingTree& tree,
                                                                               FormattingNodeId node) {
  if (!tree.contains(node))
    return invalid_layout(fmt::format("intrinsic-size query for out-of-bounds node {}", node.value));
  auto& known_sizes = state_->memo.about(tree).intrinsic_sizes;
  if (const auto known = known_sizes.find(node); known != known_sizes.end()) return known->second;

  const CancelFlag never_cancelled;
  VESK_TRY(flow, FlowItems::of(tree, node, state_->fonts));
  // The empty room gives percentages nothing to refer to, as the width is the very thing being
  // asked for.
  VESK_TRY(boxes, AtomicBoxSizer(tree, *this, state_->memo, never_cancelled).size_boxes(flow, {}));
  const IntrinsicInlineSizes sizes = measure_content(std::move(flow), std::move(boxes), *state_);
  // Only a success is remembered; after an error the next query does the work again.
  known_sizes.emplace(node, sizes);
  return sizes;
}

MeasuredRun TesselInlineContext::measure_run(const style::InlineFormattingStyle& style, std::string_view text) {
  return state_->measurer.measure_run(TextStyle(style, state_->fonts), text);
}

MarkerGeometry TesselInlineContext::measure_disc(const style::InlineFormattingStyle& style) {
  return disc_geometry(TextStyle(style, state_->fonts));
}

RubyMeasurement TesselInlineContext::measure_ruby_annotation(const style::InlineFormattingStyle& base_style,
                                                             std::string_view base_text,
                                                             std::string_view annotation_text, float annotation_size) {
  return state_->measurer.measure_ruby_annotation(TextStyle(base_style, state_->fonts), base_text, annotation_text,
                                                  annotation_size);
}

void TesselInlineContext::set_host_line_metric(std::string_view family_key, std::string_view sample,
                                               const HostNormalLineMetric& metric, double font_size) {
  // A sample that stored nothing changes no answer, so the measurements are kept.
  if (state_->host_metrics.set({family_key, font_size}, sample, metric)) state_->forget_measurements();
}

}  // namespace vesk::layout
