/*
 * Computes line heights, maps bytes to clusters, looks up paragraph directions and measures
 * content widths. The lookups are binary searches that need their records in text order.
 * `calculate_content_widths` feeds clusters and boxes to `ContentMeasure`, which keeps one running
 * width since the last wrap opportunity and one since the last mandatory break, and takes the
 * largest of each.
 */
#include "tessel/layout.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace vesk::tessel {
namespace {

// Is given a paragraph's characters and boxes in text order.
class ContentMeasure {
 public:
  void add_box(float width) {
    line_ += width;
    if (in_nowrap_) {
      segment_ += width;
    } else {
      // Must come before `trailing_space_` is reset, so that a space before the box is left out of
      // the segment it closes.
      end_segment();
      widths_.min = std::fmax(widths_.min, width);
    }
    trailing_space_ = 0;
    note_line();
  }

  void add_cluster(const ClusterData& cluster, const ResolvedStyle& style) {
    // `in_nowrap_` still holds the mode of the cluster before, which decides whether an
    // opportunity between the two counts. A mandatory break counts in either mode.
    if (cluster.boundary == Boundary::Mandatory) {
      end_segment();
      note_line();
      line_ = 0;
    } else if (!in_nowrap_ && (cluster.boundary == Boundary::Line || style.overflow_wrap == OverflowWrap::Anywhere)) {
      end_segment();
    }
    segment_ += cluster.advance;
    line_ += cluster.advance;
    // A newline keeps the earlier value, so a space just before it is still left out.
    if (!is_newline(cluster.character)) trailing_space_ = cluster.character == U' ' ? cluster.advance : 0;
    in_nowrap_ = style.text_wrap_mode == TextWrapMode::NoWrap;
  }

  void end_run() {
    note_segment();
    note_line();
  }

  ContentWidths finish() {
    note_segment();
    return widths_;
  }

 private:
  // With letters 10 wide, a space of 5 and an opportunity before c, "ab cd" closes a segment of 25
  // - 5 = 20, giving a minimum of 20 and a maximum of 45.
  void note_segment() { widths_.min = std::fmax(widths_.min, segment_ - trailing_space_); }
  void note_line() { widths_.max = std::fmax(widths_.max, line_ - trailing_space_); }
  void end_segment() {
    note_segment();
    segment_ = 0;
  }

  ContentWidths widths_;
  float segment_ = 0;  // since the last opportunity
  float line_ = 0;     // since the last mandatory break
  float trailing_space_ = 0;
  bool in_nowrap_ = false;
};

}  // namespace

float RunData::line_height(const LineHeight& style) const {
  switch (style.kind) {
    case LineHeight::Kind::MetricsRelative: return style.value * (ascent + descent + leading);
    case LineHeight::Kind::FontSizeRelative: return style.value * font_size;
    case LineHeight::Kind::Absolute: break;
  }
  return style.value;
}

std::string_view debug_name(BreakReason reason) {
  switch (reason) {
    case BreakReason::Regular: return "Regular";
    case BreakReason::Explicit: return "Explicit";
    case BreakReason::Emergency: return "Emergency";
    case BreakReason::None: break;
  }
  return "None";
}

std::uint32_t Layout::cluster_index(std::uint32_t byte) const {
  if (byte >= text_length) return text_length == 0 ? 0 : cluster_count();
  // A character takes at least one byte, which leaves little to search in text that is mostly ASCII.
  const std::uint32_t extra_bytes = text_length - cluster_count();
  // Cluster i starts at byte i at the earliest and at i + `extra_bytes` at the latest. With 10
  // bytes and 8 clusters, byte 5 is searched for in clusters 3 and 4 alone, and a result of 5
  // means that both start before it.
  const auto first = clusters.begin() + (byte - std::min(byte, extra_bytes));
  const auto last = clusters.begin() + std::min(byte, cluster_count());
  return static_cast<std::uint32_t>(std::ranges::lower_bound(first, last, byte, {}, &ClusterData::text_offset) -
                                    clusters.begin());
}

bool Layout::is_rtl_at(std::uint32_t cluster) const {
  // The entry before the first later start holds the cluster. With starts at 5 and 9, cluster 7
  // takes the entry at 5, and cluster 3 takes `is_rtl`.
  const auto after = std::ranges::upper_bound(later_paragraphs, cluster, {},
                                              [](const std::pair<std::uint32_t, bool>& start) { return start.first; });
  return after == later_paragraphs.begin() ? is_rtl : std::prev(after)->second;
}

float Layout::advance(IndexRange range) const {
  float sum = 0;
  for (std::uint32_t i = range.start; i < range.end; ++i) sum += clusters[i].advance;
  return sum;
}

ContentWidths Layout::calculate_content_widths() const {
  ContentMeasure measure;
  auto box = inline_boxes.begin();
  for (std::uint32_t i = 0; i < cluster_count(); ++i) {
    for (; box != inline_boxes.end() && box->cluster == i; ++box) measure.add_box(box->box.width);
    measure.add_cluster(clusters[i], styles[clusters[i].style_index]);
    if (i + 1 == cluster_count() || clusters[i + 1].starts_run) measure.end_run();
  }
  // Boxes after the last character have a `cluster` equal to the count, which the loop above does
  // not reach.
  for (; box != inline_boxes.end(); ++box) measure.add_box(box->box.width);
  return measure.finish();
}

}  // namespace vesk::tessel
