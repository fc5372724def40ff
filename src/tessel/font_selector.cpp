/*
 * Picks a font for each grapheme cluster from ordered candidates, caching at two levels.
 * `FontSelector::query` finds or builds the `FontQuery` for a style's family stack and attributes,
 * and that query remembers its pick per cluster. The picks point into the query's own candidate
 * lists, which stay unchanged after construction. A new revision of the collection drops every
 * query, and with them the references handed out earlier.
 */
#include "tessel/font_selector.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <utility>

#include "tessel/char_cluster.h"

namespace vesk::tessel {
namespace {

// Code points end at U+10FFFF, below 2^21, so three of them take 63 bits and fit the 64-bit key.
constexpr int kBitsPerCharacter = 21;
constexpr std::size_t kMostPacked = 3;

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

}  // namespace

FontQuery::FontQuery(std::vector<SelectedFont> candidates, std::vector<SelectedFont> emoji_candidates)
    : candidates_(std::move(candidates)), emoji_candidates_(std::move(emoji_candidates)) {}

const SelectedFont& FontQuery::recall_or_choose(std::span<const char32_t> cluster) {
  if (cluster.size() > kMostPacked) return choose(cluster);
  // U+0000 is always a cluster of its own, so clusters of different lengths never pack alike.
  std::uint64_t key = 0;
  // U+0065 U+0301 gives 0x65 << 21 | 0x301 = 211813121, far above 127, so its choice is kept in
  // `choices_`.
  for (const char32_t c : cluster) key = key << kBitsPerCharacter | c;
  const SelectedFont*& choice = key < ascii_choices_.size() ? ascii_choices_[key] : choices_[key];
  if (choice == nullptr) choice = &choose(cluster);
  return *choice;
}

const SelectedFont& FontQuery::choose(std::span<const char32_t> characters) const {
  const CharCluster cluster(characters);
  const std::vector<SelectedFont>& candidates = cluster.is_emoji() ? emoji_candidates_ : candidates_;
  const SelectedFont* best = &candidates.front();
  float best_coverage = 0;
  for (const SelectedFont& font : candidates) {
    const float coverage = cluster.coverage(*font.face);
    if (coverage >= 1) return font;
    // A tie goes to the earlier font, and the first one stays when none covers anything. Coverages
    // of 0.5, 0.75 and 0.75 pick the second.
    if (coverage > best_coverage) {
      best = &font;
      best_coverage = coverage;
    }
  }
  return *best;
}

FontQuery& FontSelector::query(const text::FontCollection& fonts, const ResolveContext& pools,
                               const ResolvedStyle& style) {
  if (std::exchange(fonts_revision_, fonts.revision()) != fonts.revision()) queries_.clear();
  const text::FontAttributes& wanted = style.font;
  // Infinity marks an absent angle, which keeps its key apart from that of a finite angle such as
  // 0.
  const float angle = wanted.style.angle.value_or(std::numeric_limits<float>::infinity());
  // The map holds pointers so that a returned `FontQuery` keeps its address when the table grows.
  std::unique_ptr<FontQuery>& query =
      queries_[{std::to_underlying(style.font_stack), bits(wanted.width), std::to_underlying(wanted.style.slant),
                bits(angle), bits(wanted.weight)}];
  if (!query) {
    const auto stack = pools.stack(fonts, style.font_stack);
    const auto emoji = fonts.generic_family(text::GenericFamily::Emoji);
    query = std::make_unique<FontQuery>(candidates(fonts, wanted, {stack, fonts.fallback_families()}),
                                        candidates(fonts, wanted, {stack, emoji, fonts.fallback_families()}));
  }
  return *query;
}

// Of each family the faces that match best, and then its default faces, which often have more characters.
std::vector<SelectedFont> FontSelector::candidates(
    const text::FontCollection& fonts, const text::FontAttributes& wanted,
    std::initializer_list<std::span<const text::FamilyId>> family_lists) const {
  std::vector<SelectedFont> found;
  const auto offer = [&](const text::Face& face) {
    // A face met again keeps its earlier, higher place.
    if (std::ranges::find(found, &face, &SelectedFont::face) != found.end()) return;
    found.push_back({&face, text::synthesis_for(face, wanted)});
  };
  for (const auto families : family_lists) {
    for (const text::FamilyId family : families) {
      for (const text::Face* face : fonts.matches(family, wanted)) offer(*face);
      for (const text::Face* face : fonts.default_faces(family)) offer(*face);
    }
  }
  // Upholds the rule that neither list is empty, which `choose` relies on when it calls `front()`.
  if (found.empty()) found.push_back({blank_.get()});
  return found;
}

}  // namespace vesk::tessel
