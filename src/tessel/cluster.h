// A view of one character of a layout, with its style, font and glyphs. It needs no lines.
#pragma once

#include <cstdint>
#include <optional>

#include <absl/container/inlined_vector.h>

#include "tessel/layout.h"

namespace vesk::tessel {

class Cluster {
 public:
  // `index` is below the layout's cluster count.
  Cluster(const Layout& layout, std::uint32_t index) : layout_(&layout), index_(index) {}

  // The cluster whose character covers the byte.
  static std::optional<Cluster> from_byte_index(const Layout& layout, std::uint32_t byte);
  std::optional<Cluster> next_logical() const {
    if (index_ + 1 >= layout_->cluster_count()) return std::nullopt;
    return Cluster(*layout_, index_ + 1);
  }

  std::uint32_t index() const { return index_; }
  const ClusterData& data() const { return layout_->clusters[index_]; }
  char32_t character() const { return data().character; }
  float advance() const { return data().advance; }
  TextRange text_range() const { return layout_->text_range({index_, index_ + 1}); }
  const ResolvedStyle& style() const { return layout_->styles[data().style_index]; }
  const RunData& run() const { return layout_->runs[data().run_index]; }

  // In visual order; none for a newline or a component of a ligature.
  absl::InlinedVector<Glyph, 2> glyphs() const;

 private:
  const Layout* layout_;
  std::uint32_t index_;
};

}  // namespace vesk::tessel
