// The pools behind the ids that styles hold in place of lists. Nothing is ever taken out of them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "base/invariant.h"
#include "tessel/style.h"
#include "text/font_collection.h"

namespace vesk::tessel {

class ResolveContext {
 public:
  FontStack resolve_font_family(const text::FontCollection& fonts, std::span<const FontFamily> families);
  FontFeatures resolve_features(std::span<const text::FontFeature> settings);
  FontVariations resolve_variations(std::span<const text::FontVariation> settings);
  Locale resolve_locale(std::string_view language_tag);

  std::span<const text::FamilyId> stack(const text::FontCollection& fonts, FontStack id) const;
  std::span<const text::FontFeature> features(FontFeatures id) const { return features_[id]; }
  std::span<const text::FontVariation> variations(FontVariations id) const { return variations_[id]; }
  std::string_view locale(Locale id) const;

 private:
  // Id 0 stands for the property's default, and reads as an empty list.
  template <typename Id, typename Entry>
  class Pool {
   public:
    // `key_of` gives an entry as a number.
    Id intern(std::vector<Entry> list, auto key_of) {
      std::vector<std::uint64_t> key;
      key.reserve(list.size());
      for (const Entry& entry : list) key.push_back(key_of(entry));
      const auto [found, is_new] = ids_.try_emplace(std::move(key), static_cast<Id>(lists_.size()));
      if (is_new) lists_.push_back(std::move(list));
      return found->second;
    }
    std::span<const Entry> operator[](Id id) const { return checked_at(lists_, std::to_underlying(id)); }

   private:
    std::vector<std::vector<Entry>> lists_{1};
    absl::flat_hash_map<std::vector<std::uint64_t>, Id> ids_;
  };

  Pool<FontStack, text::FamilyId> stacks_;
  Pool<FontFeatures, text::FontFeature> features_;
  Pool<FontVariations, text::FontVariation> variations_;
  Pool<Locale, char> locales_;
};

}  // namespace vesk::tessel
