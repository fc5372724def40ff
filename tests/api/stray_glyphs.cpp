/*
 * Holds the box of each drawn glyph against the part of its page that is shown. The first stray
 * glyph of a run stands for the whole run and lends it its distance. PrintTo words the result for
 * test failures.
 */
#include "api/stray_glyphs.h"

#include <optional>

#include <fmt/core.h>

#include "api/drawn_ink.h"

namespace vesk::host {
namespace {

// Device pixels: both the clip and the text are rounded to them.
constexpr double kRounding = 1;

struct Outside {
  Stray where;
  double by;
};

// The first edge that matches wins, so a glyph past both foot and side counts as below the foot.
// With the foot at 800, a bottom of 801 passes and 803 gives 3.
std::optional<Outside> stray(const DeviceBox& glyph, const DeviceBox& shown) {
  if (glyph.bottom > shown.bottom + kRounding) return Outside{Stray::BelowTheFoot, glyph.bottom - shown.bottom};
  if (glyph.top < shown.top - kRounding) return Outside{Stray::AboveTheHead, shown.top - glyph.top};
  if (glyph.right > shown.right + kRounding) return Outside{Stray::PastTheSide, glyph.right - shown.right};
  if (glyph.left < shown.left - kRounding) return Outside{Stray::PastTheSide, shown.left - glyph.left};
  return std::nullopt;
}

}  // namespace

void PrintTo(const StrayGlyph& glyph, std::ostream* out) {
  // Indexed by the value of Stray, so both must keep one order.
  static constexpr const char* kWhere[] = {"past the side", "below the foot", "above the head"};
  *out << fmt::format("page {} {} by {:.1f} px: \"{}\"", glyph.page_index, kWhere[static_cast<int>(glyph.where)],
                      glyph.by, glyph.run);
}

// One for each run that has any.
std::vector<StrayGlyph> stray_glyphs(const Artifact& spread) {
  const DrawnInk ink = drawn_ink(spread);
  std::vector<StrayGlyph> found;
  std::optional<std::size_t> last_run;
  for (const DrawnGlyph& glyph : ink.glyphs) {
    // Compares with the last reported run alone, so a run's glyphs must be adjacent.
    if (glyph.run == last_run) continue;
    if (const std::optional<Outside> outside = stray(glyph.box, glyph.shown)) {
      found.push_back({glyph.page_index, outside->where, outside->by, ink.runs[glyph.run]});
      last_run = glyph.run;
    }
  }
  return found;
}

}  // namespace vesk::host
