/*
 * Writes single properties into a resolved style and decides whether two styles may go through the
 * shaper in one item. Both sides measure lengths with the same tolerance, so a difference that
 * `apply` ignores splits no item either.
 */
#include "tessel/style.h"

#include <cmath>
#include <limits>

#include "base/overloaded.h"

namespace vesk::tessel {
namespace {

// The first test lets equal infinities match, whose difference is NaN. Between values from 1
// upwards, neighbouring floats lie at least an epsilon apart, so only exact equality passes there.
bool nearly_equal(float a, float b) { return a == b || std::abs(a - b) < std::numeric_limits<float>::epsilon(); }

void set_length(float& length, float value) {
  if (!nearly_equal(length, value)) length = value;
}

}  // namespace

void ResolvedStyle::apply(const StyleProperty& property) {
  std::visit(Overloaded{
                 [&](FontStack stack) { font_stack = stack; },
                 [&](FontSize size) { set_length(font_size, size.value); },
                 [&](FontWidth width) { font.width = width.value; },
                 [&](FontStyle style) { font.style = style; },
                 [&](FontWeight weight) { font.weight = weight.value; },
                 [&](FontVariations variations) { font_variations = variations; },
                 [&](FontFeatures features) { font_features = features; },
                 [&](Locale language) { locale = language; },
                 [&](Brush mark) { brush = mark.value; },
                 [&](LineHeight height) {
                   if (height.kind != line_height.kind) line_height = height;
                   set_length(line_height.value, height.value);
                 },
                 [&](WordSpacing spacing) { set_length(word_spacing, spacing.value); },
                 [&](LetterSpacing spacing) { set_length(letter_spacing, spacing.value); },
                 [&](WordBreak mode) { word_break = mode; },
                 [&](OverflowWrap mode) { overflow_wrap = mode; },
                 [&](TextWrapMode mode) { text_wrap_mode = mode; },
             },
             property);
}

// `shape_run` reads these properties from the first style of an item, so they must agree
// throughout it. Font stack and attributes may differ: `shape_item` queries the font again at a
// change of style and cuts the run where the font changes.
bool ResolvedStyle::shapes_like(const ResolvedStyle& other) const {
  return nearly_equal(font_size, other.font_size) && nearly_equal(letter_spacing, other.letter_spacing) &&
         nearly_equal(word_spacing, other.word_spacing) && locale == other.locale &&
         font_variations == other.font_variations && font_features == other.font_features;
}

}  // namespace vesk::tessel
