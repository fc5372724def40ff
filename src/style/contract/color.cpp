/*
 * Builds checked colours and turns a colour of any supported space into sRGB in steps of 1/255 for
 * painting. paint_color takes sRGB, HSL and HWB straight to gamma-encoded sRGB, where each channel
 * is merely clamped. The other spaces go to CIE XYZ relative to D65 and then through
 * map_into_srgb, which lowers chroma where the colour does not fit. The helpers are pure functions
 * on triples of doubles; floats come in and go out only at the ends.
 */
#include "style/contract/color.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/result.h"

namespace vesk::style {
namespace {

// Every step is in doubles with no fused multiply-add, so the same colour gives the same bytes whatever compiles it.
using Triple = std::array<double, 3>;
using Matrix = std::array<Triple, 3>;

Triple multiply(const Matrix& matrix, const Triple& vector) {
  Triple product{};
  for (std::size_t row = 0; row < 3; ++row) {
    // Floating-point sums depend on their grouping, so another order of these terms could change
    // the last bit.
    product[row] = matrix[row][0] * vector[0] + matrix[row][1] * vector[1] + matrix[row][2] * vector[2];
  }
  return product;
}

// Linear-light RGB spaces, to and from CIE XYZ with their own white point.
constexpr Matrix kLinearSrgbToXyz{{{506752.0 / 1228815, 87881.0 / 245763, 12673.0 / 70218},
                                   {87098.0 / 409605, 175762.0 / 245763, 12673.0 / 175545},
                                   {7918.0 / 409605, 87881.0 / 737289, 1001167.0 / 1053270}}};
// The inverse of the matrix above. Change one only with the other, or colours that go to XYZ and
// back will drift.
constexpr Matrix kXyzToLinearSrgb{{{12831.0 / 3959, -329.0 / 214, -1974.0 / 3959},
                                   {-851781.0 / 878810, 1648619.0 / 878810, 36519.0 / 878810},
                                   {705.0 / 12673, -2585.0 / 12673, 705.0 / 667}}};
constexpr Matrix kLinearP3ToXyz{{{608311.0 / 1250200, 189793.0 / 714400, 198249.0 / 1000160},
                                 {35783.0 / 156275, 247089.0 / 357200, 198249.0 / 2500400},
                                 {0, 32229.0 / 714400, 5220557.0 / 5000800}}};
constexpr Matrix kLinearA98ToXyz{{{573536.0 / 994567, 263643.0 / 1420810, 187206.0 / 994567},
                                  {591459.0 / 1989134, 6239551.0 / 9945670, 374412.0 / 4972835},
                                  {53769.0 / 1989134, 351524.0 / 4972835, 4929758.0 / 4972835}}};
constexpr Matrix kLinearRec2020ToXyz{{{63426534.0 / 99577255, 20160776.0 / 139408157, 47086771.0 / 278816314},
                                      {26158966.0 / 99577255, 472592308.0 / 697040785, 8267143.0 / 139408157},
                                      {0, 19567812.0 / 697040785, 295819943.0 / 278816314}}};
// Unlike the RGB matrices above, this one gives XYZ relative to D50, so its result still has to go
// through kD50ToD65.
constexpr Matrix kLinearProphotoToXyzD50{{{0.79776664490064230, 0.13518129740053308, 0.03134773412839220},
                                          {0.28807482881940130, 0.71183523424187300, 0.00008993693872564},
                                          {0, 0, 0.82510460251046020}}};

// Bradford chromatic adaptation between the D50 and D65 white points.
constexpr Matrix kD50ToD65{{{0.955473421488075, -0.02309845494876471, 0.06325924320057072},
                            {-0.0283697093338637, 1.0099953980813041, 0.021041441191917323},
                            {0.012314014864481998, -0.020507649298898964, 1.330365926242124}}};
// Worked out from the chromaticity x = 0.3457, y = 0.3585 with Y set to 1: X = x / y, about
// 0.9643, and Z = (1 - x - y) / y, about 0.8251.
constexpr Triple kD50White{0.3457 / 0.3585, 1, (1 - 0.3457 - 0.3585) / 0.3585};

// The first column is all ones, so a grey (L, 0, 0) gives three equal cone values. kLmsToOklab
// undoes this matrix, and kXyzToLms undoes kLmsToXyz.
constexpr Matrix kOklabToLms{{{1, 0.3963377773761749, 0.2158037573099136},
                              {1, -0.1055613458156586, -0.0638541728258133},
                              {1, -0.0894841775298119, -1.2914855480194092}}};
constexpr Matrix kLmsToXyz{{{1.2268798758459243, -0.5578149944602171, 0.2813910456659647},
                            {-0.0405757452148008, 1.1122868032803170, -0.0717110580655164},
                            {-0.0763729366746601, -0.4214933324022432, 1.5869240198367816}}};
constexpr Matrix kXyzToLms{{{0.8190224379967030, 0.3619062600528904, -0.1288737815209879},
                            {0.0329836539323885, 0.9292868615863434, 0.0361446663506424},
                            {0.0481771893596242, 0.2642395317527308, 0.6335478284694309}}};
constexpr Matrix kLmsToOklab{{{0.2104542683093140, 0.7936177747023054, -0.0040720430116193},
                              {1.9779985324311684, -2.4285922420485799, 0.4505937096174110},
                              {0.0259040424655478, 0.7827717124575296, -0.8086757549230774}}};

template <class Curve>
Triple each(Triple values, Curve curve) {
  for (double& value : values) value = curve(value);
  return values;
}

// The sRGB transfer curve, which display-p3 shares. Both run through zero and keep the sign beyond it.
double srgb_to_linear(double value) {
  const double size = std::fabs(value);
  // pow gets the magnitude, since a negative base with a fractional exponent gives NaN, and
  // copysign puts the sign back: 0.5 gives about 0.214 and -0.5 about -0.214.
  return size <= 0.04045 ? value / 12.92 : std::copysign(std::pow((size + 0.055) / 1.055, 2.4), value);
}

double linear_to_srgb(double value) {
  const double size = std::fabs(value);
  return size <= 0.0031308 ? value * 12.92 : std::copysign(1.055 * std::pow(size, 1 / 2.4) - 0.055, value);
}

double a98_to_linear(double value) { return std::copysign(std::pow(std::fabs(value), 563.0 / 256), value); }

double prophoto_to_linear(double value) {
  const double size = std::fabs(value);
  // The branches meet at 1/32, where value / 16 and (1/32) ^ 1.8 = 2 ^ -9 are both 1/512.
  return size <= 16.0 / 512 ? value / 16 : std::copysign(std::pow(size, 1.8), value);
}

double rec2020_to_linear(double value) {
  constexpr double kAlpha = 1.09929682680944;
  constexpr double kBeta = 0.018053968510807;
  const double size = std::fabs(value);
  return size < kBeta * 4.5 ? value / 4.5 : std::copysign(std::pow((size + kAlpha - 1) / kAlpha, 1 / 0.45), value);
}

Triple lab_to_xyz_d50(const Triple& lab) {
  constexpr double kKappa = 24389.0 / 27;
  constexpr double kEpsilon = 216.0 / 24389;
  const double f1 = (lab[0] + 16) / 116;
  const double f0 = lab[1] / 500 + f1;
  const double f2 = f1 - lab[2] / 200;
  const auto inverse = [&](double f) { return f * f * f > kEpsilon ? f * f * f : (116 * f - 16) / kKappa; };
  // kKappa * kEpsilon is 8, so a lightness above 8 takes the cube and the rest the straight part.
  // L = 100 with a = b = 0 gives 1 three times, which the scaling below turns into the white
  // point.
  const Triple relative{inverse(f0), lab[0] > kKappa * kEpsilon ? f1 * f1 * f1 : lab[0] / kKappa, inverse(f2)};
  return {relative[0] * kD50White[0], relative[1] * kD50White[1], relative[2] * kD50White[2]};
}

// Hue is in degrees. Chroma 0.1 at hue 90 becomes a = 0 and b = 0.1, up to rounding. Lch and Oklch
// both use this.
Triple polar_to_rectangular(const Triple& lch) {
  const double hue = lch[2] * (std::numbers::pi / 180);
  return {lch[0], lch[1] * std::cos(hue), lch[1] * std::sin(hue)};
}

Triple rectangular_to_polar(const Triple& lab) {
  // In degrees atan2 gives -180 to 180, so -90 is returned as 270. A grey with both axes zero gets
  // hue 0, not NaN.
  const double hue = std::atan2(lab[2], lab[1]) * (180 / std::numbers::pi);
  return {lab[0], std::sqrt(lab[1] * lab[1] + lab[2] * lab[2]), hue < 0 ? hue + 360 : hue};
}

Triple oklab_to_xyz(const Triple& oklab) {
  return multiply(kLmsToXyz, each(multiply(kOklabToLms, oklab), [](double cone) { return cone * cone * cone; }));
}

// cbrt accepts the negative cone values that out-of-range input can produce; pow would return NaN
// for them.
Triple xyz_to_oklab(const Triple& xyz) { return multiply(kLmsToOklab, each(multiply(kXyzToLms, xyz), ::cbrt)); }

double hue_channel(double hue, double saturation, double lightness, double phase) {
  const double amplitude = saturation * std::min(lightness, 1 - lightness);
  // Pure red has hue 0, saturation 1 and lightness 0.5, so the amplitude is 0.5. Phase 0 gives k =
  // 0, clamped to -1, and the channel is 1; phases 8 and 4 give +1, so green and blue are 0.
  const double k = std::fmod(phase + hue / 30, 12);
  return lightness - amplitude * std::clamp(std::min(k - 3, 9 - k), -1.0, 1.0);
}

Triple hsl_to_srgb(const Triple& hsl) {
  // fmod keeps the sign of its argument, so the hue is first brought into one turn: -120 becomes
  // 240.
  const double hue = hsl[0] - 360 * std::floor(hsl[0] / 360);
  return {hue_channel(hue, hsl[1] / 100, hsl[2] / 100, 0), hue_channel(hue, hsl[1] / 100, hsl[2] / 100, 8),
          hue_channel(hue, hsl[1] / 100, hsl[2] / 100, 4)};
}

Triple hwb_to_srgb(const Triple& hwb) {
  // Whiteness and blackness that exceed 100 together are scaled to sum to 1, which leaves a grey:
  // 100 and 100 give 0.5 in every channel. Within 100 they are plain percentages: 20 and 40 turn
  // pure red into 0.6, 0.2, 0.2.
  const double total = std::max(100.0, hwb[1] + hwb[2]);
  const double white = hwb[1] / total;
  const double black = hwb[2] / total;
  return each(hsl_to_srgb({hwb[0], 100, 50}), [&](double channel) { return channel * (1 - white - black) + white; });
}

// CIE XYZ relative to D65, or gamma-encoded sRGB where the space is sRGB's own.
struct Converted {
  Triple values;
  bool is_srgb = false;
};

Converted to_xyz_d65_or_srgb(AbsoluteColorSpace space, const Triple& c) {
  switch (space) {
    case AbsoluteColorSpace::Srgb: return {c, true};
    case AbsoluteColorSpace::Hsl: return {hsl_to_srgb(c), true};
    case AbsoluteColorSpace::Hwb: return {hwb_to_srgb(c), true};
    case AbsoluteColorSpace::Lab: return {multiply(kD50ToD65, lab_to_xyz_d50(c))};
    case AbsoluteColorSpace::Lch: return {multiply(kD50ToD65, lab_to_xyz_d50(polar_to_rectangular(c)))};
    case AbsoluteColorSpace::Oklab: return {oklab_to_xyz(c)};
    case AbsoluteColorSpace::Oklch: return {oklab_to_xyz(polar_to_rectangular(c))};
    case AbsoluteColorSpace::SrgbLinear: return {multiply(kLinearSrgbToXyz, c)};
    case AbsoluteColorSpace::DisplayP3: return {multiply(kLinearP3ToXyz, each(c, srgb_to_linear))};
    case AbsoluteColorSpace::DisplayP3Linear: return {multiply(kLinearP3ToXyz, c)};
    case AbsoluteColorSpace::A98Rgb: return {multiply(kLinearA98ToXyz, each(c, a98_to_linear))};
    case AbsoluteColorSpace::ProphotoRgb:
      return {multiply(kD50ToD65, multiply(kLinearProphotoToXyzD50, each(c, prophoto_to_linear)))};
    case AbsoluteColorSpace::Rec2020: return {multiply(kLinearRec2020ToXyz, each(c, rec2020_to_linear))};
    case AbsoluteColorSpace::XyzD50: return {multiply(kD50ToD65, c)};
    case AbsoluteColorSpace::XyzD65: return {c};
  }
  // Every case above returns. A new space needs a case of its own, since reaching this point is
  // undefined behaviour.
  std::unreachable();
}

Triple xyz_to_srgb(const Triple& xyz) { return each(multiply(kXyzToLinearSrgb, xyz), linear_to_srgb); }
Triple srgb_to_xyz(const Triple& rgb) { return multiply(kLinearSrgbToXyz, each(rgb, srgb_to_linear)); }
Triple oklch_to_srgb(const Triple& oklch) { return xyz_to_srgb(oklab_to_xyz(polar_to_rectangular(oklch))); }

// Rounding error of the conversions may leave a colour that is in gamut a hair outside it.
bool in_srgb_gamut(const Triple& rgb) {
  constexpr double kTolerance = 1e-6;
  return std::ranges::all_of(rgb, [](double channel) { return channel >= -kTolerance && channel <= 1 + kTolerance; });
}

Triple clip(const Triple& rgb) {
  return each(rgb, [](double channel) { return std::clamp(channel, 0.0, 1.0); });
}

double delta_e_ok(const Triple& a, const Triple& b) {
  const Triple d{a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// A colour outside sRGB keeps its Oklch lightness and hue and loses chroma, found by bisection, until clipping the
// rest moves it less than a just noticeable difference (0.02 in Oklab). A bare clip would shift hues; this is the
// mapping that keeps them. Lightness at or beyond either end is white or black.
Triple map_into_srgb(const Triple& xyz) {
  constexpr double kJustNoticeable = 0.02;
  constexpr double kPrecision = 0.0001;
  const Triple direct = xyz_to_srgb(xyz);
  if (in_srgb_gamut(direct)) return clip(direct);
  const Triple origin = rectangular_to_polar(xyz_to_oklab(xyz));
  if (origin[0] >= 1) return {1, 1, 1};
  if (origin[0] <= 0) return {0, 0, 0};
  const auto distance_of_clip = [](const Triple& oklch, const Triple& clipped) {
    return delta_e_ok(xyz_to_oklab(srgb_to_xyz(clipped)), polar_to_rectangular(oklch));
  };
  Triple current = origin;
  Triple clipped = clip(oklch_to_srgb(current));
  if (distance_of_clip(current, clipped) < kJustNoticeable) return clipped;
  double low = 0;
  double high = origin[1];
  // True while `low` is a chroma known to fit. Once a candidate outside the gamut has become
  // `low`, greater chroma is taken to lie outside too, and the gamut test is skipped.
  bool low_in_gamut = true;
  // Each pass halves the interval: a chroma of 0.4 needs at most 12 passes to get below 0.0001.
  while (high - low > kPrecision) {
    current[1] = (low + high) / 2;
    const Triple candidate = oklch_to_srgb(current);
    if (low_in_gamut && in_srgb_gamut(candidate)) {
      low = current[1];
      continue;
    }
    clipped = clip(candidate);
    const double distance = distance_of_clip(current, clipped);
    if (distance < kJustNoticeable) {
      // A clip that moves the colour by 0.01995 is within 0.0001 of the limit, so the search can
      // stop early.
      if (kJustNoticeable - distance < kPrecision) return clipped;
      low_in_gamut = false;
      low = current[1];
    } else {
      high = current[1];
    }
  }
  // `clipped` holds the clip of the last candidate outside the gamut, or the first clip if there
  // was no such candidate.
  return clipped;
}

// Picks the nearest of 256 steps: 0.5 * 255 = 127.5 rounds away from zero to 128, which gives
// about 0.502.
float quantize(float component) { return std::round(std::clamp(component, 0.0F, 1.0F) * 255.0F) / 255.0F; }

}  // namespace

// A component flagged as none is stored as 0 whatever number came with it, so even a NaN there
// does not fail. The flag stays in none_, which tells it from a real 0.
std::expected<AbsoluteColor, NumericError> AbsoluteColor::make(AbsoluteColorSpace space,
                                                               std::array<float, 3> components, float alpha,
                                                               ColorNoneFlags none) {
  AbsoluteColor color;
  color.space_ = space;
  color.none_ = none;
  VESK_ASSIGN(color.alpha_, UnitInterval::make(none.alpha ? 0 : alpha));
  VESK_ASSIGN(color.components_[0], FiniteF32::make(none.component_0 ? 0 : components[0]));
  VESK_ASSIGN(color.components_[1], FiniteF32::make(none.component_1 ? 0 : components[1]));
  VESK_ASSIGN(color.components_[2], FiniteF32::make(none.component_2 ? 0 : components[2]));
  return color;
}

// The none flags are not read, as their components already hold 0. Alpha is passed on without
// rounding.
AbsoluteColor paint_color(const AbsoluteColor& color) {
  const auto [first, second, third] = color.components();
  const Converted converted = to_xyz_d65_or_srgb(color.space(), {first, second, third});
  if (converted.is_srgb && color.space() == AbsoluteColorSpace::Srgb) {
    return AbsoluteColor::srgb(quantize(first), quantize(second), quantize(third), color.alpha());
  }
  const Triple rgb = converted.is_srgb ? converted.values : map_into_srgb(converted.values);
  const auto channel = [](double value) { return quantize(static_cast<float>(std::clamp(value, 0.0, 1.0))); };
  return AbsoluteColor::srgb(channel(rgb[0]), channel(rgb[1]), channel(rgb[2]), color.alpha());
}

}  // namespace vesk::style
