// Inline flows written as lists of items, and their lines read back as text and positions.
//
// At the default 16 px, Tinos makes "x", "o" and "n" 8 px wide and a space 4 px; the Japanese faces make every
// ideograph, kana and fullwidth mark 16 px.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "layout/fragment/formatting_tree.h"
#include "layout/inline/inline_context.h"
#include "support/test_fonts.h"

namespace vesk::testing {

using Style = style::InlineFormattingStyle;
using Restyle = std::function<void(Style&)>;

struct Item {
  Item(const char* text) : Item(std::string(text)) {}
  Item(std::string text, Restyle restyle_item = {});
  Item(layout::InlineItem value) : item(std::move(value)) {}

  layout::InlineItem item;
  Restyle restyle;            // On top of the block's style.
  style::LayoutStyle box;     // Of an image or an inline-block.
  std::vector<Item> content;  // Of an inline-block.
};

Item ruby(std::string base, std::string annotation, style::RubyAlign align = style::RubyAlign::SpaceAround);
// A base of several items, the first of which carries the annotation, followed by the items after it.
std::vector<Item> ruby_over(std::vector<Item> base, std::string annotation,
                            style::RubyAlign align = style::RubyAlign::SpaceAround);
std::vector<Item> concat(std::initializer_list<std::vector<Item>> lists);
Item image(double width, double height, style::LayoutStyle box = {});
Item inline_block(std::vector<Item> content, style::LayoutStyle box = {});
Item raised(Item item, double shift);

Restyle aligned(style::TextAlign align);
Restyle font_size(double px);
// The direction of a block of right-to-left text.
Restyle right_to_left(Restyle also = {});

struct Flow {
  std::vector<Item> items;
  Restyle restyle{};  // Of the block, which its items inherit.
  style::LayoutStyle box{};
};

// The root is the flow.
layout::FormattingTree make_tree(const Flow& flow);

layout::TesselInlineContext make_context(std::initializer_list<TestFont> fonts);
// Tinos, then Noto Naskh Arabic, then IPAex Mincho.
layout::TesselInlineContext& pinned_fonts();
// Noto Serif CJK alone.
layout::TesselInlineContext& cjk_font();

struct Line : layout::LineFragment {
  std::shared_ptr<const std::string> flow_text;

  std::string text_of(const layout::TextFragment& piece) const {
    return flow_text->substr(piece.start, piece.end - piece.start);
  }
  // A box shows as U+FFFC.
  std::string text() const;
  std::vector<layout::TextFragment> pieces() const;
  std::vector<std::string> piece_texts() const;
  // Where each character is painted in the flow, in logical order.
  std::vector<double> positions() const;
  // The extent in the flow of all but the trailing spaces.
  std::pair<double, double> ink() const;

  template <typename Kind>
  const Kind& child(std::size_t position) const {
    return std::get<Kind>(checked_at(children(), position));
  }
};

struct Lines {
  std::shared_ptr<const std::string> flow_text;
  layout::BoxFragment box;

  std::size_t size() const { return box.children.size(); }
  Line operator[](std::size_t index) const;
  // The lines joined by "|".
  std::string text() const;
};

// Throws when layout fails.
Lines lay_out(const Flow& flow, const layout::LayoutConstraints& constraints,
              layout::TesselInlineContext& context = pinned_fonts());
Lines lay_out(const Flow& flow, double width, layout::TesselInlineContext& context = pinned_fonts());

}  // namespace vesk::testing
