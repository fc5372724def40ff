/*
 * Draws a blurred shadow in device pixels. The caller's drawing is recorded under the context's
 * transform, its visible area is played into an alpha mask, the mask is blurred by repeated box
 * filters along rows and columns, and the colour is painted through it.
 */
#include "host/draw/shadow.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vesk::host {
namespace {

// In device pixels. A wider blur would look no different, and a book may ask for any.
constexpr double kMaxSigma = 200;

// Three box blurs come within 3% of a Gaussian one (Filter Effects 1 §9.14).
constexpr int kPasses = 3;

// Three boxes of width w have a variance of (w * w - 1) / 4 together; solving for w and taking (w
// - 1) / 2 gives the radius. A sigma of 2 gives w = 4.12 and a radius of 2; a sigma of 0 gives 0,
// which leaves the mask unchanged.
int box_radius(double sigma) { return static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)); }

// Each sums[i] holds the total of the first i pixels, so a window costs one subtraction whatever
// its radius. Pixels beyond the ends count as zero, because the divisor is always the full width.
// The step is 1 along a row and the stride down a column.
void blur_line(unsigned char* first, int count, std::ptrdiff_t step, int radius, std::vector<int>& sums) {
  const int width = 2 * radius + 1;
  sums.assign(count + 1, 0);
  for (int pass = 0; pass < kPasses; ++pass) {
    for (int i = 0; i < count; ++i) sums[i + 1] = sums[i] + first[i * step];
    for (int i = 0; i < count; ++i) {
      const int sum = sums[std::min(i + radius + 1, count)] - sums[std::max(i - radius, 0)];
      // Adding the radius, half of the odd width, rounds to the nearest: with a radius of 1, a sum
      // of 5 gives 6 / 3 = 2.
      first[i * step] = static_cast<unsigned char>((sum + radius) / width);
    }
  }
}

void blur(cairo_surface_t* mask, int radius) {
  cairo_surface_flush(mask);
  unsigned char* pixels = cairo_image_surface_get_data(mask);
  const int width = cairo_image_surface_get_width(mask);
  const int height = cairo_image_surface_get_height(mask);
  const std::ptrdiff_t stride = cairo_image_surface_get_stride(mask);
  std::vector<int> sums;
  for (int y = 0; y < height; ++y) blur_line(pixels + y * stride, width, 1, radius, sums);
  for (int x = 0; x < width; ++x) blur_line(pixels + x, height, stride, radius, sums);
  cairo_surface_mark_dirty(mask);
}

/// The whole pixels that the blur of a recording reads or writes, as far as they matter inside the context's clip.
Rect affected_area(cairo_t* cr, cairo_surface_t* recording, int reach) {
  Rect ink;
  cairo_recording_surface_ink_extents(recording, &ink.x, &ink.y, &ink.width, &ink.height);
  double left = 0, top = 0, right = 0, bottom = 0;
  cairo_clip_extents(cr, &left, &top, &right, &bottom);
  // Ink outside the clip still counts if its blur gets there: ink up to 10, a clip from 12 and a
  // reach of 6 give an area from 6 to 16. Where the two lie further apart, the width comes out
  // zero or negative, and the caller draws nothing.
  left = std::floor(std::max(left, ink.x)) - reach;
  top = std::floor(std::max(top, ink.y)) - reach;
  right = std::ceil(std::min(right, ink.x + ink.width)) + reach;
  bottom = std::ceil(std::min(bottom, ink.y + ink.height)) + reach;
  return {left, top, right - left, bottom - top};
}

}  // namespace

void draw_shadow(cairo_t* cr, Point offset, double sigma, const Color& color,
                 const std::function<void(cairo_t*)>& ink) {
  const SavedState saved(cr);
  cairo_translate(cr, offset.x, offset.y);
  cairo_matrix_t to_device;
  cairo_get_matrix(cr, &to_device);
  // From here on the context works in device pixels; the recorder takes over the transform.
  cairo_identity_matrix(cr);

  const Surface recording(cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr));
  const Context recorder(cairo_create(recording.get()));
  cairo_set_matrix(recorder.get(), &to_device);
  ink(recorder.get());

  // The blur scales with the length of a transformed horizontal unit: a sigma of 4 under a scale
  // of 2 is 8 pixels.
  const int radius = box_radius(std::min(sigma * std::hypot(to_device.xx, to_device.yx), kMaxSigma));
  // Each pass spreads the ink by one radius.
  const Rect area = affected_area(cr, recording.get(), kPasses * radius);
  if (area.width <= 0 || area.height <= 0) return;

  const Surface mask(
      cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(area.width), static_cast<int>(area.height)));
  const Context player(cairo_create(mask.get()));
  cairo_set_source_surface(player.get(), recording.get(), -area.x, -area.y);
  cairo_paint(player.get());
  blur(mask.get(), radius);

  set_color(cr, color);
  cairo_mask_surface(cr, mask.get(), area.x, area.y);
}

}  // namespace vesk::host
