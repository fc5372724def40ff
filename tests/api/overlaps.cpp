#include "api/overlaps.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <numeric>
#include <set>
#include <utility>

#include <fmt/core.h>

#include "api/drawn_ink.h"

namespace vesk::host {
namespace {

// Device pixels: the text and the boxes are each rounded to them.
constexpr double kRounding = 1;

// How far two boxes reach into each other: nothing unless they do so both across and along.
double depth(const DeviceBox& a, const DeviceBox& b) {
  const DeviceBox common = a.meet(b);
  return std::max(std::min(common.width(), common.height()), 0.0);
}

double common_length(double start, double end, double other_start, double other_end) {
  return std::min(end, other_end) - std::max(start, other_start);
}

// Whether `next` begins further along the line of `glyph` than it does: then the two meet only inside the length that
// is guessed for a glyph at the end of its run.
bool begins_inside_the_end(const DrawnGlyph& glyph, const DrawnGlyph& next) {
  if (!glyph.open_end) return false;
  const DeviceBox& a = glyph.box;
  const DeviceBox& b = next.box;
  if (std::abs(b.left - a.left) >= std::abs(b.top - a.top)) {
    return b.left > a.left && common_length(a.top, a.bottom, b.top, b.bottom) >= std::min(a.height(), b.height()) / 2;
  }
  return b.top > a.top && common_length(a.left, a.right, b.left, b.right) >= std::min(a.width(), b.width()) / 2;
}

// Whether the glyphs of some run follow each other down the page rather than across it.
bool has_vertical_lines(const std::vector<DrawnGlyph>& glyphs) {
  for (std::size_t i = 1; i < glyphs.size(); ++i) {
    const DeviceBox& a = glyphs[i - 1].box;
    const DeviceBox& b = glyphs[i].box;
    if (glyphs[i].run == glyphs[i - 1].run && std::abs(b.top - a.top) > std::abs(b.left - a.left)) return true;
  }
  return false;
}

// In vertical lines an upright glyph is as long as its vertical advance, which is known, so that even two glyphs of
// one run may be seen to meet; ruby annotations are judged with the running text.
void take_vertical_cells_and_annotations(DrawnInk& ink) {
  const bool vertical = has_vertical_lines(ink.glyphs) || has_vertical_lines(ink.annotations);
  for (std::vector<DrawnGlyph>* glyphs : {&ink.glyphs, &ink.annotations}) {
    for (DrawnGlyph& glyph : *glyphs) {
      if (!vertical) {
        glyph.upright_cell.reset();
      } else if (glyph.upright_cell) {
        glyph.box = *glyph.upright_cell;
        glyph.open_end = false;
      }
    }
  }
  std::ranges::move(ink.annotations, std::back_inserter(ink.glyphs));
  ink.annotations.clear();
}

// Two glyphs of one run meet only where their lengths are known.
bool are_judged_apart(const DrawnGlyph& glyph, const DrawnGlyph& other) {
  return other.run != glyph.run || (glyph.upright_cell && other.upright_cell);
}

// The ink of an upright glyph stands inside its cell by its side bearings, so that a line pressed up by a little, as
// lines of CJK text are to keep a mark from beginning the next, brings no two of them together.
constexpr double kUprightBearing = 0.15;  // Of an em.

double slack(const DrawnGlyph& glyph, const DrawnGlyph& other) {
  double em = std::numeric_limits<double>::infinity();
  for (const DrawnGlyph* cell : {&glyph, &other}) {
    if (cell->upright_cell) em = std::min(em, cell->upright_cell->width());
  }
  return std::isfinite(em) ? kUprightBearing * em : 0;
}

class OverlapFinder {
 public:
  explicit OverlapFinder(DrawnInk ink) : ink_(std::move(ink)) {
    take_vertical_cells_and_annotations(ink_);
    // What lies outside its clip is not drawn, and not overlapped either.
    for (DrawnGlyph& glyph : ink_.glyphs) glyph.box = glyph.box.meet(glyph.shown);
    std::erase_if(ink_.glyphs,
                  [](const DrawnGlyph& glyph) { return glyph.box.width() <= 0 || glyph.box.height() <= 0; });
    by_top_.resize(ink_.glyphs.size());
    std::iota(by_top_.begin(), by_top_.end(), std::size_t{0});
    std::ranges::sort(by_top_, {}, [&](std::size_t i) { return ink_.glyphs[i].box.top; });
    for (const DrawnGlyph& glyph : ink_.glyphs) tallest_ = std::max(tallest_, glyph.box.height());
  }

  std::vector<OverlappedGlyph> find() {
    for (std::size_t at = 0; at < by_top_.size(); ++at) judge_glyphs_below(at);
    for (const DrawnShape& shape : ink_.shapes) judge_glyphs_under(shape);
    return std::move(found_);
  }

  std::vector<OverlappedGlyph> find(const ClippingMarks& clipping) {
    judge_clipped_glyphs(clipping);
    return find();
  }

 private:
  // Glyphs are sorted by their tops, so those that may meet one lie right after it.
  void judge_glyphs_below(std::size_t at) {
    const DrawnGlyph& glyph = ink_.glyphs[by_top_[at]];
    for (std::size_t next = at + 1; next < by_top_.size(); ++next) {
      const DrawnGlyph& other = ink_.glyphs[by_top_[next]];
      if (other.box.top >= glyph.box.bottom - kRounding) break;
      if (!are_judged_apart(glyph, other) || other.page_index != glyph.page_index) continue;
      if (begins_inside_the_end(glyph, other) || begins_inside_the_end(other, glyph)) continue;
      const double by = depth(glyph.box, other.box);
      if (by > kRounding + slack(glyph, other) && reported_.insert({glyph.run, other.run}).second) {
        found_.push_back({glyph.page_index, Overlap::GlyphOverGlyph, by, glyph.text, other.text, ink_.runs[glyph.run],
                          ink_.runs[other.run]});
      }
    }
  }

  // A box drawn before a glyph that it holds is that glyph's background, and a run may draw inside its own box, as an
  // underline does. A run drawn after a box that it begins inside, and passing its side, is content that overflows it,
  // which CSS lets show. A box drawn after a glyph belongs to something painted over it, whatever it holds.
  void judge_glyphs_under(const DrawnShape& shape) {
    const auto first = std::ranges::lower_bound(by_top_, shape.box.top - tallest_, {},
                                                [&](std::size_t i) { return ink_.glyphs[i].box.top; });
    for (auto at = first; at != by_top_.end(); ++at) {
      const DrawnGlyph& glyph = ink_.glyphs[*at];
      if (glyph.box.top >= shape.box.bottom) break;
      if (glyph.page_index != shape.page_index) continue;
      const double by = depth(glyph.box, shape.box);
      const bool drawn_before = shape.order < glyph.order;
      if (by <= kRounding || glyph.run_box.holds(shape.box, kRounding) ||
          (drawn_before && (shape.box.holds(glyph.box, kRounding) || shape.box.holds(ink_.run_starts[glyph.run])))) {
        continue;
      }
      if (!reported_.insert({glyph.run, kNoRun}).second) continue;
      const DeviceBox& box = shape.box;
      found_.push_back(
          {glyph.page_index, Overlap::BoxOverGlyph, by, glyph.text, "", ink_.runs[glyph.run],
           fmt::format("a box at {:.0f},{:.0f} {:.0f}x{:.0f}", box.left, box.top, box.width(), box.height())});
    }
  }

  // A glyph of the marked content must lie inside a marked box: what lies outside is clipped, and is not drawn.
  void judge_clipped_glyphs(const ClippingMarks& clipping) {
    for (const DrawnGlyph& glyph : ink_.glyphs) {
      if (glyph.color != clipping.content) continue;
      const bool inside = std::ranges::any_of(ink_.shapes, [&](const DrawnShape& shape) {
        return shape.fill == clipping.box && shape.page_index == glyph.page_index &&
               shape.box.holds(glyph.box, kRounding);
      });
      if (inside || !reported_.insert({glyph.run, kPastClip}).second) continue;
      const DeviceBox& box = glyph.box;
      found_.push_back(
          {glyph.page_index, Overlap::GlyphPastClip, 0, glyph.text, "", ink_.runs[glyph.run],
           fmt::format("drawn at {:.0f},{:.0f} {:.0f}x{:.0f}", box.left, box.top, box.width(), box.height())});
    }
  }

  static constexpr std::size_t kNoRun = static_cast<std::size_t>(-1);
  static constexpr std::size_t kPastClip = static_cast<std::size_t>(-2);

  DrawnInk ink_;
  std::vector<std::size_t> by_top_;  // Indices of glyphs.
  double tallest_ = 0;
  std::set<std::pair<std::size_t, std::size_t>> reported_;
  std::vector<OverlappedGlyph> found_;
};

}  // namespace

void PrintTo(const OverlappedGlyph& overlap, std::ostream* out) {
  static constexpr const char* kWhat[] = {"a glyph over a glyph", "a box over a glyph", "a glyph past its clip"};
  const bool glyphs = overlap.what == Overlap::GlyphOverGlyph;
  *out << fmt::format("page {}: {} by {:.1f} px: \"{}\" of \"{}\" and {}{}{}", overlap.page_index,
                      kWhat[static_cast<int>(overlap.what)], overlap.by, overlap.glyph, overlap.run,
                      glyphs ? fmt::format("\"{}\" of \"", overlap.other_glyph) : "", overlap.other,
                      glyphs ? "\"" : "");
}

std::vector<OverlappedGlyph> overlaps(const Artifact& spread) { return OverlapFinder(drawn_ink(spread)).find(); }

std::vector<OverlappedGlyph> overlaps(const Artifact& spread, const ClippingMarks& clipping) {
  return OverlapFinder(drawn_ink(spread)).find(clipping);
}

}  // namespace vesk::host
