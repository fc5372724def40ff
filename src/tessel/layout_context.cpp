#include "tessel/layout_context.h"

#include <algorithm>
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

void place_inline_boxes(std::vector<InlineBox>& boxes, Layout& layout) {
  std::ranges::stable_sort(boxes, {}, &InlineBox::index);
  layout.inline_boxes.reserve(boxes.size());
  const std::uint8_t paragraph_level = layout.is_rtl ? 1 : 0;
  for (const InlineBox& box : boxes) {
    const std::uint32_t cluster = layout.cluster_index(box.index);
    const std::uint8_t level = cluster == 0 ? paragraph_level : layout.clusters[cluster - 1].bidi_level;
    layout.inline_boxes.push_back({box, cluster, level});
  }
}

// False when the clusters all had that value already.
bool apply_to_clusters(Layout& layout, const StyleProperty& property, IndexRange range) {
  bool changed = false;
  for (std::uint32_t start = range.start, end = start; start < range.end; start = end) {
    const std::uint32_t old_index = layout.clusters[start].style_index;
    while (end < range.end && layout.clusters[end].style_index == old_index) ++end;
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
  ShapeContext shaping{fonts, pools};
  // Of the open paragraph.
  RangedStyleBuilder styles;
  std::vector<InlineBox> inline_boxes;
};

LayoutContext::LayoutContext(text::FontCollection fonts) : state_(std::make_unique<State>(std::move(fonts))) {}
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
  return {*state_, text};
}

void LayoutContext::restyle(Layout& layout, const ShapingProperty& property, TextRange range) {
  const IndexRange clusters = layout.cluster_range(range);
  const StyleProperty widened = std::visit([](auto value) { return StyleProperty(value); }, property);
  unjustify(layout);
  if (apply_to_clusters(layout, widened, clusters)) state_->shaping.reshape(layout, clusters);
}

void RangedBuilder::push(const StyleProperty& property, TextRange range) { state_.styles.push(property, range); }

void RangedBuilder::push_inline_box(const InlineBox& box) { state_.inline_boxes.push_back(box); }

Layout RangedBuilder::build() {
  Layout layout;
  layout.text_length = static_cast<std::uint32_t>(text_.size());
  // A paragraph with nothing in it takes the height of its line from a space.
  const std::string_view text = text_.empty() && state_.inline_boxes.empty() ? " " : text_;
  state_.analyzer.analyze_text(text, state_.styles.finish(), hook_, direction_, layout);
  place_inline_boxes(state_.inline_boxes, layout);
  state_.shaping.shape_text(layout);
  return layout;
}

}  // namespace vesk::tessel
