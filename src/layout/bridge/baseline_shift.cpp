#include "layout/bridge/baseline_shift.h"

#include <algorithm>

#include "base/arithmetic.h"

namespace vesk::layout {
namespace {

using Kind = style::BaselineShift::Kind;

// The parts of the em box above and below the baseline.
constexpr double kAscent = 0.88;
constexpr double kDescent = 0.12;
constexpr double kNormalLineHeight = 1.2;

double line_height(const style::InlineFontStyle& font) {
  const double size = font.size.value();
  const double amount = font.line_height.amount.value();
  if (font.line_height.kind == style::LineHeight::Kind::Normal) return kNormalLineHeight * size;
  return font.line_height.kind == style::LineHeight::Kind::Number ? amount * size : amount;
}

// How much further than the box its parent reaches on one side of the baseline, half the leading included.
double room(const style::InlineFontStyle& box, const style::InlineFontStyle& parent, double part_of_em) {
  const auto reach = [part_of_em](const style::InlineFontStyle& font) {
    const double size = font.size.value();
    return size * part_of_em + (line_height(font) - size) * 0.5;
  };
  return std::max(0.0, reach(parent) - reach(box));
}

}  // namespace

double script_shift(const style::InlineFormattingStyle& box, const style::InlineFormattingStyle& parent) {
  const Kind kind = box.fragment.baseline_shift.kind;
  const double size = parent.font.size.value();
  if (kind == Kind::Sub) return -(floor_to_grid(size / 5) + 1);
  return kind == Kind::Super ? floor_to_grid(size / 3) + 1 : 0;
}

double resolved_baseline_shift(const style::InlineFormattingStyle& box, const style::InlineFormattingStyle& parent) {
  const Kind kind = box.fragment.baseline_shift.kind;
  if (kind == Kind::Top) return room(box.font, parent.font, kAscent);
  return kind == Kind::Bottom ? -room(box.font, parent.font, kDescent) : script_shift(box, parent);
}

}  // namespace vesk::layout
