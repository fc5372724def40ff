/*
 * Looks up the styles of document nodes, with a fallback and a noted degradation where one is
 * missing, and derives the variants that the tree needs. Derived styles are interned in the same
 * tables that end up in the tree, so a style is handled by its id and an existing record is not
 * edited in place. Results are remembered by style and not by node, while degradations are noted
 * for each element that asks, under its own label. Construction goes through `over`, which interns
 * the two fallback styles first and can fail.
 */
#include "layout/bridge/builder_styles.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/debug_form.h"
#include "base/result.h"
#include "layout/bridge/intern.h"
#include "layout/inline/plain_style.h"
#include "style/contract/debug_form.h"

namespace vesk::layout {
namespace {

using publication::EpubResult;
using style::InlineFormattingStyle;
using style::LayoutStyleId;
using style::StyleId;

bool has_box_of_its_own(const InlineFormattingStyle& record) {
  const style::InlineFragmentStyle& box = record.fragment;
  // The background is resolved first, so `currentcolor` counts by the alpha of the text colour. An
  // `auto` margin has no value and does not count as a box.
  return record.paint.background_color.resolve(record.paint.color).alpha() != 0 || record.paint.background_image ||
         box.padding.any([](const auto& side) { return !side.is_zero(); }) ||
         box.border.any([](const auto& edge) { return edge.width.value() != 0; }) ||
         box.margin.any([](const auto& side) { return side.value && !side.value->is_zero(); });
}

// Removes what `has_box_of_its_own` looks for, and leaves the other properties of the record
// alone. A new condition there needs its counterpart here.
void strip_box(InlineFormattingStyle& record) {
  record.paint.background_color = {style::AbsoluteColor::transparent()};
  record.paint.background_image.reset();
  record.fragment.padding = {};
  record.fragment.border = {};
  record.fragment.margin = style::kZeroMargins;
}

bool has_decoration(const style::TextDecoration& decoration) {
  return decoration.lines != style::TextDecorationLines{} || !decoration.enclosing.empty();
}

// The lines of the element around go through to the text inside, each in the colour that the element gave it, beside
// the text's own.
void merge_decoration(const style::InlinePaintStyle& enclosing, style::TextDecoration& own) {
  const style::TextDecoration& outer = enclosing.text_decoration;
  // This replaces whatever the text had in its list. The list runs from the outermost element
  // inwards: with an underlined element around a struck-through one, the inner text gets the
  // underline and then the strike. For that, `enclosing` must already carry the lines from further
  // out.
  own.enclosing = outer.enclosing;
  // The colour is fixed now, because `currentcolor` means the enclosing element's text colour and
  // would otherwise be resolved against that of the text inside.
  if (outer.lines != style::TextDecorationLines{})
    own.enclosing.push_back({outer.lines, outer.color.resolve(enclosing.color)});
}

// A padding that is a percentage cannot take a length, so its border gets no room.
EpubResult<void> absorb_border(style::NonNegativeLengthPercentage& padding, double width, std::string_view label) {
  if (!padding.value.is_length()) return {};
  // A padding of 10px and a border of 2px give 12px. The sum is checked because two finite floats
  // can add up to infinity.
  const auto sum = style::CssPx::make(padding.value.length() + static_cast<float>(width));
  if (!sum) return publication::epub_error(fmt::format("{} border padding: NonFinite", label));
  padding.value = style::LengthPercentage(*sum);
  return {};
}

void trace_absorption(std::string_view label, const Edges<double>& widths, const style::LayoutStyle& box) {
  // Being set is enough: the variable's value is not read, so even an empty one turns the trace
  // on.
  if (std::getenv("VESK_BORDER_DEBUG") == nullptr) return;
  const std::string line = fmt::format("[border-absorb] {}: widths={} padding after: {}\n", label,
                                       debug_list(std::array{widths.top, widths.right, widths.bottom, widths.left}),
                                       style::debug_form(box.padding));
  std::fputs(line.c_str(), stderr);
}

}  // namespace

// The references are kept in the result, so both arguments must outlive it.
EpubResult<BuilderStyles> BuilderStyles::over(FormattingTreeStyles& tables, Degradations& degradations) {
  VESK_TRY(block, intern_derived(tables.layout, style::anonymous_block_style(), "anonymous block style"));
  VESK_TRY(text, intern_derived(tables.inline_styles, plain_paragraph_style({}, 16, 0), "fallback inline style"));
  return BuilderStyles(tables, degradations, block, text);
}

BuilderStyles::BuilderStyles(FormattingTreeStyles& tables, Degradations& degradations,
                             LayoutStyleId anonymous_block_style, StyleId fallback_inline_style)
    : tables_(tables),
      degradations_(degradations),
      anonymous_block_style_(anonymous_block_style),
      fallback_inline_style_(fallback_inline_style) {}

LayoutStyleId BuilderStyles::layout_style_id(source::NodeId node, std::string_view label) {
  if (const auto id = tables_.layout.node_style(node.index)) return *id;
  degradations_.add("<{}> layout style missing: block defaults applied", label);
  return anonymous_block_style_;
}

StyleId BuilderStyles::inline_style_id(source::NodeId node, std::string_view label) {
  if (const auto id = tables_.inline_styles.node_style(node.index)) return *id;
  degradations_.add("<{}> inline style missing: text defaults applied", label);
  return fallback_inline_style_;
}

// Notes nothing when the style is missing, and leaves it to the caller to decide whether that is
// worth a degradation.
std::optional<style::LayoutDisplay> BuilderStyles::display(source::NodeId node) const {
  const auto id = tables_.layout.node_style(node.index);
  return id ? std::optional((*this)[*id].display) : std::nullopt;
}

style::Direction BuilderStyles::direction(source::NodeId node) const {
  const auto id = tables_.inline_styles.node_style(node.index);
  return id ? (*this)[*id].direction : style::Direction::Ltr;
}

bool BuilderStyles::is_hidden(source::NodeId node, std::string_view label) {
  if (const auto shown_as = display(node)) {
    // An element with `display: contents` has no box but its children are still shown, so it must
    // not be taken for a hidden one.
    return shown_as->outside == style::LayoutDisplayOutside::None &&
           shown_as->inside != style::LayoutDisplayInside::Contents;
  }
  degradations_.add("<{}> layout style missing: treated as visible", label);
  return false;
}

bool BuilderStyles::is_contents(source::NodeId node) const {
  const auto shown_as = display(node);
  return shown_as && shown_as->inside == style::LayoutDisplayInside::Contents;
}

bool BuilderStyles::collapses_white_space(StyleId id) {
  const style::WhiteSpaceCollapse mode = (*this)[id].text.white_space_collapse;
  if (mode == style::WhiteSpaceCollapse::PreserveBreaks || mode == style::WhiteSpaceCollapse::BreakSpaces) {
    degradations_.add("preserved white space approximated (spaces kept, hard breaks wrap): {}", debug_form(mode));
  }
  // Only full collapsing gives true. Text with `preserve-breaks` therefore keeps its spaces as
  // well, which is the approximation noted above.
  return mode == style::WhiteSpaceCollapse::Collapse;
}

void BuilderStyles::check_block_capabilities(LayoutStyleId id, std::string_view label) {
  const auto [entry, is_new] = block_violations_.try_emplace(id);
  CapabilityViolation& violation = entry->second;
  // The style is examined once, and an empty result is remembered too. The degradation below is
  // added on every call, so a second element of the same style is reported under its own label.
  if (is_new) violation = block_capability_violation((*this)[id]);
  if (violation) degradations_.add("<{}> laid out as plain block flow: {}", label, *violation);
}

void BuilderStyles::check_inline_capabilities(StyleId id, InlineRole role, std::string_view label) {
  // The role is part of the key because one style can pass as text and fail as a box.
  const auto [entry, is_new] = inline_violations_.try_emplace(std::pair(id, role));
  CapabilityViolation& violation = entry->second;
  if (is_new) {
    violation = inline_text_capability_violation((*this)[id]);
    // A violation found in the text hides one in the box: at most one is reported for each call.
    if (!violation && role == InlineRole::Box) violation = inline_box_capability_violation((*this)[id]);
  }
  if (violation) degradations_.add("{} inline decoration ignored: {}", label, *violation);
}

// Gives an element its paint plan and the layout style that goes with it. Elements that share an
// inline style share one plan, but each brings its own layout style, so the padding is worked out
// on every call.
EpubResult<DecoratedBox> BuilderStyles::decorate(source::NodeId node, LayoutStyleId layout_style,
                                                 std::string_view label) {
  const StyleId id = inline_style_id(node, label);
  const auto [entry, is_new] = box_paints_.try_emplace(id);
  PlannedBoxPaint& planned = entry->second;
  if (is_new) planned = block_box_paint((*this)[id]);
  for (const std::string& message : planned.messages) degradations_.add("<{}> {}", label, message);

  if (planned.plan && planned.plan->border_widths) {
    // Layout makes room for a border by way of the padding, so the returned style must be used
    // together with the plan. With the style passed in, the content would lie under the border.
    VESK_ASSIGN(layout_style, style_with_border_padding(layout_style, *planned.plan->border_widths, label));
  }
  return DecoratedBox{layout_style, planned.plan};
}

EpubResult<LayoutStyleId> BuilderStyles::style_with_border_padding(LayoutStyleId id, const Edges<double>& widths,
                                                                   std::string_view label) {
  // A copy, since other nodes may use the same record and must keep their padding.
  style::LayoutStyle box = (*this)[id];
  VESK_CHECK(absorb_border(box.padding.top, widths.top, label));
  VESK_CHECK(absorb_border(box.padding.right, widths.right, label));
  VESK_CHECK(absorb_border(box.padding.bottom, widths.bottom, label));
  VESK_CHECK(absorb_border(box.padding.left, widths.left, label));
  trace_absorption(label, widths, box);
  return intern_derived(tables_.layout, box, fmt::format("{} border style", label));
}

template <class Key, class Edit>
EpubResult<StyleId> BuilderStyles::derive(absl::flat_hash_map<Key, StyleId>& memo, Key key, StyleId id,
                                          std::string_view what, Edit edit) {
  // On a hit `edit` does not run, so everything that its outcome depends on must be in `key`, or
  // be ruled out before the call.
  if (const auto known = memo.find(key); known != memo.end()) return known->second;
  InlineFormattingStyle record = (*this)[id];
  edit(record);
  VESK_TRY(derived, intern_derived(tables_.inline_styles, std::move(record), what));
  // Reached only when interning succeeds, so a failure is not remembered.
  memo.emplace(key, derived);
  return derived;
}

EpubResult<StyleId> BuilderStyles::container_text_style(StyleId id) {
  return derive(container_text_styles_, id, id, "container text style", [](InlineFormattingStyle& record) {
    // The text of a container becomes inline content inside that container's box. If it kept the
    // background, padding and border, they would be applied a second time around the text.
    if (has_box_of_its_own(record)) strip_box(record);
  });
}

EpubResult<StyleId> BuilderStyles::flex_centered_text_style(LayoutStyleId container, StyleId id) {
  const style::LayoutStyle& box = (*this)[container];
  if (box.display.inside != style::LayoutDisplayInside::Flex || box.justify_content != style::FlexAlignment::Center) {
    return id;
  }
  // The id is enough of a key although the container matters too: one that does not centre has
  // returned above, so the memo holds only centred variants.
  return derive(centered_styles_, id, id, "flex flow style",
                [](InlineFormattingStyle& record) { record.text.text_align = style::TextAlign::Center; });
}

EpubResult<StyleId> BuilderStyles::unindented_style(StyleId id) {
  // Without an indent the style is its own result, and neither the memo nor the table grows.
  if ((*this)[id].text.text_indent.is_zero()) return id;
  return derive(unindented_styles_, id, id, "anonymous strut",
                [](InlineFormattingStyle& record) { record.text.text_indent = {}; });
}

EpubResult<StyleId> BuilderStyles::with_propagated_decoration(StyleId enclosing, StyleId own) {
  const style::InlinePaintStyle outer = (*this)[enclosing].paint;
  // The enclosing list is tested as well as the lines. An element with no lines of its own still
  // has to pass on those from further out.
  if (!has_decoration(outer.text_decoration)) return own;
  // Both ids form the key, since the same text style gets different lines and colours under
  // different elements.
  return derive(decorated_styles_, std::pair(enclosing, own), own, "propagated decoration",
                [&](InlineFormattingStyle& record) { merge_decoration(outer, record.paint.text_decoration); });
}

// For text in an element that makes no box of its own. The font, colour and text settings stay
// those of `own`; what belongs to a box is taken from the box around it or dropped.
EpubResult<StyleId> BuilderStyles::contents_text_style(StyleId enclosing, StyleId own) {
  const style::InlinePaintStyle outer = (*this)[enclosing].paint;
  return derive(contents_styles_, std::pair(enclosing, own), own, "contents text style",
                [&](InlineFormattingStyle& record) {
                  strip_box(record);
                  // Resets the rest of the fragment as well, such as the corner radii and the
                  // baseline shift, which `strip_box` leaves in place.
                  record.fragment = {};
                  record.paint.opacity = outer.opacity;
                  // Taken over whole, so lines declared on the element itself disappear: they
                  // would need a box to be drawn on.
                  record.paint.text_decoration = outer.text_decoration;
                  record.paint.box_shadows = {};
                  record.paint.transform = {};
                });
}

}  // namespace vesk::layout
