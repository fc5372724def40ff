// The way into the paragraph engine: a context that lives as long as its fonts do, and a builder per paragraph.
//
//   RangedBuilder builder = context.ranged_builder(text);
//   builder.push(FontSize{20}, {0, 5});
//   Layout layout = builder.build();
//   break_all_lines(layout, 300);
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "tessel/break_overrides.h"
#include "tessel/layout.h"
#include "tessel/style.h"
#include "text/font_collection.h"

namespace vesk::tessel {

class RangedBuilder;

// Owns the fonts, what has been learnt about them, and the buffers that every paragraph reuses. Belongs to one thread.
class LayoutContext {
 public:
  explicit LayoutContext(text::FontCollection fonts = {});
  LayoutContext(LayoutContext&&) noexcept;
  LayoutContext& operator=(LayoutContext&&) noexcept;
  ~LayoutContext();

  text::FontCollection& fonts();
  const text::FontCollection& fonts() const;

  // The pooled forms of the properties whose values are lists; worth keeping with a style that is used often. A
  // stack holds the families that the collection has at the time of the call, and drops names that it lacks.
  FontStack resolve_font_family(std::span<const FontFamily> families);
  FontFeatures resolve_features(std::span<const text::FontFeature> settings);
  FontVariations resolve_variations(std::span<const text::FontVariation> settings);
  Locale resolve_locale(std::string_view language_tag);

  // Opens a paragraph of UTF-8 text, below 4 GiB, which must outlive the builder. One builder is open at a time.
  RangedBuilder ranged_builder(std::string_view text);

  // Makes `layout` what it would be had `property` been pushed last, shaping only the text near `range` again. The
  // lines from the one before the range on are stale afterwards, and must be broken again.
  void restyle(Layout& layout, const ShapingProperty& property, TextRange range);

 private:
  friend class RangedBuilder;
  struct State;
  std::unique_ptr<State> state_;
};

class RangedBuilder {
 public:
  // A later push wins where ranges overlap. A range is cut off at the end of the text.
  void push(const StyleProperty& property, TextRange range);
  // Boxes and bidi controls at one index keep the order in which they were pushed.
  void push_inline_box(const InlineBox& box);
  // One of LRE, RLE, LRO, RLO, PDF, LRI, RLI, FSI and PDI.
  void push_bidi_control(char32_t control, std::uint32_t index);
  void set_line_break_override(LineBreakOverride hook) { hook_ = hook; }
  // Unless it is set, the first strong character decides.
  void set_base_direction(BaseDirection direction) { direction_ = direction; }

  // Analyses and shapes the paragraph. The builder is spent afterwards.
  Layout build();

 private:
  friend class LayoutContext;
  RangedBuilder(LayoutContext::State& state, std::string_view text) : state_(state), text_(text) {}

  LayoutContext::State& state_;
  std::string_view text_;
  LineBreakOverride hook_ = nullptr;
  BaseDirection direction_ = BaseDirection::FirstStrong;
};

}  // namespace vesk::tessel
