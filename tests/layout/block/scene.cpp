/*
 * Turns nested Box values into formatting trees, lays them out page by page and writes where the
 * named boxes land as one line of text. The builders pair content with rule words; Scene::build
 * walks the boxes depth first, parses the words into styles, and keeps a list of names that runs
 * parallel to the nodes. Scene::paginate then hands each page's break token to the next layout
 * until none is left, and describe adds up the offsets of nested fragments into page coordinates.
 * Paragraphs go through FakeInlineContext, which stacks 10 px words into lines by plain arithmetic
 * and counts its calls.
 */
#include "scene.h"

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "base/result.h"

namespace vesk::layout::scene {
namespace {

using style::LayoutStyle;
using style::LengthPercentage;

// Both the width and the height of a word, which is one byte of text. A full page width thus holds
// ten words.
constexpr double kWord = 10;
constexpr double kPageWidth = 100;
constexpr std::size_t kMaxPages = 100'000;

// The number is read up to the percent sign, so "50%" becomes the fraction 0.5. A value that does
// not begin with a number, such as "auto", makes std::stod throw.
LengthPercentage parse_length(const std::string& value) {
  return value.ends_with('%') ? LengthPercentage::fraction(std::stod(value) / 100)
                              : LengthPercentage::px(std::stod(value));
}

style::PreferredSize parse_size(const std::string& value) {
  if (value == "fit-content") return {style::PreferredSize::Kind::FitContent};
  return style::PreferredSize::of(parse_length(value));
}

// An empty side, as in "m:10", sets all four; a letter sets its own side and leaves the others as
// they were, so "m:10 mt:0" clears just the top. Any other suffix changes nothing.
template <typename T>
void set_sides(style::PhysicalSides<T>& sides, std::string_view side, const T& value) {
  if (side.empty() || side == "t") sides.top = value;
  if (side.empty() || side == "r") sides.right = value;
  if (side.empty() || side == "b") sides.bottom = value;
  if (side.empty() || side == "l") sides.left = value;
}

void apply_rule(LayoutStyle& style, const std::string& rule) {
  static const std::map<std::string, void (*)(LayoutStyle&)> keywords = {
      {"float:left", [](LayoutStyle& s) { s.float_side = style::Float::Left; }},
      {"float:right", [](LayoutStyle& s) { s.float_side = style::Float::Right; }},
      {"clear:left", [](LayoutStyle& s) { s.clear = style::Clear::Left; }},
      {"clear:right", [](LayoutStyle& s) { s.clear = style::Clear::Right; }},
      {"clear:both", [](LayoutStyle& s) { s.clear = style::Clear::Both; }},
      {"hidden", [](LayoutStyle& s) { s.overflow = style::Overflow::Hidden; }},
      {"flow-root", [](LayoutStyle& s) { s.display.inside = style::LayoutDisplayInside::FlowRoot; }},
      {"flex", [](LayoutStyle& s) { s.display.inside = style::LayoutDisplayInside::Flex; }},
      {"center", [](LayoutStyle& s) { s.align_items = style::FlexAlignment::Center; }},
      {"border-box", [](LayoutStyle& s) { s.box_sizing = style::BoxSizing::BorderBox; }},
      {"break-before", [](LayoutStyle& s) { s.break_before = style::BreakBetween::Column; }},
      {"break-after", [](LayoutStyle& s) { s.break_after = style::BreakBetween::Column; }},
      {"middle", [](LayoutStyle& s) { s.cell_vertical_align = style::CellVerticalAlign::Middle; }},
      {"bottom", [](LayoutStyle& s) { s.cell_vertical_align = style::CellVerticalAlign::Bottom; }},
      {"rtl", [](LayoutStyle& s) { s.direction = style::Direction::Rtl; }},
  };
  // Whole words are looked up before the split at the colon, since keywords such as "float:left"
  // contain one too.
  if (const auto keyword = keywords.find(rule); keyword != keywords.end()) return keyword->second(style);

  const std::string name = rule.substr(0, rule.find(':'));
  // "mt:-5" splits into "mt" and "-5". For a word that has no colon and is no keyword, the name is
  // the whole word and this substr throws std::out_of_range, so a misspelt keyword does not pass
  // unnoticed.
  const std::string value = rule.substr(name.size() + 1);
  if (name == "w") {
    style.width = parse_size(value);
  } else if (name == "h") {
    style.height = parse_size(value);
  } else if (name == "max-w") {
    style.max_width = parse_length(value);
  } else if (name == "spacing") {
    // One number serves both directions. Percentages have no meaning here: std::stod stops at the
    // sign, so "12%" counts as 12 px.
    style.border_spacing.horizontal = style.border_spacing.vertical =
        style::NonNegativeCssPx::clamped(std::stod(value));
  } else if (name.starts_with('m')) {
    // "max-w" has to be tested before this branch, or it would be taken for a margin with the side
    // "ax-w" and set nothing. Margins alone accept "auto", which is stored as no value.
    set_sides(style.margin, name.substr(1), {value == "auto" ? std::nullopt : std::optional(parse_length(value))});
  } else {
    // The assertion returns from this function when it fails, which it can do because the function
    // returns void. parse_rules then goes on with the next word.
    ASSERT_TRUE(name.starts_with('p')) << rule;
    set_sides(style.padding, name.substr(1), {parse_length(value)});
  }
}

Box paragraph(std::string rules, std::vector<InlineItem> items) {
  return {InlineFlow{std::move(items)}, std::move(rules)};
}

// Every item starts a line, and text wraps to the width that the floats leave.
class LineStacker {
 public:
  LineStacker(FormattingNodeId node, const LayoutConstraints& constraints)
      : floats_(constraints.float_intrusion.value_or(FloatIntrusion{})),
        box_{.width = constraints.inline_size, .node = node} {}

  // Covers the bytes from start up to end; an empty range adds no line. In a 100 px box with a 30
  // px float that ends at 20, 25 words make lines of 7, 7, 10 and 1.
  void add_text(std::uint32_t item, std::uint32_t start, std::uint32_t end) {
    while (start < end) {
      // As in the inline context, a word that finds no room beside the floats goes below them.
      if (beside_floats() && box_.width - floats_.left - floats_.right < kWord) box_.height = floats_.until;
      // Asks about the floats again, because the step above may just have moved below them.
      const double room = box_.width - (beside_floats() ? floats_.left + floats_.right : 0);
      // At least one word goes on a line however narrow the box is, or the loop would never end.
      // std::fmax and std::fmin also pass over an operand that is not a number, and the words left
      // bound the count before it becomes an integer, even when the room is infinite.
      const auto count = static_cast<std::uint32_t>(std::fmin(std::fmax(room / kWord, 1), end - start));
      add_line(TextFragment{.width = count * kWord, .item = item, .start = start, .end = start + count}, count * kWord,
               kWord);
      start += count;
    }
  }

  // As in the inline context, the floats hold the line's children in, and the line's own offset is its alignment's.
  void add_line(InlineFragment child, double width, double height) {
    const double inset = beside_floats() ? floats_.left : 0;
    std::visit([&](auto& kind) { kind.x = inset; }, child);
    // The line takes its y from the height so far and its index from the number of lines before
    // it, so the height may grow only after the line is added. No room is checked here: an image
    // stays beside the floats at any width.
    box_.children.emplace_back(LineFragment{.y = box_.height,
                                            .width = width,
                                            .height = height,
                                            .node = box_.node,
                                            .index = static_cast<std::uint32_t>(box_.children.size()),
                                            .content = std::make_shared<LineContent>(LineContent{{std::move(child)}})});
    box_.height += height;
  }

  // Moves the box out, so it is the last call on a stacker.
  BoxFragment take() { return std::move(box_); }

 private:
  // The top of the line alone decides. With floats that end at 20, a line starting at 15 is still
  // narrowed for its whole height, and one starting at 20 has the full width.
  bool beside_floats() const { return box_.height < floats_.until; }

  FloatIntrusion floats_;
  BoxFragment box_;
};

}  // namespace

Box block(std::string rules, std::vector<Box> children) {
  return {BlockContainer{}, std::move(rules), std::move(children)};
}
Box leaf(std::string rules, double height, bool breakable) { return {SizedLeaf{height, breakable}, std::move(rules)}; }
// The direction goes into the table's content and is separate from the "rtl" rule, which sets the
// style.
Box table(std::string rules, std::vector<Box> rows, style::Direction direction) {
  return {Table{direction}, std::move(rules), std::move(rows)};
}
Box row(std::string rules, std::vector<Box> cells) { return {TableRow{}, std::move(rules), std::move(cells)}; }
Box cell(std::string rules, std::vector<Box> children, std::uint32_t span, std::uint32_t row_span) {
  return {TableCell{span, row_span}, std::move(rules), std::move(children)};
}

// One item of one-byte characters, so that byte offsets in the fragments are also counts of words.
Box words(std::string rules, std::size_t count) {
  return paragraph(std::move(rules), {TextItem{std::string(count, 'x')}});
}
// The bytes of `end` are laid out as words like the rest and add to the length of the flow.
Box text(std::string rules, std::size_t count, std::string_view end) {
  Box flow = paragraph(std::move(rules), {TextItem{std::string(count, 'x') + std::string(end)}});
  std::get<InlineFlow>(flow.content).anonymous = true;
  return flow;
}
// Separate items rather than one long text, because each item starts a line: a count of 1000 gives
// 10,000 px at any width.
Box lines(std::string rules, std::size_t count) {
  return paragraph(std::move(rules), std::vector<InlineItem>(count, TextItem{"x"}));
}
Box images(std::string rules, const std::vector<double>& heights) {
  std::vector<InlineItem> items;
  for (const double height : heights) items.emplace_back(ImageItem{.intrinsic_height = height});
  return paragraph(std::move(rules), std::move(items));
}

// Words apply from left to right on top of the anonymous block style, so a later word wins over an
// earlier one for the same property. Names are skipped here; Scene::build reads them.
LayoutStyle parse_rules(std::string_view rules) {
  LayoutStyle style = style::anonymous_block_style();
  std::istringstream stream{std::string(rules)};
  for (std::string rule; stream >> rule;) {
    if (!rule.starts_with('#')) apply_rule(style, rule);
  }
  return style;
}

LayoutResult<LayoutOutcome> FakeInlineContext::layout(const FormattingTree& tree, FormattingNodeId node,
                                                      const LayoutConstraints& constraints, const BreakToken* token,
                                                      const CancelFlag& /*cancel*/) {
  // Paragraphs are asked for without a height limit or a token, so splitting their lines over
  // pages is left to the caller. A refused call is not counted in `layouts`.
  if (token || constraints.available_block_size) return invalid_layout("a paragraph is laid out whole");
  ++layouts;
  // The node must be an InlineFlow; the result of as is used unchecked.
  const auto& items = tree.node(node).as<InlineFlow>()->items;
  const FlowText text = tree.flow_text(node);
  LineStacker stacker(node, constraints);
  for (std::uint32_t item = 0; item < items.size(); ++item) {
    if (const auto* image = std::get_if<ImageItem>(&items[item])) {
      stacker.add_line(ImageFragment{.width = kWord, .height = image->intrinsic_height, .item = item}, kWord,
                       image->intrinsic_height);
    } else {
      stacker.add_text(item, text.item_start(item), text.item_end(item));
    }
  }
  return LayoutOutcome{stacker.take()};
}

// The smallest width is one word, and the largest is the first item on a single line: 30 words
// give 10 and 300. One item is enough, as items never share a line and the builders here make
// flows whose items are equally wide. Images, and a flow without items, count as one word.
LayoutResult<IntrinsicInlineSizes> FakeInlineContext::intrinsic_inline_sizes(const FormattingTree& tree,
                                                                             FormattingNodeId node) {
  ++measurements;
  const auto& items = tree.node(node).as<InlineFlow>()->items;
  const auto* first = items.empty() ? nullptr : std::get_if<TextItem>(&items.front());
  return IntrinsicInlineSizes{kWord, kWord * (first ? static_cast<double>(first->text.size()) : 1)};
}

// build also fills names_, which works because names_ is declared before tree_ and so already
// exists when tree_ is initialized. Swapping the two members would break this.
Scene::Scene(const Box& root) : tree_(build(root)) {}

FormattingTree Scene::build(const Box& root) {
  std::vector<FormattingNode> nodes;
  FormattingTreeStyles styles;
  styles.inline_styles.intern({}).value();
  // A std::function, so that the lambda can call itself by name.
  const std::function<FormattingNodeId(const Box&)> add = [&](const Box& box) {
    // The id is the node's index, taken before the node and its children are added. That is what
    // gives the root 0 and its first child 1.
    const FormattingNodeId id{static_cast<std::uint32_t>(nodes.size())};
    nodes.push_back({box.content, styles.layout.intern(parse_rules(box.rules)).value()});
    // A name counts only as the very first word: "#a w:10" gives "a". Without a space, find
    // returns npos and the count runs to the end of the string. Unnamed boxes add an empty string,
    // so that names_ keeps one entry per node.
    names_.push_back(box.rules.starts_with('#') ? box.rules.substr(1, box.rules.find(' ') - 1) : "");
    for (const Box& child : box.children) {
      const FormattingNodeId child_id = add(child);
      // Finds the parent again by its index, because adding the child may have moved the vector's
      // storage; a reference taken before the call could dangle.
      nodes[id.value].children.push_back(child_id);
    }
    return id;
  };
  const FormattingNodeId root_id = add(root);
  return FormattingTree::with_styles(std::move(nodes), root_id, std::move(styles)).value();
}

// Lays out at least one page, even for an empty tree. The token is read during the call and
// replaced only after it, and the first page gets a null one.
LayoutResult<std::vector<BoxFragment>> Scene::paginate(BlockFormattingContext& context, double page_height) const {
  const LayoutConstraints page{
      .available_block_size = page_height, .fragmentainer_block_size = page_height, .inline_size = kPageWidth};
  const CancelFlag cancel;
  std::vector<BoxFragment> pages;
  std::optional<BreakToken> token;
  do {
    // Turns pagination that makes no progress into an error instead of an endless loop.
    if (pages.size() == kMaxPages) return invalid_layout("pagination does not end");
    VESK_TRY(outcome, context.layout(tree_, tree_.root(), page, token ? &*token : nullptr, cancel));
    pages.push_back(std::move(outcome.fragment));
    token = std::move(outcome.break_token);
  } while (token);
  return pages;
}

// Uses fresh contexts, so no earlier call affects the result. A page without named boxes still
// takes its place as an empty string between the bars, which keeps the page count readable.
std::string Scene::describe(double page_height) const {
  FakeInlineContext inline_context;
  BlockFormattingContext context(inline_context);
  const auto pages = paginate(context, page_height);
  if (!pages) return pages.error().message;
  std::vector<std::string> described;
  for (const BoxFragment& page : *pages) {
    std::vector<std::string> found;
    describe(page, {}, found);
    described.push_back(fmt::to_string(fmt::join(found, "; ")));
  }
  return fmt::to_string(fmt::join(described, " | "));
}

namespace {

// Where the first child of a line begins.
double line_start(const LineFragment& line) {
  // The line's own x comes from alignment and the child's x from the floats, so the start is their
  // sum.
  const auto children = line.children();
  return line.x + (children.empty() ? 0 : std::visit([](const auto& kind) { return kind.x; }, children.front()));
}

}  // namespace

// A name that ends in "+" also shows where the box's first line begins.
void Scene::describe(const BoxFragment& box, Point origin, std::vector<std::string>& found) const {
  // Fragments are placed relative to their parent, so the origin grows on the way down. A box
  // broken over pages is listed on each of them, with the position and size of that piece.
  const Point at = origin + Point{box.x, box.y};
  const std::string& name = names_[box.node.value];
  if (!name.empty()) found.push_back(fmt::format("{} {},{} {}x{}", name, at.x, at.y, box.width, box.height));
  // The first child of such a box must be a line, or std::get throws. The entry at the back of
  // `found` is this box's own, since its name is not empty and its children are described later;
  // moving the recursion up would attach the positions to another box.
  if (name.ends_with('+') && !box.children.empty()) {
    const auto& line = std::get<LineFragment>(box.children.front());
    found.back() += fmt::format(" ({},{})", at.x + line_start(line), at.y + line.y);
  }
  if (name.ends_with('*')) {
    for (const Fragment& child : box.children) {
      if (const auto* line = std::get_if<LineFragment>(&child)) {
        found.back() += fmt::format(" [{},{}]", at.x + line_start(*line), at.y + line->y);
      }
    }
  }
  for (const Fragment& child : box.children) {
    if (const auto* child_box = std::get_if<BoxFragment>(&child)) describe(*child_box, at, found);
  }
}

// The root has no rules and therefore no name, so it does not appear in the text. A mismatch does
// not stop the cases after it.
void expect_layouts(double page_height, const std::vector<Case>& cases) {
  for (const auto& [why, children, expected] : cases) {
    EXPECT_EQ(Scene(block("", children)).describe(page_height), expected) << why;
  }
}

}  // namespace vesk::layout::scene
