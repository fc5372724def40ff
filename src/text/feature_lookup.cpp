#include "text/feature_lookup.h"

#include <optional>
#include <vector>

namespace vesk::text {
namespace {

constexpr std::size_t kHeaderSize = 10;
constexpr std::size_t kFeatureListOffset = 6;
constexpr std::size_t kLookupListOffset = 8;
constexpr std::size_t kFeatureRecordSize = 6;
constexpr std::uint16_t kSingleAdjustment = 1;

// Offsets can point to the same list over and over, so that a table of a few kilobytes spells out billions of
// subtables. A feature with more lookups or subtables than this counts as unreadable.
constexpr std::size_t kMostVisited = 1 << 14;

// The feature tables with that tag; a font may have one for each language system.
std::vector<FontTable> features_tagged(FontTable layout_table, Tag feature) {
  std::vector<FontTable> found;
  const FontTable list = layout_table.follow(kFeatureListOffset);
  if (!layout_table.holds(kHeaderSize) || !list.holds_list(0, kFeatureRecordSize)) return found;
  for (std::size_t i = 0; i < list.u16(0); ++i) {
    const std::size_t record = 2 + i * kFeatureRecordSize;
    if (list.u32(record) == feature) found.push_back(list.follow(record + 4));
  }
  return found;
}

std::optional<std::vector<std::uint16_t>> lookup_indices(FontTable gpos, Tag feature) {
  std::vector<std::uint16_t> indices;
  for (const FontTable table : features_tagged(gpos, feature)) {
    if (!table.holds_list(2, 2) || indices.size() > kMostVisited) return std::nullopt;
    for (std::size_t i = 0; i < table.u16(2); ++i) indices.push_back(table.u16(4 + 2 * i));
  }
  return indices;
}

// Format 1 is a sorted list of glyphs, format 2 one of ranges.
bool coverage_contains(FontTable coverage, std::uint32_t glyph) {
  const std::uint16_t format = coverage.u16(0);
  const std::size_t record_size = format == 1 ? 2 : 6;
  if ((format != 1 && format != 2) || !coverage.holds_list(2, record_size)) return false;
  std::size_t low = 0;
  std::size_t high = coverage.u16(2);
  while (low < high) {
    const std::size_t middle = (low + high) / 2;
    const std::size_t record = 4 + middle * record_size;
    if (glyph < coverage.u16(record)) {
      high = middle;
    } else if (glyph > coverage.u16(format == 1 ? record : record + 2)) {
      low = middle + 1;
    } else {
      return true;
    }
  }
  return false;
}

bool is_single_adjustment(FontTable subtable) {
  return (subtable.u16(0) == 1 && subtable.holds(6)) || (subtable.u16(0) == 2 && subtable.holds(8));
}

}  // namespace

bool lists_feature(FontTable gsub_or_gpos, Tag feature) { return !features_tagged(gsub_or_gpos, feature).empty(); }

bool may_adjust_glyph(FontTable gpos, Tag feature, std::uint32_t glyph) {
  const FontTable lookups = gpos.follow(kLookupListOffset);
  const auto indices = lookup_indices(gpos, feature);
  if (!indices || indices->empty() || !lookups.holds_list(0, 2)) return true;

  std::size_t visited = 0;
  for (const std::size_t index : *indices) {
    const FontTable lookup = index < lookups.u16(0) ? lookups.follow(2 + 2 * index) : FontTable();
    if (lookup.u16(0) != kSingleAdjustment || !lookup.holds_list(4, 2)) return true;
    for (std::size_t i = 0; i < lookup.u16(4); ++i) {
      const FontTable subtable = lookup.follow(6 + 2 * i);
      if (++visited > kMostVisited || !is_single_adjustment(subtable)) return true;
      if (coverage_contains(subtable.follow(2), glyph)) return true;
    }
  }
  return false;
}

}  // namespace vesk::text
