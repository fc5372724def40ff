/*
 * Scores how well a font face covers one grapheme cluster. The constructor prepares the cluster's
 * equivalent forms once, so that `coverage` only has to look up characters for each face and keep
 * the best share.
 */
#include "tessel/char_cluster.h"

#include <algorithm>
#include <array>

#include "text/unicode.h"

namespace vesk::tessel {
namespace {

constexpr std::size_t kMostTested = 32;

}  // namespace

CharCluster::CharCluster(std::span<const char32_t> characters) {
  add_form(characters);
  is_emoji_ = std::ranges::any_of(characters, [](char32_t c) { return text::properties(c).is_emoji; });
  if (characters.size() == 1) {
    // A face without U+00E9 that maps U+0065 and U+0301 scores 0 for the first form but 1 for this
    // one.
    if (const auto parts = text::decompose(characters[0])) add_form(std::array{parts->first, parts->second});
  } else if (characters.size() == 2) {
    if (const auto composite = text::compose(characters[0], characters[1])) add_form(std::array{*composite});
  }
}

void CharCluster::add_form(std::span<const char32_t> characters) {
  Form& form = forms_.emplace_back();
  bool follows_emoji = false;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const text::CharProperties& properties = text::properties(characters[i]);
    follows_emoji |= properties.is_emoji;
    // A font that has the emoji serves, whether or not it knows of a choice between its text and picture forms.
    if (!properties.contributes_to_shaping || (follows_emoji && properties.is_variation_selector)) continue;
    ++form.needed;
    if (i < kMostTested) form.tested.push_back(characters[i]);
  }
}

float CharCluster::coverage(const text::Face& face) const {
  float best = 0;
  for (const auto& [tested, needed] : forms_) {
    // Where nothing needs a glyph, as in an empty cluster, any face will do. This also keeps the
    // division below from dividing by zero.
    if (needed == 0) return 1;
    const auto mapped = std::ranges::count_if(tested, [&](char32_t c) { return face.maps(c); });
    best = std::max(best, static_cast<float>(mapped) / static_cast<float>(needed));
  }
  return best;
}

}  // namespace vesk::tessel
