/*
 * Builds layouts and restyles finished ones, on buffers and caches that one `State` holds. A
 * `RangedBuilder` gathers styles, boxes and bidi controls in that shared state, and `build` sorts
 * the insertions, analyses the text, places the boxes and shapes the result, in that order.
 * `restyle` skips the analysis: it gives clusters new style records and reshapes only if a style
 * changed. Opening a builder resets the gathered input, so a second one would wipe out what the
 * first had collected.
 */
#include "tessel/layout_context.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "base/invariant.h"
#include "tessel/alignment.h"
#include "tessel/analysis.h"
#include "tessel/ranged_styles.h"
#include "tessel/resolve_context.h"
#include "tessel/shape.h"

namespace vesk::tessel {
namespace {

// In text order, with the levels that bidi resolution gave them.
void place_inline_boxes(std::span<const InlineBox> boxes, std::span<const BidiLevel> levels, Layout& layout) {
  layout.inline_boxes.reserve(boxes.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    // `cluster_index` reads `text_length` and the clusters, so the text must be analysed first.
    // The i-th level belongs to the i-th box, so both lists need the same order.
    layout.inline_boxes.push_back({boxes[i], layout.cluster_index(boxes[i].index), levels[i]});
  }
}

// False when the clusters all had that value already.
bool apply_to_clusters(Layout& layout, const StyleProperty& property, IndexRange range) {
  bool changed = false;
  // Each pass takes one stretch of clusters with the same style index. With two styles, indices 0
  // 0 1 1 0 become 2 2 3 3 4 if each style changes: equal results are not merged.
  for (std::uint32_t start = range.start, end = start; start < range.end; start = end) {
    const std::uint32_t old_index = layout.clusters[start].style_index;
    while (end < range.end && layout.clusters[end].style_index == old_index) ++end;
    // A copy, because the old record may serve clusters outside the range and `push_back` may move
    // the list.
    ResolvedStyle style = layout.styles[old_index];
    style.apply(property);
    if (style == layout.styles[old_index]) continue;
    const auto new_index = static_cast<std::uint32_t>(layout.styles.size());
    layout.styles.push_back(style);
    for (std::uint32_t i = start; i < end; ++i) layout.clusters[i].style_index = new_index;
    changed = true;
  }
  return changed;
}

}  // namespace

struct LayoutContext::State {
  explicit State(text::FontCollection collection) : fonts(std::move(collection)) {}

  text::FontCollection fonts;
  ResolveContext pools;
  Analyzer analyzer;
  // Members are initialised in the order of declaration, so `fonts` and `pools` must stay above
  // this one.
  ShapeContext shaping{fonts, pools};
  // Of the open paragraph.
  RangedStyleBuilder styles;
  std::vector<InlineBox> inline_boxes;
  std::vector<BidiInsertion> insertions;  // the boxes among the controls, in the order of pushing
};

LayoutContext::LayoutContext(text::FontCollection fonts) : state_(std::make_unique<State>(std::move(fonts))) {}
// Defaulted here, where `State` is complete, because `unique_ptr` needs that to delete it. A
// moved-from context has no state and can only be destroyed or assigned to.
LayoutContext::LayoutContext(LayoutContext&&) noexcept = default;
LayoutContext& LayoutContext::operator=(LayoutContext&&) noexcept = default;
LayoutContext::~LayoutContext() = default;

text::FontCollection& LayoutContext::fonts() { return state_->fonts; }
const text::FontCollection& LayoutContext::fonts() const { return state_->fonts; }

FontStack LayoutContext::resolve_font_family(std::span<const FontFamily> families) {
  return state_->pools.resolve_font_family(state_->fonts, families);
}

FontFeatures LayoutContext::resolve_features(std::span<const text::FontFeature> settings) {
  return state_->pools.resolve_features(settings);
}

FontVariations LayoutContext::resolve_variations(std::span<const text::FontVariation> settings) {
  return state_->pools.resolve_variations(settings);
}

Locale LayoutContext::resolve_locale(std::string_view language_tag) {
  return state_->pools.resolve_locale(language_tag);
}

RangedBuilder LayoutContext::ranged_builder(std::string_view text) {
  invariant(std::in_range<std::uint32_t>(text.size()), "a paragraph is shorter than 4 GiB");
  state_->styles.begin(static_cast<std::uint32_t>(text.size()));
  state_->inline_boxes.clear();
  state_->insertions.clear();
  return {*state_, text};
}

void LayoutContext::restyle(Layout& layout, const ShapingProperty& property, TextRange range) {
  const IndexRange clusters = layout.cluster_range(range);
  const StyleProperty widened = std::visit([](auto value) { return StyleProperty(value); }, property);
  unjustify(layout);
  // `reshape` is not given the property, so the clusters must have their new styles before it
  // runs.
  if (apply_to_clusters(layout, widened, clusters)) state_->shaping.reshape(layout, clusters);
}

void RangedBuilder::push(const StyleProperty& property, TextRange range) { state_.styles.push(property, range); }

void RangedBuilder::push_inline_box(const InlineBox& box) {
  // A box is kept twice: here with its size, and below as a character that takes part in the bidi
  // analysis.
  state_.inline_boxes.push_back(box);
  state_.insertions.push_back({box.index, kObjectReplacement});
}

void RangedBuilder::push_bidi_control(char32_t control, std::uint32_t index) {
  invariant(is_bidi_control(control), "only explicit bidi formatting characters are pushed as controls");
  state_.insertions.push_back({index, control});
}

Layout RangedBuilder::build() {
  Layout layout;
  // Taken from the real text, so an empty paragraph keeps length 0 although a space is analysed
  // for it.
  layout.text_length = static_cast<std::uint32_t>(text_.size());
  // A paragraph with nothing in it takes the height of its line from a space.
  const std::string_view text = text_.empty() && state_.inline_boxes.empty() ? " " : text_;
  // Both sorts are stable, so boxes at one index have the same order in both lists and their
  // levels still match. Boxes pushed as A at 5, B at 2 and C at 5 come out as B, A, C in each.
  std::ranges::stable_sort(state_.inline_boxes, {}, &InlineBox::index);
  std::ranges::stable_sort(state_.insertions, {}, &BidiInsertion::index);
  state_.analyzer.analyze_text(text, state_.styles.finish(), hook_, direction_, state_.insertions, layout);
  place_inline_boxes(state_.inline_boxes, state_.analyzer.box_levels(), layout);
  state_.shaping.shape_text(layout);
  return layout;
}

}  // namespace vesk::tessel
