/*
 * Walks a laid-out line and looks up, in the host metric store, the fonts and scripts that its
 * glyph runs use; the store turns a failed lookup of a line metric into a request. ask() skips
 * what `sampled_scripts` already records, while ask_and_list_misses() clears that record first and
 * collects descriptions of the failures in `misses_`, which is set only while that call runs.
 */
#include "layout/inline/host_line_queries.h"

#include <algorithm>
#include <utility>

#include <fmt/core.h>

#include "base/number.h"
#include "base/white_space.h"

namespace vesk::layout {
namespace {

std::string describe_font(const TextStyle& style) {
  return fmt::format("{}@{}", style.families().key(), shortest_decimal(style.font_size()));
}

// The items that start on a line; the last line also has those at the very end of the text.
std::span<const FlowItem> items_starting_on(const LineView& line) {
  const std::vector<FlowItem>& items = line.flow().items;
  const auto first_from = [&](std::uint32_t byte) {
    return std::partition_point(items.begin(), items.end(),
                                [&](const FlowItem& item) { return item.range.start < byte; });
  };
  const bool is_last = line.data.break_reason == tessel::BreakReason::None;
  // If the text ends at byte 10, an item that starts at byte 10 lies outside the half-open range
  // of the last line, so that line takes all the items that remain.
  return {first_from(line.data.text_range.start), is_last ? items.end() : first_from(line.data.text_range.end)};
}

}  // namespace

void HostLineQueries::ask(const LineView& line) {
  for (const tessel::PositionedItem& part : line.parts)
    if (const auto* run = std::get_if<tessel::GlyphRun>(&part)) ask_about_run(line, *run);
  // An empty box has no glyphs of its own, so no run would ask about its font.
  for (const FlowItem& item : items_starting_on(line))
    if (std::holds_alternative<EmptyBoxItem>(*item.source)) ask_normal_line(item.style);
}

std::vector<std::string> HostLineQueries::ask_and_list_misses(const LineView& line) {
  misses_.emplace();
  // Otherwise ask() would pass over the scripts it has seen, and their misses would go unlisted.
  resources_.sampled_scripts.clear();
  if (const std::optional<TextStyle>& strut = line.flow().strut_style) {
    ask_normal_line(*strut);
  } else {
    misses_->emplace_back("no strut style");
  }
  ask(line);
  for (const tessel::PositionedItem& part : line.parts)
    if (const auto* run = std::get_if<tessel::GlyphRun>(&part)) ask_about_atoms(line, *run);
  // Handing the list out also empties `misses_`, which stops the recording for later calls of
  // ask().
  return *std::exchange(misses_, std::nullopt);
}

void HostLineQueries::ask_about_run(const LineView& line, const tessel::GlyphRun& run) {
  const TextStyle& style = line.item_of(run).style;
  const auto [entry, is_new] =
      resources_.sampled_scripts.try_emplace({&style.families(), style.font_size(), run.run->face});
  if (is_new) ask_normal_line(style);

  std::bitset<256>& sampled = entry->second;
  // Every ASCII character has the script Latin or Common, so once both are sampled the property
  // lookup can be skipped.
  const bool ascii_is_sampled =
      sampled[std::to_underlying(text::Script::Latin)] && sampled[std::to_underlying(text::Script::Common)];
  for (const tessel::ClusterData& cluster : line.layout().clusters_in(run.cluster_range)) {
    const char32_t c = cluster.character;
    if (c < 0x80 && ascii_is_sampled) continue;
    const auto script = std::to_underlying(text::properties(c).script);
    if (sampled[script] || (is_white_space(c) && c != U'\u3000')) continue;
    sampled[script] = true;
    ask_normal_line(style, resources_.host_metrics.run_sample(style.host_font(), *run.run->face, c));
  }
}

void HostLineQueries::ask_normal_line(const TextStyle& style, std::string_view sample) {
  if (!resources_.host_metrics.normal_line(style.host_font(), sample) && misses_)
    misses_->push_back(fmt::format("entry metric {}\"{}\"", describe_font(style), sample));
}

void HostLineQueries::ask_about_atoms(const LineView& line, const tessel::GlyphRun& run) {
  const TextStyle& style = line.item_of(run).style;
  const auto clusters = line.layout().clusters_in(run.cluster_range);
  const auto is_missing = [&](const tessel::ClusterData& cluster) {
    return !resources_.host_metrics.peek_atom_advance(style.host_font(), cluster.character);
  };
  // Peeking leaves no request, and a run adds at most one entry however many of its characters
  // lack an advance.
  if (std::any_of(clusters.begin(), clusters.end(), is_missing))
    misses_->push_back("atom metric " + describe_font(style));
}

}  // namespace vesk::layout
