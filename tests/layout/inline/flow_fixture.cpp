/*
 * Turns short descriptions of inline flows into formatting trees, lays them out with real fonts
 * and reads the result back as plain text and numbers. The builder functions make items and
 * restyles, TreeMaker converts them into nodes with interned styles, and lay_out() runs a context
 * over the tree. What comes back is a Lines, which hands out one Line at a time for its text,
 * glyph positions or ink. The font contexts are built on first use and then shared by their
 * callers, so changes made to one persist.
 */
#include "flow_fixture.h"

#include <algorithm>
#include <limits>
#include <map>
#include <stdexcept>

#include "base/overloaded.h"
#include "base/white_space.h"

namespace vesk::testing {
namespace {

using namespace layout;

// Good for one make() only, which moves the nodes and styles out. Nested flows are added before
// the flow that holds them, so the root is the last node.
class TreeMaker {
 public:
  FormattingTree make(const Flow& flow) {
    // Must come before add_flow(): the block's style is the base for each item and each strut,
    // those inside inline blocks included.
    if (flow.restyle) flow.restyle(block_style_);
    const FormattingNodeId root = add_flow(flow.items, flow.box);
    FormattingTree tree = FormattingTree::with_styles(std::move(nodes_), root, std::move(styles_)).value();
    tree.set_strut_styles({struts_.begin(), struts_.end()});
    return tree;
  }

 private:
  FormattingNodeId add_flow(const std::vector<Item>& items, const style::LayoutStyle& box) {
    InlineFlow flow;
    for (const Item& item : items) flow.items.push_back(convert(item));
    // Taken only after the items are converted, because an inline block among them adds nodes of
    // its own. With one such block, the inner flow gets 0 and this one gets 1; an id taken earlier
    // would name the inner flow.
    const FormattingNodeId id{static_cast<std::uint32_t>(nodes_.size())};
    nodes_.push_back({std::move(flow), styles_.layout.intern(box).value(), {}});
    // The strut takes the block's style, so a restyle on an inline block's item reaches neither
    // the strut nor the content inside it.
    struts_[id] = styles_.inline_styles.intern(block_style_).value();
    return id;
  }

  InlineItem convert(const Item& item) {
    // A fresh copy for each item keeps one item's restyle from carrying over to the next.
    Style own = block_style_;
    if (item.restyle) item.restyle(own);
    InlineItem converted = item.item;
    std::visit([&](auto& any) { any.style = styles_.inline_styles.intern(own).value(); }, converted);
    // Each text is an element of its own.
    if (auto* text = std::get_if<TextItem>(&converted)) text->opened_boxes = text->closed_boxes = {text->style};
    if (auto* picture = std::get_if<ImageItem>(&converted))
      picture->layout_style = styles_.layout.intern(item.box).value();
    if (auto* block = std::get_if<InlineBlockItem>(&converted)) {
      // Recurses for the content. The box goes to both the new node and the item, so the two agree
      // on padding and sizes.
      block->node = add_flow(item.content, item.box);
      block->layout_style = styles_.layout.intern(item.box).value();
    }
    return converted;
  }

  Style block_style_;
  std::vector<FormattingNode> nodes_;
  FormattingTreeStyles styles_;
  std::map<FormattingNodeId, style::StyleId> struts_;
};

}  // namespace

Item::Item(std::string text, Restyle restyle_item) : item(TextItem{}), restyle(std::move(restyle_item)) {
  std::get<TextItem>(item).text = std::move(text);
}

Item ruby(std::string base, std::string annotation, style::RubyAlign align) {
  Item item(std::move(base));
  // The 0.5 sets the annotation at half the size of its base.
  std::get<TextItem>(item.item).ruby_annotation = RubyAnnotation{std::move(annotation), 0.5F, align};
  return item;
}

// Spreads one annotation over several items: the first carries it together with the number of
// items, and each text is marked as part of the base. A picture has no such mark but still counts,
// so "o", a picture and "o" give 3. The list must not be empty and must start with a text, or
// std::get throws.
std::vector<Item> ruby_over(std::vector<Item> base, std::string annotation, style::RubyAlign align) {
  for (Item& part : base) {
    if (auto* text = std::get_if<TextItem>(&part.item)) text->in_ruby_base = true;
  }
  std::get<TextItem>(base.front().item).ruby_annotation =
      RubyAnnotation{std::move(annotation), 0.5F, align, static_cast<std::uint32_t>(base.size())};
  return base;
}

std::vector<Item> concat(std::initializer_list<std::vector<Item>> lists) {
  std::vector<Item> items;
  for (const std::vector<Item>& list : lists) items.insert(items.end(), list.begin(), list.end());
  return items;
}

Item image(double width, double height, style::LayoutStyle box) {
  ImageItem picture;
  picture.intrinsic_width = width;
  picture.intrinsic_height = height;
  Item item(picture);
  item.box = box;
  return item;
}

Item inline_block(std::vector<Item> content, style::LayoutStyle box) {
  Item item(InlineBlockItem{});
  item.content = std::move(content);
  item.box = box;
  return item;
}

// A positive shift raises and a negative one lowers; the lowered "n" of the ruby tests uses -3.
Item raised(Item item, double shift) {
  std::visit([&](auto& any) { any.baseline_shift_px = shift; }, item.item);
  return item;
}

Restyle aligned(style::TextAlign align) {
  return [=](Style& style) { style.text.text_align = align; };
}

Restyle right_to_left(Restyle also) {
  return [=](Style& style) {
    style.direction = style::Direction::Rtl;
    // Runs after the direction is set, so it has the last word; an empty one is skipped.
    if (also) also(style);
  };
}

Restyle font_size(double px) {
  return [=](Style& style) { style.font.size = style::CssPx::clamped(px); };
}

FormattingTree make_tree(const Flow& flow) { return TreeMaker().make(flow); }

TesselInlineContext make_context(std::initializer_list<TestFont> fonts) {
  std::vector<SharedBytes> files;
  for (const TestFont font : fonts) files.push_back(font_bytes(font));
  return TesselInlineContext::make(files).value();
}

TesselInlineContext& pinned_fonts() {
  // Built on the first call and kept until the program ends, which spares each test from loading
  // the fonts. Callers get a mutable reference, so whatever they register or set stays for the
  // tests that follow.
  static TesselInlineContext context =
      make_context({TestFont::Tinos, TestFont::NotoNaskhArabic, TestFont::IpaexMincho});
  return context;
}

TesselInlineContext& cjk_font() {
  static TesselInlineContext context = make_context({TestFont::NotoSerifCjk});
  return context;
}

std::string Line::text() const {
  std::string joined;
  for (const InlineFragment& fragment : children()) {
    const auto* piece = std::get_if<TextFragment>(&fragment);
    // Each child that is not text becomes one U+FFFC, which lets an expected string show where
    // pictures and blocks stand.
    joined += piece != nullptr ? text_of(*piece) : "\uFFFC";
  }
  return joined;
}

std::vector<TextFragment> Line::pieces() const {
  std::vector<TextFragment> found;
  for (const InlineFragment& fragment : children())
    if (const auto* piece = std::get_if<TextFragment>(&fragment)) found.push_back(*piece);
  return found;
}

std::vector<std::string> Line::piece_texts() const {
  std::vector<std::string> texts;
  for (const TextFragment& piece : pieces()) texts.push_back(text_of(piece));
  return texts;
}

// One x for each cluster, in the order of the pieces: the line's offset, the piece's, the shift of
// the glyphs within it and the cluster's own. Boxes add no entry but move what follows: a 16 px
// mark, a 10 px picture and another mark give 0 and 26.
std::vector<double> Line::positions() const {
  std::vector<double> found;
  for (const TextFragment& piece : pieces())
    for (const ClusterPosition& cluster : clusters(piece))
      found.push_back(x + piece.x + details(piece).glyph_offset + cluster.x);
  return found;
}

// The extent from the leftmost to the rightmost child, without the white space that ends the line.
// If nothing counts, the infinities remain, with left above right.
std::pair<double, double> Line::ink() const {
  double left = std::numeric_limits<double>::infinity();
  double right = -left;
  for (const InlineFragment& fragment : children()) {
    auto [start, end] = std::visit([](const auto& any) { return std::pair(any.x, any.x + any.width); }, fragment);
    // Only the last child can hold the line's trailing white space. If it is blank throughout it
    // is left out altogether.
    if (const auto* piece = std::get_if<TextFragment>(&fragment); piece && &fragment == &children().back()) {
      if (is_blank(text_of(*piece))) continue;
      // Clusters are in text order, so a first one to the right of the last means right-to-left
      // text, whose trailing space lies at the left edge. A single cluster counts as
      // left-to-right.
      const bool runs_leftwards = clusters(*piece).front().x > clusters(*piece).back().x;
      if (runs_leftwards) start += trailing_whitespace();
      if (!runs_leftwards) end -= trailing_whitespace();
    }
    left = std::min(left, x + start);
    right = std::max(right, x + end);
  }
  return {left, right};
}

// Throws if the index is out of range or the child is not a line. The Line shares the flow's text,
// from which its pieces are read.
Line Lines::operator[](std::size_t index) const { return {std::get<LineFragment>(box.children.at(index)), flow_text}; }

std::string Lines::text() const {
  std::string joined;
  for (std::size_t i = 0; i < size(); ++i) joined += (i > 0 ? "|" : "") + (*this)[i].text();
  return joined;
}

Lines lay_out(const Flow& flow, const LayoutConstraints& constraints, TesselInlineContext& context) {
  const FormattingTree tree = make_tree(flow);
  auto outcome = context.layout(tree, tree.root(), constraints, nullptr, {});
  // A refused layout becomes an exception with the error spelled out, so callers can use the
  // result without checking it.
  if (!outcome) throw std::runtime_error(debug_form(outcome.error()));
  // The tree ends with this function, so its text is copied into shared storage for the lines to
  // read from.
  return {std::make_shared<std::string>(tree.flow_text(tree.root()).text), std::move(outcome->fragment)};
}

Lines lay_out(const Flow& flow, double width, TesselInlineContext& context) {
  return lay_out(flow, LayoutConstraints{.inline_size = width}, context);
}

}  // namespace vesk::testing
