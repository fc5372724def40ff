/*
 * Tests a computed style property by property against what layout can do, and answers with a short
 * text for the first property that fails, or with nothing when the style passes. The order of the
 * tests therefore decides which feature is named when several fail. The check for blocks runs the
 * shared box check first, while those for inline boxes and inline text stand alone and look at
 * different parts of the same style.
 */
#include "layout/bridge/capability.h"

#include <string_view>
#include <utility>

#include <fmt/core.h>

#include "style/contract/debug_form.h"

namespace vesk::layout {
namespace {

using namespace style;

std::string with_value(std::string_view feature, const auto& value) {
  return fmt::format("{} {}", feature, style::debug_form(value));
}

// Both halves of the display must fit: an outside of Block with any inside but Flow or FlowRoot is
// refused.
bool is_plain_block(LayoutDisplay display) {
  return display.outside == LayoutDisplayOutside::Block &&
         (display.inside == LayoutDisplayInside::Flow || display.inside == LayoutDisplayInside::FlowRoot);
}

bool is_plain_size(const PreferredSize& size) { return size.is_auto() || size.as_value(); }

// Sub and Super pass whatever their offset holds; an explicit offset passes only when it is zero
// and so moves nothing.
bool is_plain_shift(const BaselineShift& shift) {
  using enum BaselineShift::Kind;
  return shift.kind == Sub || shift.kind == Super || (shift.kind == Offset && shift.offset.is_zero());
}

// Every direction and `unicode-bidi` is laid out; of the writing modes, only the left-to-right vertical one is not.
bool has_plain_direction(const InlineFormattingStyle& run) { return run.writing_mode != WritingMode::VerticalLr; }

}  // namespace

CapabilityViolation shared_box_capability_violation(const LayoutStyle& box) {
  if (box.position == Position::Absolute) return "absolute position";
  // Relative positioning moves a box only through its insets, so with all four sides auto it
  // changes nothing and passes.
  if (box.position == Position::Relative && box.inset.any([](const auto& side) { return !side.is_auto(); })) {
    return "relative position with a non-auto inset";
  }
  return std::nullopt;
}

CapabilityViolation block_capability_violation(const LayoutStyle& box) {
  if (auto violation = shared_box_capability_violation(box)) return violation;
  if (!is_plain_block(box.display)) return with_value("display", box.display);
  if (!is_plain_size(box.width)) return with_value("block width", box.width);
  if (!is_plain_size(box.height)) return with_value("block height", box.height);
  if (box.min_height.kind != MinimumHeight::Kind::Auto) return with_value("block min-height", box.min_height);
  // For both height limits only the kind is tested, not an amount.
  if (box.max_height.kind != MaximumHeight::Kind::None) return with_value("block max-height", box.max_height);
  return std::nullopt;
}

CapabilityViolation inline_box_capability_violation(const InlineFormattingStyle& box) {
  const ComputedColor& background = box.paint.background_color;
  // Only a fully transparent background passes. A colour without an absolute value has no alpha to
  // test, so it is reported too, and testing that first keeps the dereference valid.
  if (!background.absolute || background.absolute->alpha() != 0) return with_value("inline background", background);
  if (!box.paint.box_shadows.empty()) return "inline box-shadow";
  if (!box.paint.transform.empty()) return "inline transform";

  const auto& [top, right, bottom, left] = box.fragment.padding;
  for (const auto& [side, padding] : {std::pair("top", top), {"right", right}, {"bottom", bottom}, {"left", left}}) {
    // A percentage passes when it is zero. A nonzero one on the left side gives "inline percentage
    // padding-left".
    if (!padding.is_length() && !padding.is_zero()) return fmt::format("inline percentage padding-{}", side);
  }
  if (!is_plain_shift(box.fragment.baseline_shift)) return with_value("vertical-align", box.fragment.baseline_shift);
  if (box.fragment.alignment_baseline != AlignmentBaseline::Baseline) {
    return with_value("alignment-baseline", box.fragment.alignment_baseline);
  }
  return std::nullopt;
}

CapabilityViolation inline_text_capability_violation(const InlineFormattingStyle& run) {
  const InlineTextStyle& text = run.text;
  if (text.text_justify != TextJustify::Auto) return with_value("text-justify", text.text_justify);
  if (text.text_transform != TextTransformCase::None || text.full_width || text.full_size_kana) return "text-transform";
  // Of the collapse modes only these two pass; any other is named by its value.
  if (text.white_space_collapse != WhiteSpaceCollapse::Collapse &&
      text.white_space_collapse != WhiteSpaceCollapse::Preserve) {
    return with_value("white-space", text.white_space_collapse);
  }
  if (text.line_break != LineBreak::Auto) return with_value("line-break", text.line_break);
  if (!text.letter_spacing.is_length()) return with_value("letter-spacing", text.letter_spacing);
  if (!text.word_spacing.is_length()) return with_value("word-spacing", text.word_spacing);
  // The writing mode alone decides this test; the direction and `unicode-bidi` are in the message
  // just to show the combination.
  if (!has_plain_direction(run)) {
    return fmt::format("bidi/writing-mode ({}, {}, {})", debug_form(run.direction), debug_form(run.unicode_bidi),
                       debug_form(run.writing_mode));
  }
  return std::nullopt;
}

}  // namespace vesk::layout
