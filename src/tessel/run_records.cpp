/*
 * Writes the shaper's output for one stretch of text into the layout's records. `push_run` pairs
 * characters with glyphs cluster by cluster, and a `RunWriter` scales the glyphs to pixels and
 * stores them, either within the character's record or in the layout's shared glyph list.
 * Stretches with the same font and size can share one entry in `runs`.
 */
#include "tessel/run_records.h"

#include <algorithm>

namespace vesk::tessel {
namespace {

// Text goes to and fro between a few fonts, so looking this far back finds nearly every record that can be shared.
constexpr std::size_t kRecentRuns = 8;

// At a size of 16 and 1000 units per em this is 0.016, so an advance of 500 units becomes 8
// pixels.
float pixels_per_unit(const text::Face& face, float font_size) {
  return font_size / static_cast<float>(face.metrics().units_per_em);
}

std::uint32_t find_or_add_run(std::vector<RunData>& runs, const SelectedFont& font, float font_size) {
  // The newest entries are tried first, and the size must match exactly. An index is returned
  // because `runs` may move as it grows.
  for (std::size_t back = 1; back <= std::min(runs.size(), kRecentRuns); ++back) {
    const RunData& run = runs[runs.size() - back];
    if (run.face == font.face && run.synthesis == font.synthesis && run.font_size == font_size) {
      return static_cast<std::uint32_t>(runs.size() - back);
    }
  }
  // The font's descender is negated below, since fonts give it as negative under the baseline
  // while `descent` counts downwards.
  const text::VerticalMetrics& metrics = font.face->metrics().line;
  const float scale = pixels_per_unit(*font.face, font_size);
  runs.push_back({.face = font.face,
                  .synthesis = font.synthesis,
                  .font_size = font_size,
                  .ascent = static_cast<float>(metrics.ascender) * scale,
                  .descent = static_cast<float>(-metrics.descender) * scale,
                  .leading = static_cast<float>(metrics.line_gap) * scale});
  return static_cast<std::uint32_t>(runs.size() - 1);
}

class RunWriter {
 public:
  RunWriter(Layout& layout, const SelectedFont& font, const ResolvedStyle& style)
      : glyphs_(layout.glyphs),
        run_index_(find_or_add_run(layout.runs, font, style.font_size)),
        scale_(pixels_per_unit(*font.face, style.font_size)),
        letter_spacing_(style.letter_spacing),
        space_spacing_(style.letter_spacing + style.word_spacing) {}

  // `records` are the characters of one shaped cluster.
  void write(std::span<ClusterData> records, std::span<const text::ShapedGlyph> glyphs) {
    // `glyph` has two meanings: with `has_inline_glyph` it is the glyph's id, otherwise the index
    // of the first of `glyph_count` entries in `layout.glyphs`. Only a single glyph without
    // offsets fits in the record, which has no room for them.
    ClusterData& first = records.front();
    if (records.size() == 1 && is_newline(first.character)) {
      write_record(first, 0);
    } else if (records.size() == 1 && glyphs.size() == 1 && glyphs[0].x_offset == 0 && glyphs[0].y_offset == 0) {
      write_record(first, scaled(glyphs[0].advance));
      first.has_inline_glyph = true;
      first.glyph = glyphs[0].id;
      first.glyph_count = 1;
    } else {
      write_with_glyph_records(records, glyphs);
    }
    // Set last, because `write_record` clears the flag.
    first.is_safe_to_cut = !glyphs.empty() && glyphs[0].is_safe_to_cut;
  }

 private:
  float scaled(std::int32_t units) const { return static_cast<float>(units) * scale_; }
  float spacing(const ClusterData& record) const {
    return is_space(record.character) ? space_spacing_ : letter_spacing_;
  }

  // The record may have been shaped before.
  void write_record(ClusterData& record, float advance) const {
    // Each field is assigned, even to its default, so that nothing is left from an earlier
    // shaping.
    record.run_index = run_index_;
    record.advance = advance + spacing(record);
    record.glyph = 0;
    record.glyph_count = 0;
    record.starts_run = false;
    record.is_ligature_start = false;
    record.is_ligature_component = false;
    record.has_inline_glyph = false;
    record.is_safe_to_cut = false;
  }

  void write_with_glyph_records(std::span<ClusterData> records, std::span<const text::ShapedGlyph> glyphs) {
    const auto first_glyph = static_cast<std::uint32_t>(glyphs_.size());
    float advance = 0;
    for (const text::ShapedGlyph& glyph : glyphs) {
      // Fonts measure y upwards and the layout downwards, hence the changed sign.
      glyphs_.push_back({glyph.id, scaled(glyph.x_offset), -scaled(glyph.y_offset), scaled(glyph.advance)});
      advance += glyphs_.back().advance;
    }
    // The records share the advance equally, and their spacing also goes to the last glyph, so
    // both sums agree. Two characters under a glyph of 12 with a letter spacing of 1 get 7 each,
    // and the glyph becomes 14. Without glyphs, `back()` would be an entry of another cluster, or
    // none.
    for (ClusterData& record : records) {
      write_record(record, advance / static_cast<float>(records.size()));
      record.is_ligature_component = &record != &records.front();
      if (!glyphs.empty()) glyphs_.back().advance += spacing(record);
    }
    ClusterData& first = records.front();
    first.is_ligature_start = records.size() > 1;
    first.glyph = first_glyph;
    first.glyph_count = static_cast<std::uint32_t>(glyphs.size());
  }

  std::vector<Glyph>& glyphs_;
  std::uint32_t run_index_;
  float scale_;
  float letter_spacing_;
  float space_spacing_;
};

}  // namespace

// The range must not be empty. Glyph clusters count from its start.
void push_run(Layout& layout, IndexRange range, const SelectedFont& font, const ResolvedStyle& style,
              std::span<const text::ShapedGlyph> glyphs) {
  RunWriter writer(layout, font, style);
  const std::span<ClusterData> records = layout.clusters_in(range);
  // Whatever clusters a font makes the shaper report, each character gets one record.
  std::size_t first_glyph = 0;
  // For five characters and glyphs with clusters 0, 0, 2, 3, the first two characters share two
  // glyphs, the third has one, and the last two share one. Each `end` lies beyond `start`, so the
  // loop always advances.
  for (std::size_t start = 0; start < records.size();) {
    std::size_t glyph_end = first_glyph;
    while (glyph_end < glyphs.size() && glyphs[glyph_end].cluster <= start) ++glyph_end;
    const std::size_t end =
        glyph_end < glyphs.size() ? std::min<std::size_t>(glyphs[glyph_end].cluster, records.size()) : records.size();
    writer.write(records.subspan(start, end - start), glyphs.subspan(first_glyph, glyph_end - first_glyph));
    start = end;
    first_glyph = glyph_end;
  }
  // Set after the loop, since `write_record` clears it. Neighbouring stretches may share a run
  // index, and this flag still keeps them apart when `take_run_piece` gathers line items.
  records.front().starts_run = true;
}

}  // namespace vesk::tessel
