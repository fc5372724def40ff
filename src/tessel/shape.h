// Shaping of an analysed paragraph. The text is cut into items where the script, the level or a style that the shaper
// reads changes and where a box stands; an item is cut into runs where the font changes; each run is shaped alone.
#pragma once

#include <span>
#include <vector>

#include "tessel/font_selector.h"
#include "tessel/layout.h"
#include "tessel/resolve_context.h"
#include "text/font_collection.h"
#include "text/shaper.h"

namespace vesk::tessel {

// Keeps its buffers and its font choices from paragraph to paragraph.
class ShapeContext {
 public:
  ShapeContext(const text::FontCollection& fonts, const ResolveContext& pools) : fonts_(fonts), pools_(pools) {}

  void shape_text(Layout& layout);
  // Brings a shaped layout up to date after the styles of the `changed` clusters were replaced.
  void reshape(Layout& layout, IndexRange changed);

 private:
  void shape_range(Layout& layout, IndexRange range);
  void shape_item(Layout& layout, IndexRange item);
  void shape_run(Layout& layout, IndexRange item, IndexRange run, const SelectedFont& font);

  const text::FontCollection& fonts_;
  const ResolveContext& pools_;
  FontSelector selector_;
  text::Shaper shaper_;
  std::vector<char32_t> item_text_;
};

}  // namespace vesk::tessel
