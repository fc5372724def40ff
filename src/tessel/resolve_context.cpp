/*
 * Turns lists of font families, features, variations and language tags into small ids by interning
 * them in pools, and reads them back by id. Equal lists get equal ids, so styles can be compared
 * without looking at the lists.
 */
#include "tessel/resolve_context.h"

#include <algorithm>
#include <bit>

namespace vesk::tessel {
namespace {

// Duplicates stay, in their order, since the later one wins.
template <typename Setting>
std::vector<Setting> sorted_by_tag(std::span<const Setting> settings) {
  // Sorting lets settings given in a different order of tags share one id.
  std::vector<Setting> sorted(settings.begin(), settings.end());
  std::ranges::stable_sort(sorted, {}, &Setting::tag);
  return sorted;
}

}  // namespace

FontStack ResolveContext::resolve_font_family(const text::FontCollection& fonts, std::span<const FontFamily> families) {
  std::vector<text::FamilyId> ids;
  // Names that the collection does not know are skipped, and a generic family is replaced by its
  // members.
  for (const FontFamily& family : families) {
    if (const auto* generic = std::get_if<text::GenericFamily>(&family)) {
      const auto members = fonts.generic_family(*generic);
      ids.insert(ids.end(), members.begin(), members.end());
    } else if (const auto id = fonts.family_by_name(std::get<std::string_view>(family))) {
      ids.push_back(*id);
    }
  }
  // This stack is not held in the pool but read from the collection in `stack`, so an equal list
  // must map to the same id.
  if (std::ranges::equal(ids, stack(fonts, FontStack::SansSerif))) return FontStack::SansSerif;
  return stacks_.intern(std::move(ids), [](text::FamilyId id) { return std::to_underlying(id); });
}

FontFeatures ResolveContext::resolve_features(std::span<const text::FontFeature> settings) {
  if (settings.empty()) return FontFeatures::None;
  return features_.intern(sorted_by_tag(settings),
                          [](text::FontFeature setting) { return std::uint64_t{setting.tag} << 32 | setting.value; });
}

FontVariations ResolveContext::resolve_variations(std::span<const text::FontVariation> settings) {
  if (settings.empty()) return FontVariations::None;
  return variations_.intern(sorted_by_tag(settings), [](text::FontVariation setting) {
    // The bits are compared, not the numbers, so 0.0 and -0.0 get separate ids.
    return std::uint64_t{setting.tag} << 32 | std::bit_cast<std::uint32_t>(setting.value);
  });
}

Locale ResolveContext::resolve_locale(std::string_view language_tag) {
  if (language_tag.empty()) return Locale::None;
  return locales_.intern({language_tag.begin(), language_tag.end()},
                         [](char letter) { return static_cast<unsigned char>(letter); });
}

std::span<const text::FamilyId> ResolveContext::stack(const text::FontCollection& fonts, FontStack id) const {
  return id == FontStack::SansSerif ? fonts.generic_family(text::GenericFamily::SansSerif) : stacks_[id];
}

std::string_view ResolveContext::locale(Locale id) const {
  // The view stays valid while the pool grows, since moving the inner vectors leaves their letters
  // in place. It is not null-terminated.
  const std::span<const char> letters = locales_[id];
  return {letters.data(), letters.size()};
}

}  // namespace vesk::tessel
