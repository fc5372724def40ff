// Measures the texts that painting draws outside the lines, so that painting never shapes.
#include <string_view>

#include "layout/bridge/chapter_formatting_tree.h"
#include "layout/inline/inline_context.h"

namespace vesk::layout {
namespace {

// Fills in the measured run of each list marker, and the disc's geometry where it is drawn as one.
void measure_markers(ChapterFormattingTree& chapter, TesselInlineContext& context) {
  // Most markers of a chapter are the same few bullets and numbers.
  absl::flat_hash_map<std::pair<style::StyleId, std::string_view>, const MeasuredRun*> measured;
  absl::flat_hash_map<style::StyleId, MarkerGeometry> discs;
  for (auto& [node, marker] : chapter.list_markers) {
    const style::InlineFormattingStyle& style = chapter.tree.styles().inline_styles[marker.style];
    const MeasuredRun*& run = measured[{marker.style, marker.text}];
    // The space after the marker is measured with it: "1." is measured as "1. ".
    marker.measured_run = run ? *run : context.measure_run(style, marker.text + ' ');
    // Points into the marker itself, so `list_markers` must not gain or lose entries during this
    // loop. The keys view the markers' texts likewise.
    run = &*marker.measured_run;
    if (!marker.is_disc) continue;
    const auto [disc, is_new] = discs.try_emplace(marker.style);
    // One disc is measured for each style and copied to its other markers.
    if (is_new) disc->second = context.measure_disc(style);
    marker.disc = disc->second;
  }
}

void measure_annotations(ChapterFormattingTree& chapter, FormattingNodeId id, TesselInlineContext& context) {
  const auto* flow = chapter.tree.node(id).as<InlineFlow>();
  if (!flow) return;
  for (std::size_t index = 0; index < flow->items.size(); ++index) {
    const auto* base = std::get_if<TextItem>(&flow->items[index]);
    if (!base || !base->ruby_annotation) continue;
    const style::InlineFormattingStyle& base_style = chapter.tree.styles().inline_styles[base->style];
    // A base of size 16 with a ratio of 0.5 has its annotation measured at 8.
    const float size = base_style.font.size.value() * base->ruby_annotation->size_ratio;
    // Keyed by node and item index, so the items must keep their order afterwards. Measuring again
    // replaces the earlier result.
    chapter.ruby_measurements.insert_or_assign(
        std::pair(id, index),
        context.measure_ruby_annotation(base_style, base->text, base->ruby_annotation->text, size));
  }
}

}  // namespace

// Needs the finished tree, as it goes through all its nodes by index.
void ChapterFormattingTree::measure_painted_runs(TesselInlineContext& context) {
  measure_markers(*this, context);
  for (std::uint32_t id = 0; id < tree.nodes().size(); ++id) measure_annotations(*this, {id}, context);
}

}  // namespace vesk::layout
