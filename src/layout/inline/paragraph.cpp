#include "layout/inline/paragraph.h"

#include "base/utf8.h"
#include "base/white_space.h"
#include "layout/inline/box_edges.h"
#include "layout/inline/character_sets.h"
#include "layout/inline/column_posture.h"
#include "layout/inline/line_break_rules.h"
#include "layout/inline/punctuation.h"
#include "layout/inline/ruby_spreading.h"

namespace vesk::layout {
namespace {

// A ruby base is shaped on its own, so that it has the width at which it was measured.
tessel::FontFeatures own_features(const FlowItems& flow, std::uint32_t item, const FeatureSettings& features) {
  const std::optional<std::uint32_t> head = flow.items[item].ruby_head;
  if (!head) return tessel::FontFeatures::None;
  return *head % 2 == 0 ? features.even_ruby_base : features.odd_ruby_base;
}

bool is_invisible(char32_t c) { return c < 0x20 || in_block(c, 0x7F, 0x9F) || is_white_space(c); }

// The host draws what no font covers with a font of its own, so it gets the width that the host has measured for it.
void fit_uncovered_characters(const FlowItems& flow, SpacingEdits& edits, HostMetricStore& host_metrics) {
  for (const FlowItem& item : flow.items) {
    const FamilyStack& families = item.style.families();
    const float weight = item.style.weight();
    for (const Utf8Char c : Chars(flow.text_of(item.range))) {
      if (families.covers(c.value, weight) || is_invisible(c.value)) continue;
      const std::optional<double> wanted = host_metrics.atom_advance(item.style.host_font(), c.value);
      if (!wanted) continue;
      if (const std::optional<double> given = families.notdef_advance(weight, shaping_size(item.style.font_size())))
        edits.at(item.range.start + static_cast<std::uint32_t>(c.offset)).uncovered =
            static_cast<float>(*wanted - *given);
    }
  }
}

// A character set upright in a vertical line takes a cell of its vertical advance, an em, down the column, however
// narrow its glyph is across: a mark drawn upright would otherwise reach into the next. Kana and ideographs are drawn
// an em square, and what kerning takes from them stays as it is. Gives whether any was short of that.
bool fit_upright_characters(const tessel::Layout& layout, SpacingEdits& edits) {
  bool widened = false;
  for (const tessel::ClusterData& cluster : layout.clusters) {
    if (!cluster.starts_grapheme || cluster.is_ligature_start || cluster.is_ligature_component ||
        cluster.glyph_count == 0 || cluster.run_index >= layout.runs.size() ||
        cluster.style_index >= layout.styles.size() || column_posture(cluster.character) != ColumnPosture::Upright ||
        is_invisible(cluster.character) || is_kana_or_ideograph(cluster.character) ||
        punctuation_class(cluster.character) != PunctuationClass::None) {
      continue;
    }
    const float glyph = cluster.advance - layout.styles[cluster.style_index].letter_spacing;
    // What a face's units leave of an em in rounding is no shortfall.
    const float em = layout.runs[cluster.run_index].font_size;
    const float shortfall = em - glyph;
    if (!(shortfall > em / 64)) continue;
    CharacterSpacing& spacing = edits.at(cluster.text_offset);
    if (spacing.uncovered != 0) continue;
    spacing.upright = shortfall;
    widened = true;
  }
  return widened;
}

void push_items(tessel::RangedBuilder& builder, const FlowItems& flow, const FeatureSettings& features) {
  for (std::uint32_t index = 0; index < flow.items.size(); ++index) {
    const FlowItem& item = flow.items[index];
    if (item.range.empty()) continue;
    push_item_styles(builder, item.style, item.range);
    builder.push(tessel::Brush{index}, item.range);
    if (item.ruby_head) builder.push(own_features(flow, index, features), item.range);
  }
}

// A space after CJK text would otherwise be shaped with it, and kerned as if it were part of it.
void isolate_spaces_after_cjk(tessel::RangedBuilder& builder, std::string_view text, const FeatureSettings& features) {
  for (std::uint32_t i = 1; i < text.size(); ++i) {
    if (is_utf8_continuation(text[i - 1]) && text[i] == ' ' && is_cjk(char_before(text, i).value))
      builder.push(features.space_after_cjk, {i, i + 1});
  }
}

// The explicit formatting characters that stand for an element's `unicode-bidi` before and after its content.
struct BidiControls {
  std::u32string_view before;
  std::u32string_view after;
};

BidiControls controls_of(const BidiSpan& span) {
  const bool rtl = span.direction == style::Direction::Rtl;
  switch (span.unicode_bidi) {
    case style::UnicodeBidi::Normal: return {};
    case style::UnicodeBidi::Embed: return {rtl ? U"\u202B" : U"\u202A", U"\u202C"};
    case style::UnicodeBidi::Isolate: return {rtl ? U"\u2067" : U"\u2066", U"\u2069"};
    case style::UnicodeBidi::BidiOverride: return {rtl ? U"\u202E" : U"\u202D", U"\u202C"};
    case style::UnicodeBidi::IsolateOverride: return {rtl ? U"\u2068\u202E" : U"\u2068\u202D", U"\u202C\u2069"};
    case style::UnicodeBidi::Plaintext: return {U"\u2068", U"\u2069"};
  }
  return {};
}

// The atomic inlines, and the controls of the elements around them, in the order of the flow.
void push_boxes_and_controls(tessel::RangedBuilder& builder, const FlowItems& flow, std::span<const AtomicBox> boxes) {
  const auto push_controls = [&](std::u32string_view controls, std::uint32_t index) {
    for (const char32_t control : controls) builder.push_bidi_control(control, index);
  };
  std::vector<const BidiSpan*> open;
  auto next_span = flow.bidi_spans.begin();
  auto next_box = boxes.begin();
  for (std::uint32_t item = 0; item < flow.items.size(); ++item) {
    const tessel::TextRange range = flow.items[item].range;
    for (; next_span != flow.bidi_spans.end() && next_span->first_item == item; ++next_span) {
      push_controls(controls_of(*next_span).before, range.start);
      open.push_back(&*next_span);
    }
    for (; next_box != boxes.end() && next_box->box.id == item; ++next_box) builder.push_inline_box(next_box->box);
    while (!open.empty() && open.back()->end_item == item + 1) {
      push_controls(controls_of(*open.back()).after, range.end);
      open.pop_back();
    }
  }
  for (; next_box != boxes.end(); ++next_box) builder.push_inline_box(next_box->box);
}

tessel::Layout shape_paragraph(const ParagraphLayout& paragraph, FontBook& fonts) {
  const FlowItems& flow = paragraph.flow;
  tessel::RangedBuilder builder = fonts.engine().ranged_builder(flow.text);
  builder.set_line_break_override(choose_break_override(flow.items));
  builder.set_base_direction(flow.base_direction());
  push_items(builder, flow, fonts.features());
  isolate_spaces_after_cjk(builder, flow.text, fonts.features());
  for (const PunctuationTrim& pair : paragraph.punctuation_pairs) {
    if (pair.kind == PunctuationTrim::Kind::HaltFeature)
      builder.push(fonts.features().half_width, flow.character_range(pair.second));
  }
  paragraph.spacing.for_each_edit(flow, {0, static_cast<std::uint32_t>(flow.text.size())},
                                  [&](auto spacing, auto range) { builder.push(spacing, range); });
  push_boxes_and_controls(builder, flow, paragraph.boxes);
  return builder.build();
}

}  // namespace

void ParagraphLayout::apply_spacing(tessel::TextRange range, FontBook& fonts) {
  spacing.for_each_edit(flow, range, [&](auto value, auto edited) { fonts.engine().restyle(layout, value, edited); });
}

void ParagraphLayout::apply_suppression(const PunctuationTrim& pair, FontBook& fonts) {
  if (pair.kind == PunctuationTrim::Kind::LetterSpacing) {
    spacing.at(pair.first).pair_trim = pair.suppressed ? 0 : -pair.amount;
    apply_spacing({pair.first, pair.second}, fonts);
  } else {
    const FeatureSettings& features = fonts.features();
    fonts.engine().restyle(
        layout, pair.suppressed ? own_features(flow, flow.index_at(pair.second), features) : features.half_width,
        flow.character_range(pair.second));
  }
}

ParagraphLayout build_layout(FlowItems flow, std::vector<AtomicBox> boxes, std::optional<double> inline_size,
                             InlineResources& resources, const InlineTraces& traces) {
  ParagraphLayout paragraph{.flow = std::move(flow), .boxes = std::move(boxes)};
  spread_ruby_bases(paragraph.flow, paragraph.spacing, resources.measurer, traces);
  paragraph.punctuation_pairs = compute_cjk_punctuation_trims(paragraph.flow);
  for (const PunctuationTrim& pair : paragraph.punctuation_pairs)
    if (pair.kind == PunctuationTrim::Kind::LetterSpacing) paragraph.spacing.at(pair.first).pair_trim = -pair.amount;
  fit_uncovered_characters(paragraph.flow, paragraph.spacing, resources.host_metrics);
  const float leading_room = make_room_for_edges(paragraph.flow, paragraph.spacing, inline_size);

  paragraph.layout = shape_paragraph(paragraph, resources.fonts);
  if (paragraph.flow.is_vertical && fit_upright_characters(paragraph.layout, paragraph.spacing))
    paragraph.apply_spacing({0, static_cast<std::uint32_t>(paragraph.flow.text.size())}, resources.fonts);
  paragraph.layout.indent.amount = paragraph.flow.text_indent() + leading_room;
  return paragraph;
}

}  // namespace vesk::layout
