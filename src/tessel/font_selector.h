// Chooses the font of a grapheme cluster: the first of a style's candidates that covers it, else the one that covers
// most of it, else the first. Choices are remembered for as long as the font collection stays as it is.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "tessel/resolve_context.h"
#include "tessel/style.h"
#include "text/font_collection.h"

namespace vesk::tessel {

struct SelectedFont {
  const text::Face* face = nullptr;
  text::Synthesis synthesis;
  bool operator==(const SelectedFont&) const = default;
};

// The fonts on offer for one stack of families with one set of attributes.
class FontQuery {
 public:
  // Neither list is empty.
  FontQuery(std::vector<SelectedFont> candidates, std::vector<SelectedFont> emoji_candidates);

  const SelectedFont& select_font(std::span<const char32_t> cluster) {
    if (cluster.size() == 1 && cluster[0] < ascii_choices_.size()) [[likely]] {
      if (const SelectedFont* known = ascii_choices_[cluster[0]]) return *known;
    }
    return recall_or_choose(cluster);
  }

 private:
  const SelectedFont& recall_or_choose(std::span<const char32_t> cluster);
  const SelectedFont& choose(std::span<const char32_t> characters) const;

  std::vector<SelectedFont> candidates_;
  std::vector<SelectedFont> emoji_candidates_;
  std::array<const SelectedFont*, 128> ascii_choices_{};
  absl::flat_hash_map<std::uint64_t, const SelectedFont*> choices_;  // by the cluster's characters, packed
};

class FontSelector {
 public:
  // Valid until the collection changes.
  FontQuery& query(const text::FontCollection& fonts, const ResolveContext& pools, const ResolvedStyle& style);

 private:
  std::vector<SelectedFont> candidates(const text::FontCollection& fonts, const text::FontAttributes& wanted,
                                       std::initializer_list<std::span<const text::FamilyId>> family_lists) const;

  // By the stack and the bits of the attributes.
  absl::flat_hash_map<std::array<std::uint32_t, 5>, std::unique_ptr<FontQuery>> queries_;
  std::uint64_t fonts_revision_ = 0;
  std::unique_ptr<text::Face> blank_ = text::Face::blank();
};

}  // namespace vesk::tessel
