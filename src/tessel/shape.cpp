#include "tessel/shape.h"

#include <algorithm>

#include "tessel/run_records.h"

namespace vesk::tessel {
namespace {

// How much of a long item is shaped again on each side of a change: more than the context of any real font's rules.
constexpr std::uint32_t kReshapeMargin = 32;
// Text that offers no safe cut for this long, such as one endless kerned word, is cut all the same.
constexpr std::uint32_t kWidestReshapeMargin = 256;

// The shaper looks for the base of each mark afresh, across all marks and invisible characters before it, so a longer
// pile of them is shaped in parts.
constexpr std::size_t kMostMarksInRun = 512;

bool is_mark_or_invisible(char32_t c) {
  if (c < 0x80) return false;
  const text::CharProperties& properties = text::properties(c);
  return properties.is_mark || !properties.contributes_to_shaping || properties.script == text::Script::Inherited;
}

// The longest start of `characters` that holds no such pile.
std::span<const char32_t> first_part(std::span<const char32_t> characters) {
  if (characters.size() <= kMostMarksInRun) return characters;
  std::size_t marks = 0;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    marks = is_mark_or_invisible(characters[i]) ? marks + 1 : 0;
    if (marks > kMostMarksInRun) return characters.first(i);
  }
  return characters;
}

// Whether some character has a script of its own. A host shapes the text of one face apart from that of the faces
// around it, so a face's run that has none, such as punctuation set in another face than the letters beside it, is
// shaped with no script.
bool has_letters(std::span<const char32_t> characters) {
  return std::ranges::any_of(characters, [](char32_t c) { return text::is_real_script(text::properties(c).script); });
}

bool continues_item(const Layout& layout, const ClusterData& previous, const ClusterData& cluster) {
  if (cluster.script != previous.script || cluster.bidi_level != previous.bidi_level) return false;
  return cluster.style_index == previous.style_index ||
         layout.styles[cluster.style_index].shapes_like(layout.styles[previous.style_index]);
}

// Where the item that holds `range.start` ends, within the range.
std::uint32_t item_end(const Layout& layout, IndexRange range) {
  const auto box = std::ranges::upper_bound(layout.inline_boxes, range.start, {}, &InlineBoxData::cluster);
  const std::uint32_t limit = box == layout.inline_boxes.end() ? range.end : std::min(box->cluster, range.end);
  std::uint32_t end = range.start + 1;
  while (end < limit && continues_item(layout, layout.clusters[end - 1], layout.clusters[end])) ++end;
  return end;
}

// The items that touch `changed`, which the change may split or join. A long one is cut short where that cannot alter
// its glyphs, so that many changes to one long item do not each pay for all of it.
IndexRange reshape_window(const Layout& layout, IndexRange changed) {
  const auto can_cut = [&](std::uint32_t at, std::uint32_t distance) {
    const ClusterData& cluster = layout.clusters[at];
    if (distance >= kReshapeMargin && cluster.is_safe_to_cut && cluster.starts_grapheme) return true;
    return distance >= kWidestReshapeMargin || (distance > 0 && cluster.starts_item);
  };
  IndexRange window = changed;
  while (window.start > 0 && !can_cut(window.start, changed.start - window.start)) --window.start;
  while (window.end < layout.cluster_count() && !can_cut(window.end, window.end - changed.end)) ++window.end;
  return window;
}

}  // namespace

void ShapeContext::shape_text(Layout& layout) { shape_range(layout, {0, layout.cluster_count()}); }

void ShapeContext::reshape(Layout& layout, IndexRange changed) {
  const IndexRange window = reshape_window(layout, changed);
  const ClusterData before = layout.clusters[window.start];
  shape_range(layout, window);
  // The window may open in the middle of an item and of a run.
  ClusterData& first = layout.clusters[window.start];
  first.starts_item = before.starts_item;
  first.starts_run = before.starts_run;
}

void ShapeContext::shape_range(Layout& layout, IndexRange range) {
  while (!range.empty()) {
    const std::uint32_t end = item_end(layout, range);
    shape_item(layout, {range.start, end});
    range.start = end;
  }
}

void ShapeContext::shape_item(Layout& layout, IndexRange item) {
  const std::span<ClusterData> clusters = layout.clusters_in(item);
  item_text_.resize(clusters.size());
  for (std::size_t i = 0; i < clusters.size(); ++i) {
    item_text_[i] = clusters[i].character;
    clusters[i].starts_item = i == 0;
  }

  std::uint32_t query_style = 0;
  FontQuery* query = nullptr;
  const SelectedFont* run_font = nullptr;
  std::uint32_t run_start = item.start;
  for (std::uint32_t start = 0, end = 1; start < clusters.size(); start = end++) {
    while (end < clusters.size() && !clusters[end].starts_grapheme) ++end;
    if (query == nullptr || clusters[start].style_index != query_style) {
      query_style = clusters[start].style_index;
      query = &selector_.query(fonts_, pools_, layout.styles[query_style]);
    }
    const SelectedFont& font = query->select_font(std::span(item_text_).subspan(start, end - start));
    if (run_font != nullptr && run_font != &font && *run_font != font) {
      shape_run(layout, item, {run_start, item.start + start}, *run_font);
      run_start = item.start + start;
    }
    run_font = &font;
  }
  if (run_font != nullptr) shape_run(layout, item, {run_start, item.end}, *run_font);
}

void ShapeContext::shape_run(Layout& layout, IndexRange item, IndexRange run, const SelectedFont& font) {
  const ClusterData& first = layout.clusters[item.start];
  const ResolvedStyle& style = layout.styles[first.style_index];
  const std::span<const char32_t> characters = std::span(item_text_).subspan(run.start - item.start, run.size());
  const text::ShapeOptions options{
      .direction = first.is_rtl() ? text::Direction::RightToLeft : text::Direction::LeftToRight,
      .script = has_letters(characters) ? first.script : text::Script::Common,
      .language = pools_.locale(style.locale),
      .features = pools_.features(style.font_features),
      .variations = pools_.variations(style.font_variations)};
  while (!run.empty()) {
    const auto part = first_part(std::span(item_text_).subspan(run.start - item.start, run.size()));
    const auto end = static_cast<std::uint32_t>(run.start + part.size());
    push_run(layout, {run.start, end}, font, style, shaper_.shape(*font.face, part, options));
    run.start = end;
  }
}

}  // namespace vesk::tessel
