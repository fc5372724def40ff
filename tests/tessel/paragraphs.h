// What the tests of the paragraph engine share.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_fonts.h"
#include "tessel/glyph_runs.h"
#include "tessel/layout_context.h"

namespace vesk::tessel {

// The fonts are also, in their order, the default family and the fallbacks.
inline LayoutContext context_with(std::initializer_list<testing::TestFont> fonts) {
  text::FontCollection collection;
  std::vector<text::FamilyId> families;
  // at(0) keeps the first family that a file gives, and throws if the file registers none.
  for (const testing::TestFont font : fonts) families.push_back(collection.register_fonts(font_bytes(font)).at(0));
  collection.set_generic_family(text::GenericFamily::SansSerif, families);
  collection.set_fallback_families(families);
  return LayoutContext(std::move(collection));
}

// A range may end past the text and then reaches to its last byte, so this one fits a text of any
// length.
inline constexpr TextRange kAll{0, 0xFFFF'FFFF};

struct Push {
  StyleProperty property;
  TextRange range = kAll;
};

// The tests fill this aggregate by position, so the order of its fields matters to them and a new
// field belongs at the end.
struct Paragraph {
  std::string text;
  std::vector<Push> pushes = {};
  std::vector<InlineBox> boxes = {};
  LineBreakOverride hook = nullptr;
  BaseDirection direction = BaseDirection::FirstStrong;
  std::vector<BidiInsertion> controls = {};  // pushed before the boxes

  // Makes a new builder at each call and leaves the paragraph unchanged, so a test can add a push
  // and build again. The pushes keep their order, because the later one wins where two overlap.
  Layout build(LayoutContext& context) const {
    RangedBuilder builder = context.ranged_builder(text);
    for (const auto& [property, range] : pushes) builder.push(property, range);
    for (const auto& [index, control] : controls) builder.push_bidi_control(control, index);
    for (const InlineBox& box : boxes) builder.push_inline_box(box);
    builder.set_line_break_override(hook);
    builder.set_base_direction(direction);
    return builder.build();
  }

  std::string slice(TextRange range) const { return std::string(range.of(text)); }

  // The text with a "|" before every character but the first that `is_marked` picks.
  std::string marked(const Layout& layout, auto is_marked) const {
    std::string result;
    for (std::uint32_t i = 0; i < layout.cluster_count(); ++i) {
      // text_range turns the cluster range {i, i + 1} into bytes. With "12, ab" and a mark on
      // cluster 4 the result is "12, |ab".
      result += (i > 0 && is_marked(layout.clusters[i]) ? "|" : "") + slice(layout.text_range({i, i + 1}));
    }
    return result;
  }
};

inline std::vector<PositionedItem> items_of(const Layout& layout, const LineData& line) {
  std::vector<PositionedItem> items;
  // next() gives an empty optional after the last item, which ends the loop.
  for (GlyphRunIter walk(layout, line); const auto item = walk.next();) items.push_back(*item);
  return items;
}

inline std::string repeated(std::string_view piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

}  // namespace vesk::tessel
