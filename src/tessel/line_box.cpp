#include "tessel/line_box.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "base/white_space.h"

namespace vesk::tessel {
namespace {

using Kind = LineItemData::Kind;

// Takes the clusters from `start` to the end of their run or `end`, counting them into the line's height and spaces.
LineItemData take_run_piece(const Layout& layout, std::uint32_t start, std::uint32_t end, LineData& line) {
  const ClusterData& first = layout.clusters[start];
  LineItemData item{Kind::TextRun, first.bidi_level, first.run_index, {start, start}};
  std::uint32_t style = std::numeric_limits<std::uint32_t>::max();
  for (const ClusterData& cluster : layout.clusters_in({start, end})) {
    if (cluster.starts_run && &cluster != &first) break;
    if (cluster.style_index != style) {
      style = cluster.style_index;
      const float height = layout.runs[first.run_index].line_height(layout.styles[style].line_height);
      line.line_height = std::fmax(line.line_height, height);
    }
    item.advance += cluster.advance;
    line.num_spaces += is_space(cluster.character) ? 1 : 0;
    ++item.cluster_range.end;
  }
  return item;
}

// Where the white space that ends the line begins, after its last box. That white space takes the paragraph's level
// whatever the text before it had, so that it stays at the end of the line (UAX #9, rule L1).
std::uint32_t start_of_trailing_white_space(const Layout& layout, const LineData& line) {
  std::uint32_t start = line.cluster_range.end;
  while (start > line.cluster_range.start) {
    const char32_t c = layout.clusters[start - 1].character;
    if (text::properties(c).bidi_class != text::BidiClass::WS && c != U'\t') break;
    --start;
  }
  if (!line.box_range.empty()) start = std::max(start, layout.inline_boxes[line.box_range.end - 1].cluster);
  return start;
}

// In text order. A box always stands between two runs.
void append_items(Layout& layout, LineData& line) {
  const std::uint8_t paragraph_level = line.is_rtl ? 1 : 0;
  std::uint32_t trailing = start_of_trailing_white_space(layout, line);
  const auto takes_own_level = [&](const ClusterData& cluster) { return cluster.bidi_level != paragraph_level; };
  if (std::ranges::none_of(layout.clusters_in({trailing, line.cluster_range.end}), takes_own_level))
    trailing = line.cluster_range.end;

  std::uint32_t cluster = line.cluster_range.start;
  std::uint32_t box = line.box_range.start;
  while (cluster < line.cluster_range.end || box < line.box_range.end) {
    if (box < line.box_range.end && layout.inline_boxes[box].cluster <= cluster) {
      const InlineBoxData& data = layout.inline_boxes[box];
      layout.line_items.push_back({Kind::InlineBox, data.bidi_level, box++, {}, data.box.width});
      line.line_height = std::fmax(line.line_height, data.box.height);
    } else {
      const std::uint32_t end = cluster < trailing ? trailing : line.cluster_range.end;
      LineItemData& item = layout.line_items.emplace_back(take_run_piece(layout, cluster, end, line));
      if (cluster >= trailing) item.bidi_level = paragraph_level;
      cluster = item.cluster_range.end;
    }
  }
  const bool wraps_at_space = line.break_reason == BreakReason::Regular && !line.cluster_range.empty() &&
                              is_space(layout.clusters[line.cluster_range.end - 1].character);
  if (wraps_at_space) --line.num_spaces;
}

bool is_whitespace(const Layout& layout, const LineItemData& item) {
  const auto is_white = [](const ClusterData& cluster) { return is_white_space(cluster.character); };
  return item.kind == Kind::TextRun && std::ranges::all_of(layout.clusters_in(item.cluster_range), is_white);
}

// White space at the end of a line does not raise it. False when there is nothing else.
bool measure_content(const Layout& layout, std::span<const LineItemData> items, LineData& line) {
  while (!items.empty() && is_whitespace(layout, items.back())) items = items.first(items.size() - 1);
  for (const LineItemData& item : items) {
    if (item.kind == Kind::InlineBox) {
      line.ascent = std::fmax(line.ascent, layout.inline_boxes[item.index].box.height);
    } else {
      line.ascent = std::fmax(line.ascent, layout.runs[item.index].ascent);
      line.descent = std::fmax(line.descent, layout.runs[item.index].descent);
    }
  }
  return !items.empty();
}

// UAX #9, rule L2.
void reorder_line_items(std::span<LineItemData> items) {
  if (std::ranges::none_of(items, [](const LineItemData& item) { return item.bidi_level > 0; })) return;
  int highest = 0;
  int lowest_odd = std::numeric_limits<int>::max();
  for (const LineItemData& item : items) {
    highest = std::max<int>(highest, item.bidi_level);
    lowest_odd = std::min(lowest_odd, item.bidi_level | 1);
  }
  for (int level = highest; level >= lowest_odd; --level) {
    const auto reaches = [&](const LineItemData& item) { return item.bidi_level >= level; };
    for (auto start = std::ranges::find_if(items, reaches); start != items.end();) {
      const auto end = std::find_if_not(start, items.end(), reaches);
      std::reverse(start, end);
      start = std::find_if(end, items.end(), reaches);
    }
  }
}

// Of the white space that the clusters begin with.
float whitespace_advance(auto first, auto last) {
  float advance = 0;
  for (; first != last; ++first) {
    const char32_t c = first->character;
    if (!is_space(c) && !is_newline(c) && c != U'\t') break;
    advance += first->advance;
  }
  return advance;
}

// At the edge where the paragraph's lines end, which is the logical start of an item that runs against the paragraph.
float trailing_whitespace(const Layout& layout, std::span<const LineItemData> items, bool is_rtl) {
  const LineItemData& item = is_rtl ? items.front() : items.back();
  const auto clusters = layout.clusters_in(item.cluster_range);
  const bool runs_with_paragraph = (item.bidi_level % 2 == 1) == is_rtl;
  return runs_with_paragraph ? whitespace_advance(clusters.rbegin(), clusters.rend())
                             : whitespace_advance(clusters.begin(), clusters.end());
}

void arrange_items(const Layout& layout, std::span<LineItemData> items, LineData& line) {
  const bool has_content = measure_content(layout, items, line);
  reorder_line_items(items);
  line.trailing_whitespace = trailing_whitespace(layout, items, line.is_rtl);
  if (!has_content) {
    line.ascent = layout.runs[items.front().index].ascent;
    line.descent = layout.runs[items.front().index].descent;
  }
  // The space that stands in for an empty text gives the line its metrics, but is not there to be drawn.
  if (layout.text_length == 0) items.front().cluster_range = {};
}

// The line after a paragraph's final newline is like the one before it.
void continue_previous_line(Layout& layout, LineData& line) {
  const LineData& previous = layout.lines.back();
  line.ascent = previous.ascent;
  line.descent = previous.descent;
  line.line_height = previous.line_height;
  line.advance = previous.advance;
  line.trailing_whitespace = previous.trailing_whitespace;
  if (layout.text_length == 0) return;
  const ClusterData& last = layout.clusters.back();
  layout.line_items.push_back({Kind::TextRun, last.bidi_level, last.run_index, line.cluster_range});
}

void place_baseline(LineData& line, bool quantize) {
  const auto snapped = [&](auto length) { return quantize ? std::round(length) : length; };
  line.leading = line.line_height - (line.ascent + line.descent);
  const float ascent = snapped(line.ascent);
  const float descent = snapped(line.descent);
  const float leading = line.line_height - (ascent + descent);
  const float above = quantize ? std::floor(leading * 0.5F) : leading * 0.5F;
  const float below = quantize ? std::round(leading) - above : above;
  line.baseline = static_cast<float>(snapped(line.top)) + ascent + above;
  line.min_coord = line.baseline - ascent - std::fmax(above, 0.0F);
  line.max_coord = line.baseline + descent + std::fmax(below, 0.0F);
}

}  // namespace

float commit_line(Layout& layout, LineData line) {
  line.text_range = layout.text_range(line.cluster_range);
  line.is_rtl = layout.is_rtl_at(line.cluster_range.start);
  line.item_range.start = static_cast<std::uint32_t>(layout.line_items.size());
  append_items(layout, line);
  const float height = line.line_height;
  if (const auto items = std::span(layout.line_items).subspan(line.item_range.start); !items.empty()) {
    arrange_items(layout, items, line);
  } else if (!layout.lines.empty()) {
    continue_previous_line(layout, line);
  }
  line.item_range.end = static_cast<std::uint32_t>(layout.line_items.size());
  place_baseline(line, layout.quantize);
  layout.lines.push_back(line);
  return height;
}

}  // namespace vesk::tessel
