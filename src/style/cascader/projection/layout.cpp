#include "style/cascader/projection/layout.h"

#include <string_view>
#include <utility>

#include <absl/container/flat_hash_map.h>

#include "base/result.h"
#include "style/cascader/break_properties.h"
#include "style/cascader/projection/checker.h"
#include "style/cascader/projection/keywords.h"
#include "style/cascader/projection/line_frame.h"

namespace vesk::style::projection {
namespace {

using SizeKind = css::Size::Kind;

LayoutDisplay display(const css::Display& computed) {
  return {keyword(computed.outside), keyword(computed.inside), computed.is_list_item};
}

// A calc() that compares lengths with percentages, as min() does, is `auto`, the initial value.
PreferredSize preferred_size(const css::Size& size, Checker& check) {
  const auto argument = check.length_or_nothing(size.value);
  return argument ? PreferredSize{keyword(size.kind).value_or(PreferredSize::Kind::Auto), {*argument}}
                  : PreferredSize{};
}

// A minimum or maximum: nothing when it is unset, else a length, a percentage or their sum. Layout bounds a box by no
// content size, so a keyword such as `max-content`, like a calc() that compares lengths with percentages, sets none.
std::optional<LengthPercentage> size_limit(const css::Size& size, Checker& check) {
  if (size.kind != SizeKind::Value) return std::nullopt;
  return check.length_or_nothing(size.value);
}

// A height limit holds no sum, which then sets none either.
template <class Height>
Height height_limit(const css::Size& size, Checker& check) {
  const auto limit = size_limit(size, check);
  if (!limit || limit->kind() == LengthPercentage::Kind::Linear) return {};
  return limit->is_length() ? Height::of(check.non_negative_px(limit->length()))
                            : Height::of(Percentage::clamped(limit->percentage()));
}

// A counter style that markers cannot draw counts as `decimal`, as an unknown counter style does, so that the list
// keeps its room and its numbers; a string marker is one symbol for every item, which a disc stands for.
ListStyleType list_style_type(const css::ListStyleType& computed) {
  constexpr std::pair<std::string_view, ListStyleType> kCounterStyles[] = {
      {"disc", ListStyleType::Disc},
      {"circle", ListStyleType::Circle},
      {"square", ListStyleType::Square},
      {"decimal", ListStyleType::Decimal},
      {"lower-roman", ListStyleType::LowerRoman},
      {"upper-roman", ListStyleType::UpperRoman},
      {"lower-alpha", ListStyleType::LowerAlpha},
      {"upper-alpha", ListStyleType::UpperAlpha},
  };
  if (computed.kind == css::ListStyleType::Kind::None) return ListStyleType::None;
  if (computed.kind == css::ListStyleType::Kind::String) return ListStyleType::Disc;
  for (const auto& [name, type] : kCounterStyles) {
    if (computed.kind == css::ListStyleType::Kind::CounterStyle && computed.counter_style == name) return type;
  }
  return ListStyleType::Decimal;
}

CellVerticalAlign cell_vertical_align(const css::ComputedStyle& style) {
  using Shift = css::BaselineShift::Kind;
  const Shift shift = style.baseline_shift.kind;
  if (style.alignment_baseline == css::AlignmentBaseline::Middle || shift == Shift::Center) {
    return CellVerticalAlign::Middle;
  }
  if (shift == Shift::Top) return CellVerticalAlign::Top;
  return shift == Shift::Bottom ? CellVerticalAlign::Bottom : CellVerticalAlign::Baseline;
}

// HTML's legacy values of `text-align` also place the blocks inside, and are inherited with it.
LegacyAlignment legacy_alignment(css::TextAlign align) {
  if (align == css::TextAlign::LegacyLeft) return LegacyAlignment::Left;
  if (align == css::TextAlign::LegacyCenter) return LegacyAlignment::Center;
  return align == css::TextAlign::LegacyRight ? LegacyAlignment::Right : LegacyAlignment::None;
}

std::optional<LayoutStyle> project_or_refuse(const css::ComputedStyle& style) {
  using break_properties::Edge;
  Checker check(Sums::Held);
  // One axis that does not show its overflow makes the other clip too, as CSS has it; the record keeps one value.
  const css::Overflow overflow = style.overflow_x == css::Overflow::Visible ? style.overflow_y : style.overflow_x;
  // A break that layout cannot honour is `auto`.
  const auto break_between = [&](Edge edge) {
    return break_properties::project(style, edge).value_or(BreakBetween::Auto);
  };
  return check.accept(LayoutStyle{
      .display = display(style.display),
      .margin = check.margin(style),
      .padding = check.padding(style).map([](LengthPercentage side) { return NonNegativeLengthPercentage{side}; }),
      .box_sizing = keyword(style.box_sizing),
      .justify_content = keyword(style.justify_content),
      .align_items = keyword(style.align_items),
      .break_before = break_between(Edge::Before),
      .break_after = break_between(Edge::After),
      .width = preferred_size(style.width, check),
      .height = preferred_size(style.height, check),
      .max_width = size_limit(style.max_width, check),
      .min_height = height_limit<MinimumHeight>(style.min_height, check),
      .max_height = height_limit<MaximumHeight>(style.max_height, check),
      .clear = keyword(style.clear, style.direction),
      .float_side = keyword(style.float_side, style.direction),
      .overflow = keyword(overflow),
      .list_style_type = list_style_type(style.list_style_type),
      .position = keyword(style.position),
      .inset = {check.length_or_auto(style.top), check.length_or_auto(style.right), check.length_or_auto(style.bottom),
                check.length_or_auto(style.left)},
      .cell_vertical_align = cell_vertical_align(style),
      .border_spacing = break_properties::project_border_spacing(style),
      .border_collapse = break_properties::project_border_collapse(style),
      .object_fit = keyword(style.object_fit),
      .caption_side = break_properties::project_caption_side(style),
      .legacy_alignment = legacy_alignment(style.text_align),
      .direction = keyword(style.direction),
  });
}

LayoutStyle project_in_frame(const css::ComputedStyle& style) {
  if (const auto record = project_or_refuse(style)) return *record;
  LayoutStyle plain = anonymous_block_style();
  plain.display = display(style.display);
  plain.legacy_alignment = legacy_alignment(style.text_align);
  plain.direction = keyword(style.direction);
  return plain;
}

// Images are sized as they stand on the page, and only then turned with their line.
bool is_replaced(const css::Element& element) {
  return element.local_name == "img" || element.local_name == "svg" || element.local_name == "image";
}

LayoutStyle project(const css::ComputedStyle& style, const css::Element& element, PageFrame page) {
  if (page == PageFrame::Upright) return project_in_frame(style);
  LayoutStyle turned =
      project_in_frame(in_line_frame(style, is_replaced(element) ? ReplacedSize::Physical : ReplacedSize::Turned));
  // Turned blocks keep to the head of their line whatever the direction.
  turned.direction = Direction::Ltr;
  return turned;
}

}  // namespace

StyleTableResult<LayoutStyleTable> project_layout(const DomStorage& dom, const css::DocumentStyles& styles,
                                                  PageFrame page) {
  LayoutStyleTable table(dom.node_count());
  absl::flat_hash_map<std::pair<const css::ComputedStyle*, bool>, LayoutStyleId> ids;
  for (css::ElementIndex element = 0; element < dom.elements().size(); ++element) {
    const css::ComputedStyle* style = styles.style(element);
    if (!style) continue;
    const css::Element& source = dom.document().element(element);
    const auto [entry, is_new] = ids.try_emplace({style, is_replaced(source)});
    if (is_new) VESK_ASSIGN(entry->second, table.intern(project(*style, source, page)));
    VESK_CHECK(table.assign(dom.elements()[element].node.index, entry->second));
  }
  return table;
}

}  // namespace vesk::style::projection
