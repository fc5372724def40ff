/*
 * Maps a byte to the character covering it, and a character to its glyphs.
 */
#include "tessel/cluster.h"

namespace vesk::tessel {

std::optional<Cluster> Cluster::from_byte_index(const Layout& layout, std::uint32_t byte) {
  if (byte >= layout.text_length) return std::nullopt;
  // In "aéb", byte 2 lies inside é: two characters start before byte 3, so the index is 2 - 1 = 1.
  return Cluster(layout, layout.cluster_index(byte + 1) - 1);
}

absl::InlinedVector<Glyph, 2> Cluster::glyphs() const {
  const ClusterData& record = data();
  if (record.has_inline_glyph) return {Glyph{.id = record.glyph, .advance = record.advance}};
  const auto first = layout_->glyphs.begin() + record.glyph;
  return {first, first + record.glyph_count};
}

}  // namespace vesk::tessel
