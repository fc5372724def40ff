/*
 * Derives both tones by scaling the three channels by one factor, which keeps their proportions
 * and so the hue. The lit tone is judged against the shaded one by contrast ratio, and the base is
 * lightened only when the two lie too close together.
 */
#include "layout/bridge/border_shading.h"

#include <algorithm>
#include <cmath>

#include "base/arithmetic.h"

namespace vesk::layout {
namespace {

using render::ReaderColor;

// How far the brightest channel moves between a colour and its darker or lighter tone.
constexpr double kToneStep = 0.33;
constexpr double kLeastContrast = 1.75;
// Black has no proportions to scale, so it gets 0.33 of 255, about 84, in each channel.
constexpr ReaderColor kLitBlack = ReaderColor::rgb(84, 84, 84);

double level(float channel) { return std::round(channel * 255.0); }

double brightness(const ReaderColor& color) { return level(std::max({color.red, color.green, color.blue})) / 255; }

ReaderColor scaled(const ReaderColor& color, double factor) {
  const auto scale = [factor](float channel) {
    return saturating_cast<std::uint8_t>(std::round(level(channel) * factor));
  };
  return ReaderColor::rgb(scale(color.red), scale(color.green), scale(color.blue));
}

// WCAG 2.0, "relative luminance".
double luminance(const ReaderColor& color) {
  const auto linear = [](float channel) {
    const double value = level(channel) / 255;
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(color.red) + 0.7152 * linear(color.green) + 0.0722 * linear(color.blue);
}

double contrast_ratio(const ReaderColor& lighter, const ReaderColor& darker) {
  return (luminance(lighter) + 0.05) / (luminance(darker) + 0.05);
}

}  // namespace

ReaderColor shaded_tone(const ReaderColor& base) {
  const double peak = brightness(base);
  // A grey of 238 loses 0.33 of 255 and becomes 154. A peak at or under the step gives black.
  return scaled(base, peak > kToneStep ? (peak - kToneStep) / peak : 0);
}

ReaderColor lit_tone(const ReaderColor& base) {
  if (contrast_ratio(base, shaded_tone(base)) >= kLeastContrast) return base;
  const double peak = brightness(base);
  // The cap at 1 leaves pure blue as it is, though its contrast with its shade is only about 1.54.
  return peak == 0 ? kLitBlack : scaled(base, std::min(peak + kToneStep, 1.0) / peak);
}

}  // namespace vesk::layout
